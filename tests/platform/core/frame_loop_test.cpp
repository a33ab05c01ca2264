// The order of one frame, the frame in which a change is first seen, timed sequences and the rule for
// missing references.
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "tests/support/probe_world.h"

namespace {

using Log = std::vector<std::string>;

// Starts a sequence at its first frame that notes each step; step 2 hides its own object when asked.
class Stepper : public Probe {
  public:
    float first_wait = 0.5f;
    bool hide_self = false;
    // Belongs to the copy that onStart() begins; a test that starts further copies keeps their
    // handles itself.
    eh::SequenceHandle handle;

    void onStart() override {
        note("start");
        // start() runs steps() up to its first wait before it returns, so "step 1" is logged ahead
        // of the first onFrame().
        handle = start(steps());
    }
    // Logs the value as this frame finds it. Waiting sequences resume after onFrame(), so a value
    // set in frame 30 is first seen here in frame 31.
    void onFrame() override { note("sees " + std::to_string(value)); }
    eh::Sequence steps() {
        note("step 1");
        co_await eh::wait(first_wait);
        value = 1;
        note("step 2");
        // Hiding the owner from inside its own sequence must not cut off the step that is running:
        // "step 2 ends" is still logged, and the sequence then ends at the next co_await.
        if (hide_self) object().setActive(false);
        note("step 2 ends");
        co_await eh::wait(0.5f);
        value = 2;
        note("step 3");
    }
};

class FrameLoopTest : public ProbeWorld {
  protected:
    // The loader rejects a component name it does not know, so Stepper has to be registered before
    // a test calls start(). value is left out because the game sets it, not scene data.
    FrameLoopTest() {
        registry_.add<Stepper>("Stepper")
            .field("tag", &Stepper::tag)
            .field("first_wait", &Stepper::first_wait)
            .field("hide_self", &Stepper::hide_self);
    }
};

// Log lines read frame:tag:event, so "0:a:load" is the load of the probe tagged a before or during
// frame 0. The hidden probe must stay out of the log until a test shows it.
const char* kTwoProbes = R"({"objects": {
    "a": {"components": {"Probe": {"tag": "a"}}},
    "hidden": {"active": false, "components": {"Probe": {"tag": "h"}}},
    "button": {"components": {"Canvas": {}, "Button": {}}}
}})";

TEST_F(FrameLoopTest, LoadRunsAtOnceStartBeforeFirstFrameAndInactiveObjectsWait) {
    start(kTwoProbes);
    EXPECT_EQ(probe_log, (Log{"0:a:load"}));
    frames(2);
    EXPECT_EQ(probe_log, (Log{"0:a:load", "0:a:start", "0:a:frame", "1:a:frame"}));

    probe_log.clear();
    object("hidden").setActive(true);
    frames(1);
    // Shown between frames 1 and 2, h loads at once under the number of the coming frame. Its
    // start then comes before the frame call of a, although a is the older object: starts are done
    // before any onFrame().
    EXPECT_EQ(probe_log, (Log{"2:h:load", "2:h:start", "2:a:frame", "2:h:frame"}));
}

TEST_F(FrameLoopTest, PressesArriveAtTheStartOfTheNextFrameAndNotWhenHidden) {
    start(kTwoProbes);
    auto& button = component<eh::Button>("button");
    button.onPress(component<Probe>("a"), &Probe::pressed);
    frames(1);
    probe_log.clear();

    engine().press(button);
    // press() just queues; the handler runs when the next frame begins, ahead of onFrame().
    EXPECT_TRUE(probe_log.empty());
    frames(1);
    EXPECT_EQ(probe_log, (Log{"1:a:press", "1:a:frame"}));

    probe_log.clear();
    // Switching off the Canvas alone hides the button, although its object stays active.
    object("button").get<eh::Canvas>()->enabled = false;
    engine().press(button);
    frames(1);
    EXPECT_EQ(probe_log, (Log{"2:a:frame"}));

    // Hidden between the touch and the next frame: the press is lost, as on screen.
    probe_log.clear();
    object("button").get<eh::Canvas>()->enabled = true;
    engine().press(button);
    object("button").setActive(false);
    frames(1);
    EXPECT_EQ(probe_log, (Log{"3:a:frame"}));
}

TEST_F(FrameLoopTest, SequenceRunsToItsFirstWaitAtOnceAndItsChangeIsSeenNextFrame) {
    start(R"({"objects": {"s": {"components": {"Stepper": {"tag": "s"}}}}})");
    frames(1);
    EXPECT_EQ(logOf("0:"), (Log{"0:s:load", "0:s:start", "0:s:step 1", "0:s:sees 0"}));
    frames(30);  // frame 30 is at 0.5 s
    EXPECT_EQ(logOf("30:"), (Log{"30:s:sees 0", "30:s:step 2", "30:s:step 2 ends"}));
    frames(1);
    EXPECT_EQ(logOf("31:"), (Log{"31:s:sees 1"}));
}

struct DueCase {
    float wait;
    double dt;
    // Counted from 0, where the clock reads 0: a wait of 0.25 s at 0.1 s a frame is due in frame
    // 3, at 0.3 s.
    int frame;  // the first frame whose clock has reached the wait
};

