// The clips the game makes for itself: audible, the right length, never clipped, the same every run.
#include "game/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_loader.h"

namespace {

// Measures the samples of the generated clips and checks that the lists of sounds agree with each
// other. Loudness is given as a share of the largest 16-bit sample, so limits such as 0.95 hold
// for any clip. The table of expected lengths is held against the generator's clip names and the
// clips named by audio sources in the scene files, and the captions against the house's sounds.
// Scenes are only loaded for this, never played.
constexpr double kFullScale = 32767.0;

// Looks at samples from `from` up to but not including `to`, which is cut to the clip's length; an
// empty range gives 0. Widening to int first lets abs take -32768, which has no positive 16-bit
// counterpart.
double peak(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int loudest = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        loudest = std::max(loudest, std::abs(int{s[i]}));
    return loudest / kFullScale;
}

// Sums in double because two squares of -32768 already reach 2^31, too much for an int. The
// divisor of at least 1 makes an empty clip 0 instead of 0 / 0.
double rms(const std::vector<std::int16_t>& s) {
    double sum = 0.0;
    for (auto x : s) sum += static_cast<double>(x) * x;
    return std::sqrt(sum / std::max<std::size_t>(1, s.size())) / kFullScale;
}

// How far apart two clips are, 0 for the same samples; about 1.4 for unrelated sounds of equal loudness.
double distance(const eh::Clip& a, const eh::Clip& b) {
    // Only the length both clips share is compared, sample by sample.
    std::size_t n = std::min(a.samples.size(), b.samples.size());
    double diff = 0.0, energy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        double d = static_cast<double>(a.samples[i]) - b.samples[i];
        diff += d * d;
        energy += static_cast<double>(a.samples[i]) * a.samples[i];
    }
    // The difference is measured against the energy of `a`, so swapping the clips can change the
    // result. For unrelated clips of equal loudness the difference holds the energy of both, hence
    // the square root of 2. The floor of 1 avoids dividing by zero when `a` is silent.
    return std::sqrt(diff / std::max(energy, 1.0));
}

// The length may be off by a tenth either way: 0.35 s accepts 0.315 to 0.385 s.
struct Named {
    const char* name;
    double seconds;
};

const Named kClips[] = {
    {"chime", 2.5},       {"door_creak", 1.5},  {"door_creak2", 1.5}, {"door_creak3", 1.5},
    {"door_creak4", 1.5}, {"door_creak5", 1.5}, {"squeak", 0.35},     {"squeak1", 0.5},
    {"squeak2", 0.45},    {"heartbeat", 1.0},   {"hit", 0.8},         {"clink", 0.4},
    {"thud", 0.6},        {"stick_fall", 1.0},  {"unlock", 0.7},
};

TEST(Synth, EveryClipIsAudibleTheRightLengthUnclippedEndsQuietlyAndRepeats) {
    // Only the numbers of names are compared. A misspelt row still fails below, since an unknown
    // name gives a click of under 0.1 s, too short for any row.
    ASSERT_EQ(std::size(kClips), eh::clipNames().size()) << "a clip with no case here";
    for (auto [name, seconds] : kClips) {
        SCOPED_TRACE(name);
        eh::Clip clip = eh::synthesise(name);
        ASSERT_TRUE(clip.rate == 22050 || clip.rate == 44100);
        EXPECT_NEAR(clip.seconds(), seconds, 0.1 * seconds);
        // The peak alone would accept one loud sample in silence; the rms asks for sound
        // throughout the clip.
        EXPECT_GT(rms(clip.samples), 0.01);
        EXPECT_GT(peak(clip.samples), 0.1);
        EXPECT_LT(peak(clip.samples), 0.95);
        // A clip that stops short on a loud sample clicks.
        std::size_t tail = clip.rate / 200;
        // The tail is the last 5 ms: 110 samples at 22050 a second, 220 at 44100. The limit of
        // 0.01 is a sample value of about 327.
        EXPECT_LT(peak(clip.samples, clip.samples.size() - tail), 0.01);
        // Made a second time, so a generator that carries state from one call to the next is
        // caught.
        EXPECT_EQ(eh::synthesise(name).samples, clip.samples);
    }
    // The heartbeat loops: its start must meet its end without a click too.
    eh::Clip beat = eh::synthesise("heartbeat");
    // With the tail checked above, both ends stay under 0.01, so the jump where the loop closes is
    // under 0.02.
    EXPECT_LT(peak(beat.samples, 0, beat.rate / 200), 0.01);
}

