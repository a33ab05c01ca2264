// Where the game's sounds are heard. Headless runs and tests have no output and stay silent; the windowed
// game opens the sound card through OpenAL Soft.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/math.h"

namespace eh {

class AudioSource;
struct ClipSet;

// Positions and directions are the game's world coordinates.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Makes the clip ready ahead of its first play, while a scene loads, rather than in the middle of play.
    virtual void prepare(const std::string& clip) = 0;
    // Starts the source's clip from its beginning at `position`, or starts it again if it is still sounding.
    virtual void play(const AudioSource& source, Vec3 position) = 0;
    virtual void stop(const AudioSource& source) = 0;
    virtual void stopAll() = 0;
    // A moment between frames, in a build whose clips are made there (the web's): the next one is made.
    virtual void betweenFrames() {}
    // While the game is paused every sound holds still, and goes on from where it was when play resumes.
    virtual void setPaused(bool) {}
    // The loudness of the whole mix, 0 (silent) to 1 (as made).
    virtual void setVolume(float) {}
    virtual float volume() const { return 1.0f; }
    virtual void moveSource(const AudioSource& source, Vec3 position) = 0;
    virtual void setListener(Vec3 position, Vec3 forward, Vec3 up) = 0;
    // Where the source is heard while its clip still sounds; nothing once it has ended or been stopped.
    virtual std::optional<Vec3> heardAt(const AudioSource& source) const = 0;
};

// The default sound device, or nullptr after one line on `errors` when there is none: the game then plays
// without sound. Only the windowed game links this.
std::unique_ptr<AudioOutput> openSoundDevice(const ClipSet& clips, std::ostream& errors);

}  // namespace eh
