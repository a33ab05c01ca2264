// Keeps track of the sounds playing in the loaded scene and of the ones started, for tests and scenarios,
// and plays them on the sound output when there is one.
#pragma once

#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"

namespace eh {

class AudioOutput;
struct ClipSet;
class Scene;

class Audio {
  public:
    // A scene's sound with a clip the game has no sound for is reported on `errors`, once for each name.
    Audio(const ClipSet& clips, std::ostream& errors);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Where the sounds are heard. Without one (headless runs, tests) everything else works the same, in
    // silence. Sounds already playing start on the new output.
    void setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput* output() const { return output_.get(); }
    // The scene whose first active camera hears the sounds; its sources play here, and the output makes
    // their clips ready.
    void setScene(Scene* scene);
    // A source that joined the scene after it loaded plays here too.
    void adopt(AudioSource& source) { source.audio_ = this; }

    // A sound on an object that is not showing stays silent, as it would stop at once.
    void play(AudioSource& source);
    void stop(AudioSource& source);
    // Stops the sounds of objects that no longer show: an object hidden takes its children's sounds with it.
    void stopHidden();
    // Ends the sounds that have played their length; the output's sounds follow their objects and the
    // listener follows the camera.
    void advance(double dt);
    // The names of the objects whose sounds started since the last call, in order.
    std::vector<std::string> takePlayed();
    // The clips that started since the last call, in order: what a player heard, for the captions.
    std::vector<std::string> takeStartedClips();
    const ClipSet& clips() const { return clips_; }
    // The scene ends: its sounds stop with it.
    void clear();

  private:
    void updateListener();
    void prepareClips();
    void reportUnknownClips();

    const ClipSet& clips_;
    std::ostream& errors_;
    std::set<std::string> reported_;
    std::unique_ptr<AudioOutput> output_;
    Scene* scene_ = nullptr;
    std::vector<AudioSource*> playing_;
    std::vector<std::string> played_;
    std::vector<std::string> started_clips_;
};

}  // namespace eh
