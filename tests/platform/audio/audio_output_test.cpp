// The sounds on an output: what Audio hands it, and OpenAL Soft's silent null device standing in for a
// sound card.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/sounds.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_bank.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/render/model.h"

namespace {

using eh::Vec3;

// Remembers what it was told; its sounds never end by themselves.
class RecordingOutput : public eh::AudioOutput {
  public:
    void prepare(const std::string& clip) override { prepared.push_back(clip); }
    void play(const eh::AudioSource& s, Vec3 at) override { heard[&s] = at; }
    void stop(const eh::AudioSource& s) override { heard.erase(&s); }
    void stopAll() override { heard.clear(); }
    void moveSource(const eh::AudioSource& s, Vec3 at) override {
        if (auto it = heard.find(&s); it != heard.end()) it->second = at;
    }
    void setListener(Vec3 at, Vec3 f, Vec3 u) override {
        listener = at;
        forward = f;
        up = u;
    }
    std::optional<Vec3> heardAt(const eh::AudioSource& s) const override {
        auto it = heard.find(&s);
        return it == heard.end() ? std::nullopt : std::optional<Vec3>(it->second);
    }

    std::vector<std::string> prepared;
    std::map<const eh::AudioSource*, Vec3> heard;
    Vec3 listener{-1.0f}, forward{0.0f}, up{0.0f};
};

void expectNear(std::optional<Vec3> got, Vec3 want) {
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(glm::distance(*got, want), 0.0f, 1e-4f) << got->x << ' ' << got->y << ' ' << got->z;
}

// A player whose eye is 1.6 above the floor, turned to face +x, a doctor somewhere with a creaking door, and
// a heartbeat not yet shown.
struct House {
    eh::Scene scene{"house"};
    eh::SceneObject& spare = scene.create("spare_camera");
    eh::SceneObject& player = scene.create("player");
    eh::SceneObject& eye = scene.create("eye", &player);
    eh::SceneObject& doctor = scene.create("doctor");
    eh::AudioSource& creak = doctor.add<eh::AudioSource>();
    eh::SceneObject& heart = scene.create("heart");

