// The wall clock's hands and the linked limb.
#include <gtest/gtest.h>

#include "scenery/clock.h"
#include "scenery/linked_limb.h"
#include "scenery/scenery_scripts.h"
#include "tests/support/game_test.h"
#include "tests/support/probe_world.h"

namespace {

class SceneryTest : public ProbeWorld {
  protected:
    SceneryTest() { registerSceneryScripts(registry_); }

    // A clock with its three hands; `fields` go into the Clock component.
    Clock& startClock(const std::string& fields) {
        start(R"({"objects": {"clock": {"components": {"Clock": {)" + fields +
              R"("pointerSeconds": "clock/s", "pointerMinutes": "clock/m", "pointerHours": "clock/h"}},
                  "children": {"s": {}, "m": {}, "h": {}}}}})");
        return component<Clock>("clock");
    }
    float hand(const std::string& name) { return object(name).localEulerAngles().z; }
};

TEST_F(SceneryTest, RealTimeSetsTheHandsFromTheLocalTime) {
    startClock("");
    engine().localTime().inject([] { return eh::TimeOfDay{10, 15, 30}; });
    frames(1);
    EXPECT_NEAR(hand("s"), 180.0f, 1e-3f);
    EXPECT_NEAR(hand("m"), 90.0f, 1e-3f);
    EXPECT_NEAR(hand("h"), 307.5f, 1e-3f);
}

struct Rollover {
    int hour, minutes, seconds;
    int next_hour, next_minutes, next_seconds;
};

TEST_F(SceneryTest, OneClockSecondRollsOverSecondsMinutesAndHours) {
    const Rollover cases[] = {
        {10, 59, 59, 11, 0, 0},
        {23, 59, 59, 0, 0, 0},
        {7, 3, 58, 7, 3, 59},
        // A minute of 60 or more set in the scene rolls over in the next clock second, whatever the seconds.
        {5, 75, 10, 6, 0, 11},
        {5, 60, 10, 6, 0, 11},
        {23, 75, 10, 0, 0, 11},
        {5, 59, 10, 5, 59, 11},
    };
    for (auto c : cases) {
        // 60 clock seconds per game second at 60 frames a second: one clock second in the first frame.
        Clock& clock = startClock(R"("realTime": false, "clockSpeed": 60, "hour": )" +
                                  std::to_string(c.hour) + R"(, "minutes": )" + std::to_string(c.minutes) +
                                  R"(, "seconds": )" + std::to_string(c.seconds) + ",");
        frames(1);
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minutes) + ":" +
                     std::to_string(c.seconds));
        EXPECT_EQ(clock.hour, c.next_hour);
        EXPECT_EQ(clock.minutes, c.next_minutes);
        EXPECT_EQ(clock.seconds, c.next_seconds);
    }
}

TEST_F(SceneryTest, ClockSpeedZeroStandsStillAndAFastClockStillTicksOncePerFrame) {
    Clock& still = startClock(R"("realTime": false, "clockSpeed": 0, "hour": 1,)");
    frames(120);
    EXPECT_EQ(still.seconds, 0);
    Clock& fast = startClock(R"("realTime": false, "clockSpeed": 1000,)");
    frames(10);
    EXPECT_EQ(fast.seconds, 10);
    // The rest keeps gathering: 10 frames of 1000/60 clock seconds, less the 10 that passed.
    EXPECT_NEAR(std::get<float>(registry_.find("Clock")->field("msecs")->get(fast)), 10 * 1000.0f / 60 - 10,
                0.01f);
}

TEST_F(SceneryTest, HoursPastTwelveStandWhereTheMorningHourStands) {
    startClock(R"("realTime": false, "clockSpeed": 0, "hour": 13,)");
    frames(1);
    EXPECT_NEAR(hand("h"), 30.0f, 1e-3f);
    // Turned by 390 degrees, not reduced to 30: the same look, the quaternion of the other sign.
    EXPECT_LT(object("h").localRotation().w, 0.0f);
}

TEST_F(SceneryTest, AtClockSpeedOneTheSecondsHandStepsOnceAClockSecond) {
    startClock(R"("realTime": false, "seconds": 10,)");
    frames(50);
    EXPECT_NEAR(hand("s"), 60.0f, 1e-3f);
    frames(15);  // a little over a second in all
    EXPECT_NEAR(hand("s"), 66.0f, 1e-3f);
    EXPECT_NEAR(hand("m"), 0.0f, 1e-3f);
}

TEST_F(SceneryTest, TheFollowingLimbTiltsByTheLeadersQuaternionX) {
    start(
        R"({"objects": {"jalg1": {}, "jalg2": {}, "legs": {"components": {"script": {"jalg1": "jalg1", "jalg2": "jalg2"}}}}})");
    frames(1);
    EXPECT_NEAR(object("jalg2").eulerAngles().x, 0.0f, 1e-4f);
    object("jalg1").setEulerAngles({0, 75, 0});  // a turn about the vertical has quaternion x 0
    frames(1);
    EXPECT_NEAR(object("jalg2").eulerAngles().x, 0.0f, 1e-4f);
    object("jalg1").setEulerAngles({60, 0, 0});  // quaternion x = sin 30 degrees = 0.5
    frames(1);
    EXPECT_NEAR(object("jalg2").eulerAngles().x, 359.5f, 1e-3f);
    EXPECT_NEAR(object("jalg2").eulerAngles().y, 0.0f, 1e-3f);
    object("jalg1").setEulerAngles({180, 0, 0});  // the most: x = 1
    frames(1);
    EXPECT_NEAR(object("jalg2").eulerAngles().x, 359.0f, 1e-3f);
}

class HouseSceneryTest : public GameTest {
  protected:
    eh::SceneObject& at(const std::string& path) {
        eh::SceneObject* o = engine().scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Which way a hand points, from its pivot to its needle, in world axes.
    eh::Vec3 pointing(const std::string& hand) {
        return glm::normalize(at("Clock/" + hand + "/needle").position() - at("Clock/" + hand).position());
    }
};

TEST_F(HouseSceneryTest, TheWallClockShowsTheLocalTimeClockwiseToSomeoneInTheHall) {
    start("mainscene");
    engine().localTime().inject([] { return eh::TimeOfDay{3, 15, 45}; });
    frames(1);
    // Someone in the hall faces +z to see the clock, so +x is to their right: three o'clock.
    const eh::Vec3 right{1, 0, 0}, up{0, 1, 0};
    EXPECT_GT(glm::dot(pointing("pointerHours"), right), 0.98f);
    EXPECT_GT(glm::dot(pointing("pointerMinutes"), right), 0.99f);
    EXPECT_GT(glm::dot(pointing("pointerSeconds"), -right), 0.99f);
    EXPECT_GT(glm::dot(glm::normalize(at("Clock/twelve").position() - at("Clock/dial").position()), up),
              0.99f);
    // The hands lie on the hall's side of the dial, the dial on the hall's side of the rim.
    EXPECT_LT(at("Clock/pointerSeconds").position().z, at("Clock/dial").position().z);
    EXPECT_LT(at("Clock/dial").position().z, at("Clock/rim").position().z);
}

TEST_F(HouseSceneryTest, TheSkeletonsSecondLegFollowsTheFirst) {
    start("mainscene");
    frames(1);
    eh::SceneObject& follower = at("house/office/luukere/jalg2");
    EXPECT_NEAR(follower.eulerAngles().x, 0.0f, 1e-4f);
    at("house/office/luukere/jalg1").setEulerAngles({60, 0, 0});
    frames(1);
    EXPECT_NEAR(follower.eulerAngles().x, 359.5f, 1e-3f);
}

}  // namespace
