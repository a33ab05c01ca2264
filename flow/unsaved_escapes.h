// What the player is told of escapes the store could not keep: a line under the tally while the count waits
// to be saved, and one line when the game ends.
#pragma once

#include <string>

namespace eh {
class Store;
}

// The tally's warning, e.g. "This escape could not be saved: the disk is full"; empty once the count is
// kept.
std::string unsavedEscapeWarning(const eh::Store& store);
// Tries once more to save, then the line for the game's last words: e.g. "1 escape could not be saved: the
// disk is full (...)"; empty when everything is kept.
std::string unsavedAtExit(eh::Store& store);
