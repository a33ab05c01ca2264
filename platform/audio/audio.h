// Keeps track of the sounds playing in the loaded scene and of the ones started, for tests and scenarios.
#pragma once

#include <string>
#include <vector>

namespace eh {

class AudioSource;

class Audio {
public:
    void play(AudioSource& source);
    void stop(AudioSource& source);
    // Ends the sounds that have played their length.
    void advance(double dt);
    // The names of the objects whose sounds started since the last call, in order.
    std::vector<std::string> takePlayed();
    // The scene ends: its sounds stop with it.
    void clear();

private:
    std::vector<AudioSource*> playing_;
    std::vector<std::string> played_;
};

}  // namespace eh
