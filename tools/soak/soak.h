// Seeded runs of random play from program start: random walking and looking on the twin stick, walks to
// the house's interactive objects, presses of whatever buttons show and keys on the numeric keyboard, with
// the checks of SoakChecks after every frame.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/core/outcome.h"

struct SoakResult {
    eh::Outcome held = eh::Outcome::ok();
    double failed_at = 0.0;
    std::string scene;
    int catches = 0;
    int escapes = 0;
    int house_visits = 0;
};

// One run of `minutes` game minutes at frame time `dt`, with a store in memory.
SoakResult soakRun(std::uint64_t seed, double minutes, double dt);
// Runs seeds first .. first + runs - 1, one line each; a failing seed is printed with the command that
// repeats it. Returns the exit status: 0 when every run passed, else 1.
int soakRuns(std::uint64_t first, long runs, double minutes, double dt, std::ostream& out);
