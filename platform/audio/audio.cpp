#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace eh {

void AudioSource::play() {
    if (Engine* e = object().scene().engine()) e->audio().play(*this);
}

void AudioSource::stop() {
    if (Engine* e = object().scene().engine()) e->audio().stop(*this);
}

void Audio::play(AudioSource& source) {
    // Playing again restarts the sound, as on a device.
    source.remaining_ = source.length;
    if (!source.playing_) playing_.push_back(&source);
    source.playing_ = true;
    played_.push_back(source.object().name());
}

void Audio::stop(AudioSource& source) {
    source.playing_ = false;
    playing_.erase(std::remove(playing_.begin(), playing_.end(), &source), playing_.end());
}

void Audio::advance(double dt) {
    for (auto* s : playing_) {
        s->remaining_ -= dt;
        if (s->remaining_ <= 0.0 && !s->loop) s->playing_ = false;
    }
    std::erase_if(playing_, [](AudioSource* s) { return !s->playing_; });
}

std::vector<std::string> Audio::takePlayed() { return std::exchange(played_, {}); }

void Audio::clear() {
    for (auto* s : playing_) s->playing_ = false;
    playing_.clear();
}

}  // namespace eh
