#include "platform/audio/audio.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip.h"
#include "platform/core/camera.h"
#include "platform/core/program_name.h"
#include "platform/core/scene.h"

namespace eh {
namespace {

template <class F>
void forEachSource(const Scene& scene, F&& f) {
    for (auto& object : scene.objects())
        for (auto& c : object->components())
            if (auto* source = dynamic_cast<AudioSource*>(c.get())) f(*source);
}

}  // namespace

void AudioSource::play() {
    if (audio_) audio_->play(*this);
}

void AudioSource::stop() {
    if (audio_) audio_->stop(*this);
}

Audio::Audio(const ClipSet& clips, std::ostream& errors) : clips_(clips), errors_(errors) {}
Audio::~Audio() = default;

// Sounds already under way are started on the new device, after the clips and the listener are
// ready for them. A null output leaves the account running silently.
void Audio::setOutput(std::unique_ptr<AudioOutput> output) {
    output_ = std::move(output);
    if (!output_) return;
    prepareClips();
    updateListener();
    for (auto* s : playing_) output_->play(*s, s->object().position());
}

void Audio::setScene(Scene* scene) {
    scene_ = scene;
    if (scene_) forEachSource(*scene_, [&](AudioSource& source) { adopt(source); });
    reportUnknownClips();
    if (!output_) return;
    prepareClips();
    updateListener();
}

void Audio::prepareClips() {
    if (scene_) forEachSource(*scene_, [&](AudioSource& source) { output_->prepare(source.clip); });
}

void Audio::reportUnknownClips() {
    if (!scene_) return;
    forEachSource(*scene_, [&](AudioSource& source) {
        // The set remembers names across scenes, so an unknown clip is reported once, for the
        // first object found with it.
        if (clips_.knows(source.clip) || !reported_.insert(source.clip).second) return;
        errors_ << programName() << ": scene " << scene_->name() << ", object " << source.object().path()
                << ": there is no sound called \"" << source.clip << "\"; it plays as a soft click\n";
    });
}

void Audio::play(AudioSource& source) {
    if (!source.object().activeInHierarchy()) return;
    // Playing again restarts the sound, as on a device.
    source.remaining_ = source.length;
    // The flag keeps a source in the list once; a second entry would make advance count its time
    // down twice.
    if (!source.playing_) playing_.push_back(&source);
    source.playing_ = true;
    played_.push_back(source.object().name());
    started_clips_.push_back(source.clip);
    if (output_) output_->play(source, source.object().position());
}

void Audio::stop(AudioSource& source) {
    source.playing_ = false;
    playing_.erase(std::remove(playing_.begin(), playing_.end(), &source), playing_.end());
    if (output_) output_->stop(source);
}

void Audio::stopHidden() {
    // Gathered first, because stop erases from playing_ and would upset a loop over it.
    std::vector<AudioSource*> silenced;
    for (auto* s : playing_)
        if (!s->object().activeInHierarchy()) silenced.push_back(s);
    for (auto* s : silenced) stop(*s);
}

void Audio::advance(double dt) {
    for (auto* s : playing_) {
        s->remaining_ -= dt;
        // A source of length 0.5 stepped by 0.3 goes to 0.2, then -0.1, and ends. A looping one
        // runs on below zero and stays until stopped. Finished sources are only marked here and
        // erased after the loop.
        if (s->remaining_ <= 0.0 && !s->loop) s->playing_ = false;
    }
    std::erase_if(playing_, [](AudioSource* s) { return !s->playing_; });
    if (!output_) return;
    // A sound that has played its length is left to ring out its clip where it last was.
    for (auto* s : playing_) output_->moveSource(*s, s->object().position());
    updateListener();
}

// Callers check output_ first; only the scene is checked here. The first camera found in root
// order is the ear, and with no camera the listener stays where it was.
void Audio::updateListener() {
    if (!scene_) return;
    for (SceneObject* root : scene_->roots())
        if (Camera* camera = root->getInChildren<Camera>()) {
            SceneObject& eye = camera->object();
            Quat turn = eye.rotation();
            output_->setListener(eye.position(), turn * kForward, turn * kUp);
            return;
        }
}

std::vector<std::string> Audio::takePlayed() {
    return std::exchange(played_, {});
}

std::vector<std::string> Audio::takeStartedClips() {
    return std::exchange(started_clips_, {});
}

void Audio::clear() {
    // With the flag left set, a later play would not put the source back in the list.
    for (auto* s : playing_) s->playing_ = false;
    playing_.clear();
    if (output_) output_->stopAll();
    scene_ = nullptr;
}

}  // namespace eh
