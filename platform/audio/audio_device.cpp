// The sound card through OpenAL Soft: a fixed pool of voices, one buffer per clip.
#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/clip_bank.h"
#include "platform/core/program_name.h"

namespace eh {
namespace {

// More than the house ever plays at once; should they run out, the sound started longest ago gives way.
constexpr int kVoices = 32;
// Full loudness within a couple of metres, then fading with distance but never below what it is at 25 m,
// so the doctor's steps are heard from anywhere in the house and tell where he is.
constexpr ALfloat kReferenceDistance = 2.0f;
constexpr ALfloat kMaxDistance = 25.0f;

// The game's axes are left-handed (facing +z, +x is to the right) and OpenAL's right-handed: mirroring z
// keeps the left ear on the left.
std::array<ALfloat, 3> toAl(Vec3 v) {
    return {v.x, v.y, -v.z};
}

class OpenAlOutput final : public AudioOutput {
  public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context, const ClipSet& clips)
        : device_(device), context_(context), clips_(clips) {
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        for (int i = 0; i < kVoices; ++i) {
            ALuint source = 0;
            alGenSources(1, &source);
            if (alGetError() != AL_NO_ERROR) break;
            alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
            alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
            alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
            voices_.push_back({source});
        }
    }

    ~OpenAlOutput() override {
        for (Voice& v : voices_) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool hasVoices() const { return !voices_.empty(); }

    void betweenFrames() override { clips_.makeNext(); }

    // Takes only clips already made, so a scene that loads while the rest are being made does not wait.
    void prepare(const std::string& clip) override {
        if (buffers_.contains(clip)) return;
        if (const Clip* c = clips_.ready(clip)) upload(clip, *c);
    }

    void play(const AudioSource& source, Vec3 position) override {
        Voice* v = voiceOf(source);
        if (!v) v = freeVoice();
        ALuint s = v->source;
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer(source.clip)));
        alSourcei(s, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_GAIN, std::max(0.0f, source.volume));
        alSourcefv(s, AL_POSITION, toAl(position).data());
        alSourcePlay(s);
        v->owner = &source;
        v->started = ++plays_;
    }

    void stop(const AudioSource& source) override {
        if (Voice* v = voiceOf(source)) {
            alSourceStop(v->source);
            v->owner = nullptr;
        }
    }

    void stopAll() override {
        for (Voice& v : voices_) {
            alSourceStop(v.source);
            v.owner = nullptr;
        }
    }

    void setPaused(bool paused) override {
        for (Voice& v : voices_) {
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (paused && state == AL_PLAYING) alSourcePause(v.source);
            if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
        }
    }

    void setVolume(float volume) override { alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f)); }

    float volume() const override {
        ALfloat gain = 1.0f;
        alGetListenerf(AL_GAIN, &gain);
        return gain;
    }

    void moveSource(const AudioSource& source, Vec3 position) override {
        if (Voice* v = voiceOf(source)) alSourcefv(v->source, AL_POSITION, toAl(position).data());
    }

    void setListener(Vec3 position, Vec3 forward, Vec3 up) override {
        alListenerfv(AL_POSITION, toAl(position).data());
        auto at = toAl(forward), above = toAl(up);
        const ALfloat orientation[] = {at[0], at[1], at[2], above[0], above[1], above[2]};
        alListenerfv(AL_ORIENTATION, orientation);
    }

    std::optional<Vec3> heardAt(const AudioSource& source) const override {
        const Voice* v = voiceOf(source);
        if (!v || !sounding(*v)) return std::nullopt;
        ALfloat p[3] = {};
        alGetSourcefv(v->source, AL_POSITION, p);
        return Vec3{p[0], p[1], -p[2]};
    }

  private:
    struct Voice {
        ALuint source = 0;
        const AudioSource* owner = nullptr;
        std::uint64_t started = 0;
    };

    static bool sounding(const Voice& v) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    const Voice* voiceOf(const AudioSource& source) const {
        auto it =
            std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.owner == &source; });
        return it == voices_.end() ? nullptr : &*it;
    }
    Voice* voiceOf(const AudioSource& source) {
        return const_cast<Voice*>(std::as_const(*this).voiceOf(source));
    }

    Voice* freeVoice() {
        auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !sounding(v); });
        if (it != voices_.end()) return &*it;
        return &*std::min_element(voices_.begin(), voices_.end(),
                                  [](const Voice& a, const Voice& b) { return a.started < b.started; });
    }

    ALuint buffer(const std::string& clip) {
        if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
        return upload(clip, clips_.get(clip));
    }

    ALuint upload(const std::string& name, const Clip& clip) {
        ALuint id = 0;
        alGetError();
        alGenBuffers(1, &id);
        alBufferData(id, AL_FORMAT_MONO16, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(clip.samples[0])), clip.rate);
        // A clip the device refused plays as silence rather than stopping the game.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            id = 0;
        }
        return buffers_[name] = id;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<Voice> voices_;
    ClipBank clips_;
    std::map<std::string, ALuint> buffers_;
    std::uint64_t plays_ = 0;
};

// While it lives, the process's standard error goes nowhere. The sound libraries report a missing card in a
// dozen lines of their own; the player is told so in one of ours.
class QuietStderr {
  public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        int nowhere = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_;
};

ALCdevice* openDefaultDevice() {
    QuietStderr quiet;
    return alcOpenDevice(nullptr);
}

}  // namespace

std::unique_ptr<AudioOutput> openSoundDevice(const ClipSet& clips, std::ostream& errors) {
    if (ALCdevice* device = openDefaultDevice()) {
        ALCcontext* context = alcCreateContext(device, nullptr);
        if (context && alcMakeContextCurrent(context)) {
            auto output = std::make_unique<OpenAlOutput>(device, context, clips);
            if (output->hasVoices()) return output;
        } else {
            if (context) alcDestroyContext(context);
            alcCloseDevice(device);
        }
    }
    errors << programName() << ": no sound device; playing without sound\n";
    return nullptr;
}

}  // namespace eh
