// Trigger and contact reports, the run-time switches, bodies following their objects, and walking.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/probe_world.h"

namespace {

using Log = std::vector<std::string>;

// Logs "frame:tag:what other" for every report it hears.
class Listener : public Probe {
  public:
    // These three stay empty so that they add nothing to the log. The tests compare it line by
    // line, and one expects it to be empty.
    void onLoad() override {}
    void onStart() override {}
    void onFrame() override {}
    // Names the object that carries the other collider, which may be a child of the body: the
    // volume hears of "hull", not of "body".
    void onTriggerEnter(eh::Collider& c) override { note("enter " + c.object().name()); }
    void onTriggerStay(eh::Collider& c) override { note("stay " + c.object().name()); }
    void onTriggerExit(eh::Collider& c) override { note("exit " + c.object().name()); }
    void onContactBegin(eh::Collision& c) override { note("touch " + c.object.name()); }
};

class PhysicsTest : public ProbeWorld {
  protected:
    // The scene text names this component and its tag, so it has to be registered before a test
    // starts its scene.
    PhysicsTest() { registry_.add<Listener>("Listener").field("tag", &Listener::tag); }
    void move(const std::string& name, eh::Vec3 p) { object(name).setPosition(p); }
    // Picks the lines of one listener. The colons on both sides belong to the search, so the tag
    // "b" does not also match names such as "body".
    Log heard(const std::string& tag) const {
        Log out;
        for (auto& line : probe_log)
            if (line.find(":" + tag + ":") != std::string::npos) out.push_back(line);
        return out;
    }
};

// A static trigger volume at the origin and a kinematic body with a capsule, far away at first.
const char* kVolumeAndBody = R"({"objects": {
    "volume": {"components": {"BoxCollider": {"size": [2, 2, 2], "trigger": true}, "Listener": {"tag": "v"}}},
    "body": {"position": [10, 0, 0], "components": {
        "Rigidbody": {"kinematic": true}, "Listener": {"tag": "b"}},
        "children": {"hull": {"components": {"CapsuleCollider": {"radius": 0.3, "height": 1.8}}}}}
}})";

TEST_F(PhysicsTest, EnterStayEveryStepThenExitReachBothSidesAndTheBody) {
    start(kVolumeAndBody);
    // Frames count from 0, so these are 0 and 1, and the move below first shows in frame 2.
    frames(2);
    EXPECT_TRUE(probe_log.empty());
    move("body", {0, 0, 0});
    frames(2);  // frames 2 and 3
    move("body", {10, 0, 0});
    frames(2);
    // The first step of an overlap reports both enter and stay. The step that finds it ended
    // reports only the exit.
    EXPECT_EQ(heard("v"), (Log{"2:v:enter hull", "2:v:stay hull", "3:v:stay hull", "4:v:exit hull"}));
    // The capsule's object has no script; its body's object hears for it.
    EXPECT_EQ(heard("b"), (Log{"2:b:enter volume", "2:b:stay volume", "3:b:stay volume", "4:b:exit volume"}));
}

TEST_F(PhysicsTest, ATriggerInsideATriggerIsReported) {
    start(kVolumeAndBody);
    frames(1);
    // Made a trigger while the scene runs, so the change has to reach the physics world before the
    // next step.
    object("hull").get<eh::CapsuleCollider>()->setTrigger(true);
    move("body", {0, 0.2f, 0});
    frames(3);
    EXPECT_EQ(heard("v"), (Log{"1:v:enter hull", "1:v:stay hull", "2:v:stay hull", "3:v:stay hull"}));
}

// Neither side of these pairs reacts, and a large moving volume inside walls would cost most of a step.
TEST_F(PhysicsTest, ScriptMovedVolumesMeetVolumesButNotWallsNorTheirOwnBody) {
    start(R"({"objects": {
        "wall": {"components": {"BoxCollider": {"size": [2, 2, 2]}, "Listener": {"tag": "w"}}},
        "volume": {"components": {"BoxCollider": {"size": [2, 2, 2], "trigger": true}}},
        "body": {"position": [10, 0, 0], "components": {
            "Rigidbody": {"kinematic": true}, "CapsuleCollider": {"radius": 0.3, "height": 1.8}},
            "children": {"eye": {"components": {
                "BoxCollider": {"size": [1, 1, 1], "trigger": true}, "Listener": {"tag": "e"}}}}}
    }})");
    frames(1);
    // Brings the body onto the wall and the volume at once, as both stand at the origin.
    move("body", {0, 0, 0});
    frames(1);
    // Neither the wall nor the capsule of the eye's own body is in the list.
    EXPECT_EQ(heard("e"), (Log{"1:e:enter volume", "1:e:stay volume"}));
    EXPECT_TRUE(heard("w").empty());
}