TEST(Synth, EverySoundTheScenesPlayHasAClipOfItsOwn) {
    eh::SceneLoader loader(gameRegistry(), EH_SOURCE_SCENES);
    std::set<std::string> used;
    for (const std::string& name : loader.sceneNames()) {
        std::unique_ptr<eh::Scene> scene = loader.load(name);
        for (auto& object : scene->objects())
            if (auto* source = object->get<eh::AudioSource>()) used.insert(source->clip);
    }
    EXPECT_GE(used.size(), 10u);
    for (const std::string& clip : used) {
        SCOPED_TRACE(clip);
        EXPECT_TRUE(eh::gameSounds().knows(clip));
        EXPECT_TRUE(std::any_of(std::begin(kClips), std::end(kClips),
                                [&](const Named& c) { return c.name == clip; }));
    }
}

// A player without sound reads each of the house's sounds; a caption for a misspelt clip would never show.
TEST(Synth, EverySoundOfTheHouseHasOneCaptionAndEveryCaptionAClip) {
    eh::SceneLoader loader(gameRegistry(), EH_SOURCE_SCENES);
    std::unique_ptr<eh::Scene> house = loader.load("mainscene");
    for (auto& object : house->objects())
        if (auto* source = object->get<eh::AudioSource>()) {
            EXPECT_FALSE(eh::gameSounds().captionOf(source->clip).empty()) << source->clip;
        }
    std::set<std::string_view> captioned;
    for (const eh::ClipCaption& c : eh::gameSounds().captions) {
        EXPECT_TRUE(eh::gameSounds().knows(c.clip)) << c.clip;
        // insert reports false in `second` when the clip is already in the set, which means an
        // earlier caption has it.
        EXPECT_TRUE(captioned.insert(c.clip).second) << c.clip << " has two captions";
    }
}

TEST(Synth, EachDoorAndEachSqueakSoundsItsOwnWay) {
    const std::vector<std::vector<std::string>> families = {
        {"door_creak", "door_creak2", "door_creak3", "door_creak4", "door_creak5"},
        {"squeak", "squeak1", "squeak2"},
    };
    for (const auto& family : families)
        for (std::size_t i = 0; i < family.size(); ++i)
            for (std::size_t j = i + 1; j < family.size(); ++j) {
                SCOPED_TRACE(family[i] + " and " + family[j]);
                // Each pair is compared once: ten for the creaks, three for the squeaks. A copy at
                // half the volume would score only 0.5, so the second sound can't be just a
                // quieter first.
                EXPECT_GT(distance(eh::synthesise(family[i]), eh::synthesise(family[j])), 0.8);
            }
}

TEST(Synth, AnUnknownNameGivesAShortSoftClick) {
    // Names must match exactly: a capital letter or a number past the last creak counts as
    // unknown, like the empty name.
    for (const char* name : {"", "no_such_clip", "Chime", "door_creak6"}) {
        SCOPED_TRACE(name);
        eh::Clip clip = eh::synthesise(name);
        EXPECT_GT(clip.seconds(), 0.0);
        EXPECT_LT(clip.seconds(), 0.1);
        EXPECT_GT(peak(clip.samples), 0.02);
        EXPECT_LT(peak(clip.samples), 0.25);
    }
}

}  // namespace