    House() {
        heart.add<eh::AudioSource>().clip = "heartbeat";
        heart.setActive(false);
        spare.add<eh::Camera>();
        spare.setLocalPosition({50, 0, 50});
        spare.setActive(false);
        eye.add<eh::Camera>();
        player.setLocalPosition({10, 0, 5});
        player.setLocalEulerAngles({0, 90, 0});
        eye.setLocalPosition({0, 1.6f, 0});
        creak.clip = "door_creak";
        creak.length = 1.5f;
    }
};

TEST(Audio, PlaysOnItsOutputWithSoundsFollowingObjectsAndTheFirstActiveCameraListening) {
    House h;
    std::ostringstream errors;
    eh::Audio audio(eh::gameSounds(), errors);
    auto owned = std::make_unique<RecordingOutput>();
    RecordingOutput& out = *owned;
    audio.setOutput(std::move(owned));
    audio.setScene(&h.scene);
    EXPECT_EQ(out.prepared, (std::vector<std::string>{"door_creak", "heartbeat"}));
    expectNear(out.listener, {10, 1.6f, 5});
    expectNear(out.forward, {1, 0, 0});
    expectNear(out.up, {0, 1, 0});

    h.doctor.setLocalPosition({12, 0, 2});
    audio.play(h.creak);
    expectNear(out.heardAt(h.creak), {12, 0, 2});
    h.doctor.setLocalPosition({13, 0, 2});
    h.player.setLocalPosition({11, 0, 5});
    audio.advance(0.1);
    expectNear(out.heardAt(h.creak), {13, 0, 2});
    expectNear(out.listener, {11, 1.6f, 5});

    // A camera earlier in the scene takes over once it shows.
    h.spare.setActive(true);
    audio.advance(0.1);
    expectNear(out.listener, {50, 0, 50});

    audio.stop(h.creak);
    EXPECT_FALSE(out.heardAt(h.creak));
    EXPECT_FALSE(h.creak.isPlaying());
    EXPECT_EQ(audio.takePlayed(), std::vector<std::string>{"doctor"});
}

TEST(Audio, SoundsAlreadyPlayingStartOnALaterOutputAndEndWithTheScene) {
    House h;
    std::ostringstream errors;
    eh::Audio audio(eh::gameSounds(), errors);
    audio.setScene(&h.scene);
    h.creak.loop = true;
    audio.play(h.creak);
    audio.advance(0.5);

    auto owned = std::make_unique<RecordingOutput>();
    RecordingOutput& out = *owned;
    audio.setOutput(std::move(owned));
    EXPECT_EQ(out.prepared.size(), 2u);
    EXPECT_TRUE(out.heardAt(h.creak));
    expectNear(out.listener, {10, 1.6f, 5});

    audio.clear();
    EXPECT_TRUE(out.heard.empty());
    EXPECT_FALSE(h.creak.isPlaying());
    EXPECT_EQ(audio.takePlayed(), std::vector<std::string>{"doctor"});
}

// The output's one voice that is playing, found the way any OpenAL program could.
ALuint playingVoice() {
    ALuint found = 0;
    for (ALuint id = 1; id < 4096; ++id) {
        ALint state = 0;
        if (alIsSource(id)) alGetSourcei(id, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            EXPECT_EQ(found, 0u) << "more than one voice playing";
            found = id;
        }
    }
    return found;
}

// Where a voice is in the listener's own frame: right, up, ahead, in OpenAL's right-handed terms.
Vec3 besideListener(ALuint voice) {
    ALfloat p[3], l[3], o[6];
    alGetSourcefv(voice, AL_POSITION, p);
    alGetListenerfv(AL_POSITION, l);
    alGetListenerfv(AL_ORIENTATION, o);
    Vec3 offset = Vec3{p[0], p[1], p[2]} - Vec3{l[0], l[1], l[2]};
    Vec3 at{o[0], o[1], o[2]}, up{o[3], o[4], o[5]};
    return {glm::dot(offset, glm::cross(at, up)), glm::dot(offset, up), glm::dot(offset, at)};
}

TEST(OpenAlOutput, PlaysStopsAndPlacesSoundsAroundTheListenerOnTheNullDevice) {
    // Never a real sound card in tests, whatever the environment says.
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::ostringstream errors;
    std::unique_ptr<eh::AudioOutput> device = eh::openSoundDevice(eh::gameSounds(), errors);
    if (!device) GTEST_SKIP() << errors.str();
    EXPECT_EQ(errors.str(), "");

    House h;
    eh::Audio audio(eh::gameSounds(), errors);
    audio.setOutput(std::move(device));
    audio.setScene(&h.scene);
    const eh::AudioOutput& out = *audio.output();

    // Facing +x, the right hand points to -z: the doctor stands 3 m to the player's right.
    h.doctor.setLocalPosition({10, 1.6f, 2});
    h.creak.loop = true;
    audio.play(h.creak);
    expectNear(out.heardAt(h.creak), {10, 1.6f, 2});
    ALuint voice = playingVoice();
    ASSERT_NE(voice, 0u);
    expectNear(besideListener(voice), {3, 0, 0});

    // He walks round to a metre in front.
    h.doctor.setLocalPosition({11, 1.6f, 5});
    audio.advance(0.1);
    expectNear(besideListener(voice), {0, 0, 1});

    // A paused game holds its sounds and lets them go on when it resumes.
    audio.output()->setPaused(true);
    EXPECT_EQ(playingVoice(), 0u);
    audio.output()->setPaused(false);
    EXPECT_EQ(playingVoice(), voice);

    audio.stop(h.creak);
    EXPECT_FALSE(out.heardAt(h.creak));
    EXPECT_EQ(playingVoice(), 0u);

    // Every clip, the unknown one too, is taken by the device and plays.
    for (const char* clip : {"chime", "door_creak", "door_creak2", "door_creak3", "door_creak4",
                             "door_creak5", "squeak", "squeak1", "squeak2", "heartbeat", "hit", "clink",
                             "thud", "stick_fall", "unlock", "no_such_clip"}) {
        SCOPED_TRACE(clip);
        h.creak.clip = clip;
        audio.play(h.creak);
        EXPECT_TRUE(out.heardAt(h.creak));
    }
    audio.clear();
    EXPECT_FALSE(out.heardAt(h.creak));
    EXPECT_EQ(playingVoice(), 0u);
}

// The player's volume is the listener's gain: every voice, playing or not yet started, is heard through it.
TEST(OpenAlOutput, TheVolumeIsTheWholeMixsGainAndZeroSilencesIt) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::ostringstream errors;
    std::unique_ptr<eh::AudioOutput> device = eh::openSoundDevice(eh::gameSounds(), errors);
    if (!device) GTEST_SKIP() << errors.str();
    EXPECT_EQ(device->volume(), 1.0f);
    struct Case {
        float asked, gain;
    };
    const Case cases[] = {{0.4f, 0.4f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        device->setVolume(c.asked);
        EXPECT_FLOAT_EQ(device->volume(), c.gain) << c.asked;
        ALfloat gain = -1.0f;
        alGetListenerf(AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, c.gain) << c.asked;
    }
}

TEST(OpenAlOutput, WithNoSoundDeviceTheGameSaysSoInOneLineAndGetsNoOutput) {
    // OpenAL Soft reads its drivers once a process: this holds when the test runs in a process of its own,
    // as CTest runs it.
    setenv("ALSOFT_DRIVERS", "no_such_driver", 1);
    std::ostringstream errors;
    std::unique_ptr<eh::AudioOutput> device = eh::openSoundDevice(eh::gameSounds(), errors);
    if (device) GTEST_SKIP() << "OpenAL was set up earlier in this process";
    EXPECT_EQ(errors.str(), "escape-house: no sound device; playing without sound\n");
}

TEST(ClipBank, GivesTheSynthesisedClipsMadeOnItsThreadAndUnknownNamesAtOnce) {
    eh::ClipBank bank(eh::gameSounds(), eh::ClipBank::Making::kOnThread);
    // The last clip made: once it is there, every one is.
    EXPECT_EQ(bank.get(eh::clipNames().back()).samples, eh::synthesise(eh::clipNames().back()).samples);
    for (std::string_view name : eh::clipNames()) {
        SCOPED_TRACE(name);
        const eh::Clip* clip = bank.ready(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples, eh::synthesise(name).samples);
    }
    ASSERT_NE(bank.ready("no_such_clip"), nullptr);
    EXPECT_EQ(bank.ready("no_such_clip")->samples, eh::synthesise("no_such_clip").samples);
}

// Without threads the first frame waits for none of the clips: they come one between each two frames, and
// one asked for before its turn is made at once.
TEST(ClipBank, MadeBetweenFramesGivesEachClipInTurnOrWhenItIsAskedFor) {
    eh::ClipBank bank(eh::gameSounds(), eh::ClipBank::Making::kBetweenFrames);
    const auto& names = eh::clipNames();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(bank.ready(names[0]), nullptr);
    EXPECT_TRUE(bank.makeNext());
    ASSERT_NE(bank.ready(names[0]), nullptr);
    EXPECT_EQ(bank.ready(names[0])->samples, eh::synthesise(names[0]).samples);
    EXPECT_EQ(bank.ready(names[1]), nullptr);
    EXPECT_EQ(bank.get(names[2]).samples, eh::synthesise(names[2]).samples);
    EXPECT_NE(bank.ready(names[1]), nullptr);
    std::size_t made = 3;
    while (bank.makeNext()) ++made;
    EXPECT_EQ(made, names.size());
    for (std::string_view name : names)
        EXPECT_EQ(bank.ready(name)->samples, eh::synthesise(name).samples) << name;
}

TEST(ClipBank, EndsWhileItsClipsAreStillBeingMade) {
    eh::ClipBank bank(eh::gameSounds());
    EXPECT_FALSE(bank.get("chime").samples.empty());
}

}  // namespace