TEST_F(PhysicsTest, AHiddenObjectLeavesTheWorldAndEntersAnewWhenShown) {
    start(kVolumeAndBody);
    move("body", {0, 0, 0});
    frames(2);
    // Drops the first enter and stay, so that only what follows the hiding is compared.
    probe_log.clear();
    object("body").setActive(false);
    frames(2);
    // Hiding ends the overlap without an exit report, on the volume's side too.
    EXPECT_TRUE(heard("v").empty());
    object("body").setActive(true);
    frames(1);
    // Frames 2 and 3 passed while it was hidden. In frame 4 the overlap counts as new, although
    // the body never moved.
    EXPECT_EQ(heard("v"), (Log{"4:v:enter hull", "4:v:stay hull"}));
}

TEST_F(PhysicsTest, AChildOfAMovingObjectMovesWithIt) {
    start(R"({"objects": {
        "volume": {"position": [0, 0, 5], "components": {"BoxCollider": {"size": [1, 1, 1], "trigger": true},
                                                          "Listener": {"tag": "v"}}},
        "camera": {"children": {"item": {"position": [0, 0, 1], "components": {
            "Rigidbody": {"kinematic": true}, "BoxCollider": {"size": [0.2, 0.2, 0.2], "trigger": true}}}}}
    }})");
    frames(1);
    // Only the parent moves. The item sits 1 ahead of it and so comes to z 5, the middle of the
    // volume.
    move("camera", {0, 0, 4});
    frames(1);
    EXPECT_EQ(heard("v"), (Log{"1:v:enter item", "1:v:stay item"}));
}

const char* kFloorAndBox = R"({"objects": {
    "ground": {"position": [0, -0.05, 0], "components": {"BoxCollider": {"size": [20, 0.1, 20]}}},
    "box": {"position": [0, 2, 0], "components": {"Rigidbody": {"mass": 0.2}, "BoxCollider": {"size": [0.2, 0.1, 0.3]},
                                                   "Listener": {"tag": "k"}}}
}})";

TEST_F(PhysicsTest, ADroppedBoxFallsAndTouchesTheGroundOnce) {
    start(kFloorAndBox);
    frames(180);
    // A contact that lasts is reported when it begins and not in every step after.
    EXPECT_EQ(heard("k").size(), 1u) << ::testing::PrintToString(heard("k"));
    EXPECT_NE(heard("k").front().find("touch ground"), std::string::npos);
    // The ground's top is at y 0, so a box 0.1 high rests with its centre at 0.05.
    EXPECT_NEAR(object("box").position().y, 0.05f, 0.02f);
}

TEST_F(PhysicsTest, LongFramesDoNotCarryAFallingItemThroughTheFloor) {
    start(kFloorAndBox);
    move("box", {0, 30, 0});
    // Twelve frames of a third of a second make 4 seconds, while a fall of 30 takes about 2.5
    // under normal gravity, so the box has landed by then.
    frames(12, 10.0);  // each frame is clamped to a third of a second
    EXPECT_NEAR(object("box").position().y, 0.05f, 0.02f);
}

// A key shoved by a turning door can be much faster than any fall; it still stops on the floor.
TEST_F(PhysicsTest, AFastSmallItemDoesNotPassThroughAThinFloor) {
    start(kFloorAndBox);
    // At this speed the box covers about 1.3 in a sixtieth of a second, some thirteen times the
    // floor's thickness. Looking only at where each step ends could miss the floor altogether.
    object("box").get<eh::Rigidbody>()->setVelocity({0.0f, -80.0f, 0.0f});
    frames(120);
    EXPECT_NEAR(object("box").position().y, 0.05f, 0.03f);
}

TEST_F(PhysicsTest, KinematicBodiesHoldAndTriggersLetThrough) {
    start(R"({"objects": {
        "ground": {"position": [0, -0.05, 0], "components": {"BoxCollider": {"size": [20, 0.1, 20]}}},
        "blocker": {"position": [0, 1, 0], "components": {"BoxCollider": {"size": [2, 0.1, 2]}}},
        "stick": {"position": [0, 2, 0], "components": {"Rigidbody": {"kinematic": true},
                                                         "BoxCollider": {"size": [0.1, 0.1, 1]}}}
    }})");
    auto& stick = *object("stick").get<eh::Rigidbody>();
    frames(30);
    // A kinematic body does not fall, so the height is unchanged and not just near.
    EXPECT_FLOAT_EQ(object("stick").position().y, 2.0f);
    stick.setKinematic(false);
    frames(60);
    EXPECT_NEAR(object("stick").position().y, 1.1f, 0.03f);  // resting on the blocker
    // The stick is lying still by now. Taking away its support has to set it falling again.
    object("blocker").get<eh::BoxCollider>()->setTrigger(true);
    frames(60);
    EXPECT_NEAR(object("stick").position().y, 0.05f, 0.03f);
    stick.setKinematic(true);
    // Set after the body is kinematic again. It must hold there, with nothing left over from the
    // fall.
    move("stick", {0, 3, 0});
    frames(10);
    EXPECT_FLOAT_EQ(object("stick").position().y, 3.0f);
}

