// Which sounds are playing, with no sound output: what scenarios and tests see, and what the windowed game
// hands its sound card.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "tests/support/probe_world.h"

namespace {

// Plays sounds through a ProbeWorld without a sound card and asks each AudioSource whether it
// still sounds. A test loads a small scene, calls play(), stop() or setActive(), steps frames to
// move the clock, then compares isPlaying() and the object names from takePlayed(). Sources are
// looked up by object name on each call, so a test needs start() first.
class AudioTest : public ProbeWorld {
  protected:
    eh::AudioSource& sound(const std::string& name) { return component<eh::AudioSource>(name); }
    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines;
        std::istringstream in(errors_.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(AudioTest, ASoundEndsAfterItsLengthUnlessItLoopsAndPlayingAgainStartsItOver) {
    start(R"({"objects": {
        "once": {"components": {"AudioSource": {"clip": "hit", "length": 0.5}}},
        "loop": {"components": {"AudioSource": {"clip": "heartbeat", "length": 0.5, "loop": true}}}}})");
    sound("once").play();
    sound("loop").play();
    frames(20);  // a third of a second
    EXPECT_TRUE(sound("once").isPlaying());
    // Restarts at a third of a second. By the next check 40 frames, 0.67 s, have passed since the
    // first play(), more than the 0.5 s length, but 20 since this one, so a play() that left the
    // old start time would fail there.
    sound("once").play();
    frames(20);
    EXPECT_TRUE(sound("once").isPlaying());
    frames(20);
    EXPECT_FALSE(sound("once").isPlaying());
    EXPECT_TRUE(sound("loop").isPlaying());
    sound("loop").stop();
    frames(1);
    EXPECT_FALSE(sound("loop").isPlaying());
    // The log holds object names, not clips, in the order of the play() calls; the restart adds a
    // second "once", while the loop's repeats add nothing.
    EXPECT_EQ(engine().audio().takePlayed(), (std::vector<std::string>{"once", "loop", "once"}));
}

TEST_F(AudioTest, HidingAnObjectOrItsParentStopsItsSoundAndAHiddenObjectStaysSilent) {
    start(R"({"objects": {
        "room": {"children": {"radio": {"components": {"AudioSource": {"clip": "hit", "loop": true}}}}},
        "door": {"components": {"AudioSource": {"clip": "door_creak", "loop": true}}}}})");
    sound("radio").play();
    sound("door").play();
    object("room").setActive(false);
    // No frame has run since setActive(), so hiding must stop the sound at once, not at the next
    // update.
    EXPECT_FALSE(sound("radio").isPlaying());
    EXPECT_TRUE(sound("door").isPlaying());
    sound("radio").play();
    frames(1);
    EXPECT_FALSE(sound("radio").isPlaying());
    // Showing again does not bring the sound back.
    object("room").setActive(true);
    frames(1);
    EXPECT_FALSE(sound("radio").isPlaying());
    object("door").setActive(false);
    EXPECT_FALSE(sound("door").isPlaying());
    // The play() on the hidden radio leaves no entry, so nothing would reach the sound card for
    // it.
    EXPECT_EQ(engine().audio().takePlayed(), (std::vector<std::string>{"radio", "door"}));
}

TEST_F(AudioTest, AClipWithNoSoundIsReportedInOneLineOnceAndPlaysAsAnyOther) {
    const std::string scene = R"({"objects": {
        "bell": {"components": {"AudioSource": {"clip": "no_such_clip"}}},
        "gong": {"components": {"AudioSource": {"clip": "no_such_clip"}}},
        "hit": {"components": {"AudioSource": {"clip": "hit"}}}}})";
    start(scene);
    EXPECT_EQ(errorLines(),
              std::vector<std::string>{"escape-house: scene world, object bell: there is no sound "
                                       "called \"no_such_clip\"; it plays as a soft click"});
    sound("gong").play();
    EXPECT_TRUE(sound("gong").isPlaying());
    engine().load("world");
    // errors_ still holds the text of the first load, so one line covers both gong, which shares
    // bell's clip, and the reload of the same scene.
    EXPECT_EQ(errorLines().size(), 1u);

    std::vector<std::string> problems = loader_.check("world");
    // The check lists a problem for each use of the clip, bell and gong, although the running game
    // reported it once.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("/objects/bell/components/AudioSource/clip"), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[0].find("no sound called \"no_such_clip\""), std::string::npos) << problems[0];
}

}  // namespace
