// A sound that scripts play and stop, by the name of one of the game's clips; `length` is how long one play
// lasts. It plays once the engine has handed it the scene's sound keeper.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace eh {

class Audio;

class AudioSource : public Component {
  public:
    void play();
    void stop();
    bool isPlaying() const { return playing_; }

    std::string clip;
    float length = 1.0f;
    bool loop = false;
    float volume = 1.0f;

  private:
    friend class Audio;
    Audio* audio_ = nullptr;
    bool playing_ = false;
    double remaining_ = 0.0;
};

}  // namespace eh