class DueTimeTest : public FrameLoopTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(DueTimeTest, WaitResumesInTheFirstFrameWhoseClockHasReachedIt) {
    DueCase c = GetParam();
    start(R"({"objects": {"s": {"components": {"Stepper": {"tag": "s", "first_wait": )" +
          std::to_string(c.wait) + "}}}}}");
    frames(c.frame, c.dt);
    EXPECT_EQ(component<Stepper>("s").value, 0) << "resumed before frame " << c.frame;
    frames(1, c.dt);
    EXPECT_EQ(component<Stepper>("s").value, 1) << "not resumed in frame " << c.frame;
}

// Most of these waits fall on a frame boundary, where rounding decides. 0.3f is about 0.300000012,
// a little more than three steps of 0.1, so a plain comparison of clock and wait would resume one
// frame late, in frame 4.
INSTANTIATE_TEST_SUITE_P(Rounding, DueTimeTest,
                         ::testing::Values(DueCase{0.3f, 1.0 / 60, 18}, DueCase{1.5f, 1.0 / 60, 90},
                                           DueCase{5.5f, 1.0 / 60, 330}, DueCase{1.8f, 1.0 / 60, 108},
                                           DueCase{0.3f, 0.1, 3}, DueCase{0.25f, 0.1, 3},
                                           DueCase{0.0f, 1.0 / 60, 0}));

TEST_F(FrameLoopTest, OverlappingCopiesKeepTheirOwnTimetables) {
    start(R"({"objects": {"s": {"components": {"Stepper": {"tag": "s"}}}}})");
    auto& s = component<Stepper>("s");
    frames(10);
    s.start(s.steps());  // a second copy, started between frames 9 and 10: at frame 9's clock
    probe_log.clear();
    frames(60);
    Log steps;
    for (auto& line : probe_log)
        if (line.find("step") != std::string::npos && line.find("ends") == std::string::npos)
            steps.push_back(line);
    EXPECT_EQ(steps, (Log{"30:s:step 2", "39:s:step 2", "60:s:step 3", "69:s:step 3"}));
}

TEST_F(FrameLoopTest, HidingTheOwnerEndsItsSequencesAfterTheRunningStep) {
    start(R"({"objects": {"s": {"components": {"Stepper": {"tag": "s", "hide_self": true}}}}})");
    // Goes well past frame 60, where step 3 would have set value to 2.
    frames(120);
    EXPECT_EQ(logOf("30:"), (Log{"30:s:sees 0", "30:s:step 2", "30:s:step 2 ends"}));
    EXPECT_EQ(component<Stepper>("s").value, 1);
    EXPECT_EQ(engine().scheduler().size(), 0u);
}

TEST_F(FrameLoopTest, HidingAParentEndsTheSequencesBelowIt) {
    start(R"({"objects": {"p": {"children": {"s": {"components": {"Stepper": {"tag": "s"}}}}}}})");
    frames(10);
    object("p").setActive(false);
    // Showing the parent again neither revives the sequence nor runs onStart() anew: a fresh copy
    // begun at frame 10 would have set value to 1 in frame 40, within the frames run here.
    object("p").setActive(true);
    frames(60);
    EXPECT_EQ(component<Stepper>("s").value, 0);
}

TEST_F(FrameLoopTest, AHandleEndsJustThatSequence) {
    start(R"({"objects": {"s": {"components": {"Stepper": {"tag": "s"}}}}})");
    auto& s = component<Stepper>("s");
    frames(1);
    // The clock is still at 0 after frame 0, so this copy is due in frame 30 like the first.
    // Stopping the first leaves the second as the one that can set value to 1.
    eh::SequenceHandle second = s.start(s.steps());
    s.stop(s.handle);
    frames(30);
    EXPECT_EQ(s.value, 1);  // the second copy went on
    s.stop(second);
    frames(60);
    EXPECT_EQ(s.value, 1);
}

TEST_F(FrameLoopTest, ASceneLoadAfterTheFrameEndsEverySequence) {
    write("other.json", R"({"objects": {"b": {"components": {"Probe": {"tag": "b"}}}}})");
    start(R"({"objects": {"s": {"components": {"Stepper": {"tag": "s"}}}}})");
    frames(5);
    // The load waits until the next frame has finished, so the scene and its objects stay valid
    // for the caller until then.
    engine().requestLoad("other");
    EXPECT_EQ(engine().scene().name(), "world");  // code after the request still runs in the old scene
    frames(1);
    EXPECT_EQ(engine().scene().name(), "other");
    EXPECT_EQ(engine().scheduler().size(), 0u);
    probe_log.clear();
    frames(60);
    for (auto& line : probe_log) EXPECT_EQ(line.find("step"), std::string::npos) << line;
}

TEST_F(FrameLoopTest, MissingReferenceSkipsTheStepReportsOnceAndTheGameGoesOn) {
    start(R"({"objects": {
        "n": {"components": {"NeedsOther": {"tag": "n"}}},
        "a": {"components": {"Probe": {"tag": "a"}}}
    }})");
    frames(3);
    EXPECT_EQ(logOf("2:"), (Log{"2:n:before", "2:a:frame"}));
    EXPECT_EQ(
        errors_.str(),
        "escape-house: missing reference NeedsOther.other on \"n\": that step was skipped; set it in the "
        "scene file\n");
}

TEST_F(FrameLoopTest, ALongFrameIsPlayedAsAThirdOfASecond) {
    start(kTwoProbes);
    // Frame 0 leaves the clock at 0, so the time checked below comes from the long frame alone.
    frames(1);
    frames(1, 10.0);
    EXPECT_FLOAT_EQ(engine().deltaTime(), 1.0f / 3.0f);
    EXPECT_DOUBLE_EQ(engine().time(), 1.0 / 3.0);
}

}  // namespace