TEST_F(PhysicsTest, RaysAndOverlapsFindSolidCollidersAndTriggersWhenAsked) {
    start(kVolumeAndBody);
    eh::PhysicsWorld& physics = engine().physics();
    // The second point is where the ray ends, not a direction. Triggers are passed over unless the
    // last argument asks for them.
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, -5, 0}));
    auto hit = physics.raycast({0, 5, 0}, {0, -5, 0}, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &object("volume"));
    // The volume is 2 high around the origin, so a ray from above meets it at y 1.
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
    auto solid = physics.raycast({10, 5, 0}, {10, -5, 0});
    ASSERT_TRUE(solid);
    EXPECT_EQ(&solid->collider->object(), &object("hull"));
    EXPECT_TRUE(physics.overlapCapsule({0, 0, 0}, 0.3f, 1.8f).empty());
    EXPECT_EQ(physics.overlapCapsule({0, 0, 0}, 0.3f, 1.8f, true).size(), 1u);
    // The capsules' axes are 0.2 apart, less than the two radii of 0.3 together.
    EXPECT_EQ(physics.overlapCapsule({10.2f, 0, 0}, 0.3f, 1.8f).size(), 1u);
}

class WalkingTest : public PhysicsTest {
  protected:
    // Hides the start of the base class, hence the qualified call below. It loads a player on a
    // wide floor and lets half a second pass so that he stands at rest before a test moves him.
    // The capsule is 1.9 high, so a centre at 0.95 puts its foot on the ground.
    eh::FirstPersonController& start() {
        ProbeWorld::start(R"({"objects": {
            "ground": {"position": [0, -0.05, 0], "components": {"BoxCollider": {"size": [40, 0.1, 40]}}},
            "player": {"position": [0, 0.95, 0], "components": {
                "Rigidbody": {"lockRotation": true}, "CapsuleCollider": {"radius": 0.3, "height": 1.9},
                "FirstPersonController": {"camera": "player/eye", "walkSpeed": 1.5}},
                "children": {"eye": {"position": [0, 0.7, 0]}}}
        }})");
        frames(30);
        return *object("player").get<eh::FirstPersonController>();
    }
};

TEST_F(WalkingTest, WalksWhereItFacesAtItsSpeedAndStaysUpright) {
    auto& walker = start();
    walker.look(90, 0);
    // The first number is the step to the right, the second the step ahead. One call holds for all
    // the frames that follow, until the next one.
    walker.setMove({0, 1});
    frames(60);
    eh::Vec3 p = object("player").position();
    // One second at a walking speed of 1.5.
    EXPECT_NEAR(p.x, 1.5f, 0.1f);  // yaw 90 faces +x
    EXPECT_NEAR(p.z, 0.0f, 0.02f);
    EXPECT_NEAR(p.y, 0.95f, 0.05f);
    EXPECT_NEAR(eh::yawOf(object("player").rotation()), 90.0f, 0.01f);
    walker.setMove({1, 0});
    frames(60);
    EXPECT_NEAR(object("player").position().z, -1.5f + 0.0f, 0.15f);  // right of +x is -z
}

TEST_F(WalkingTest, APinnedPlayerNeitherWalksNorTurnsAndPitchIsClamped) {
    auto& walker = start();
    // Far beyond the limit; the tilt stops at 80 degrees.
    walker.look(0, 200);
    frames(1);
    EXPECT_NEAR(object("eye").localEulerAngles().x, 80.0f, 0.01f);
    // Making the body kinematic is what pins the player.
    object("player").get<eh::Rigidbody>()->setKinematic(true);
    walker.setMove({0, 1});
    walker.look(45, 0);
    frames(30);
    // He faces +z, so any step ahead would show in z.
    EXPECT_NEAR(object("player").position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(eh::yawOf(object("player").rotation()), 0.0f, 1e-3f);
}

TEST_F(WalkingTest, ACameraTurnedWhilePinnedLooksWhereTheBodyWalksOnceFreeKeepingItsTilt) {
    auto& walker = start();
    walker.look(0, 30);
    frames(1);
    // Pinned facing back, the camera is turned to look ahead in the world, a little rolled.
    object("player").get<eh::Rigidbody>()->setKinematic(true);
    object("player").setEulerAngles({0, -180, 0});
    // These are world angles. With the body at -180, the camera ends up turned half round against
    // it. If that local turn were kept, the camera would look backwards once the body faces ahead
    // again.
    object("eye").setEulerAngles({30, 0, 0.5f});
    frames(1);
    object("player").get<eh::Rigidbody>()->setKinematic(false);
    object("player").setEulerAngles({0, 0, 0});
    frames(1);
    eh::Vec3 ahead = object("eye").rotation() * eh::kForward;
    // Tilted by 30 degrees, the forward direction still has a z of about 0.87; looking backwards
    // would make it negative.
    EXPECT_GT(ahead.z, 0.8f) << "not turned round";
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_NEAR(object("eye").localEulerAngles().x, 30.0f, 0.01f);
    // The tilt stays, but the roll of half a degree is gone.
    EXPECT_NEAR(object("eye").localEulerAngles().z, 0.0f, 1e-4f);
}

}  // namespace
