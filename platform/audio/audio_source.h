// A sound that scripts play and stop. Its clip is made by the synthesiser; `length` is how long one play
// lasts.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace eh {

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
    bool playing_ = false;
    double remaining_ = 0.0;
};

}  // namespace eh
