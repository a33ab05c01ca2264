// The world conventions the game's coordinate tables rely on.
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/text_label.h"

namespace {

using eh::Vec3;

// Compares each axis on its own, so tol bounds the error per axis and not the distance.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct YawCase {
    float yaw;
    Vec3 forward;
};

TEST(WorldConventions, YawTurnsForwardAsTabled) {
    const YawCase cases[] = {{0, {0, 0, 1}}, {90, {1, 0, 0}}, {-90, {-1, 0, 0}}, {180, {0, 0, -1}}};
    for (auto c : cases) {
        expectNear(eh::quatFromEuler({0, c.yaw, 0}) * eh::kForward, c.forward);
        // Angles a full turn apart are the same heading. For -90 a reading of 270 differs by 360,
        // which remainder() brings to 0.
        float diff = std::remainder(eh::yawOf(eh::quatFromEuler({0, c.yaw, 0})) - c.yaw, 360.0f);
        EXPECT_NEAR(diff, 0.0f, 1e-3f) << c.yaw;
    }
}

TEST(WorldConventions, EulerAnglesComposeZThenXThenY) {
    Vec3 e{30, 50, 70};
    eh::Quat expected =
        eh::angleAxis(50, {0, 1, 0}) * eh::angleAxis(30, {1, 0, 0}) * eh::angleAxis(70, {0, 0, 1});
    eh::Quat q = eh::quatFromEuler(e);
    EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-6f);
    expectNear(eh::eulerFromQuat(q), e, 1e-3f);
    // Angles read back in [0, 360).
    expectNear(eh::eulerFromQuat(eh::quatFromEuler({-10, -90, 0})), {350, 270, 0}, 1e-3f);
    // A positive turn about x tips forward down.
    EXPECT_LT((eh::quatFromEuler({20, 0, 0}) * eh::kForward).y, 0.0f);
}

TEST(WorldConventions, MoveTowardsNeverPassesTheTarget) {
    expectNear(eh::moveTowards({0, 0, 0}, {10, 0, 0}, 0.25f), {0.25f, 0, 0});
    expectNear(eh::moveTowards({0, 0, 0}, {0.1f, 0, 0}, 0.25f), {0.1f, 0, 0});
    // Already at the target the distance is 0; dividing by it would give NaN, which fails the
    // comparison.
    expectNear(eh::moveTowards({1, 2, 3}, {1, 2, 3}, 0.25f), {1, 2, 3});
}

class SceneGraph : public ::testing::Test {
  protected:
    eh::Scene scene{"graph"};
    eh::SceneObject& parent = scene.create("parent");
    eh::SceneObject& child = scene.create("child", &parent);
};

TEST_F(SceneGraph, ChildPoseFollowsItsParent) {
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    child.setLocalPosition({0, 0, 2});
    // The parent's yaw of 90 turns the child's local +z into world +x, so 2 along z lands at 10 +
    // 2 = 12.
    expectNear(child.position(), {12, 0, 0});
    child.setPosition({10, 5, 0});
    expectNear(child.localPosition(), {0, 5, 0});
    EXPECT_NEAR(eh::yawOf(child.rotation()), 90, 1e-3f);
}

TEST_F(SceneGraph, ReparentingKeepsTheWorldPoseUnlessToldNot) {
    parent.setPosition({5, 0, 0});
    parent.setEulerAngles({0, 45, 0});
    eh::SceneObject& item = scene.create("item");
    item.setPosition({1, 2, 3});
    // By default the local pose is recomputed to hold the world pose, which is why the yaw stays 0
    // under a parent turned by 45.
    item.setParent(&parent);
    expectNear(item.position(), {1, 2, 3});
    EXPECT_NEAR(eh::yawOf(item.rotation()), 0, 1e-3f);
    item.setParent(nullptr);
    expectNear(item.position(), {1, 2, 3});
    EXPECT_EQ(scene.find("item"), &item);

    // With false the local numbers are kept instead. The object was a root, so they equal its
    // world position, and it moves in the world to that offset from the parent.
    item.setParent(&parent, false);
    expectNear(item.localPosition(), {1, 2, 3});
    // An object never goes under its own descendant.
    parent.setParent(&child);
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(SceneGraph, TurningAboutAHingeMovesTheLeafWithTheTurn) {
    child.setPosition({1, 0, 0});
    // A positive turn about y takes +z to +x and so +x to -z. Turning about the negated axis
    // undoes it.
    child.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    expectNear(child.position(), {0, 0, -1});
    EXPECT_NEAR(eh::yawOf(child.rotation()), 90, 1e-3f);
    child.rotateAround({0, 0, 0}, {0, -1, 0}, 90);
    expectNear(child.position(), {1, 0, 0});
}

// Door 2 opening in frames of 0.1 ms: each step moves the leaf less than a float step at z 1026.
TEST_F(SceneGraph, ManySmallTurnsFarFromTheOriginEndWhereOneLargeTurnDoes) {
    // The leaf is about 0.37 from the hinge, so a turn of 0.005 degrees moves it some 0.00003,
    // while neighbouring floats near 1026 are about 0.00012 apart. Adding such steps to a float
    // position would lose them to rounding.
    const Vec3 hinge{435.2975f, 319.21f, 1026.33f};
    const Vec3 leaf{435.32f, 318.195f, 1026.7f};
    eh::SceneObject& once = scene.create("once");
    once.setPosition(leaf);
    once.rotateAround(hinge, {0, -1, 0}, 90.0f);
    child.setPosition(leaf);
    // 18000 turns of 0.005 degrees make the same 90 degrees as the single turn.
    for (int i = 0; i < 18000; ++i) child.rotateAround(hinge, {0, -1, 0}, 0.005f);
    EXPECT_NEAR(child.position().x, once.position().x, 1e-3f);
    EXPECT_NEAR(child.position().z, once.position().z, 1e-3f);
    EXPECT_NEAR(eh::yawOf(child.rotation()), eh::yawOf(once.rotation()), 0.01f);
}

TEST_F(SceneGraph, LookAtTurnsForwardTowardsThePoint) {
    child.lookAt({-3, 0, 0});
    expectNear(child.forward(), {-1, 0, 0});
    child.lookAt({0, 1, 1});
    // forward() has length 1, so the direction (0, 1, 1) must be scaled to about (0, 0.707, 0.707)
    // before comparing.
    expectNear(child.forward(), glm::normalize(Vec3{0, 1, 1}));
}

TEST_F(SceneGraph, ActivityAndComponentLookUp) {
    auto& label = child.add<eh::TextLabel>();
    EXPECT_EQ(parent.getInChildren<eh::TextLabel>(), &label);
    EXPECT_EQ(parent.get<eh::TextLabel>(), nullptr);
    child.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(parent.getInChildren<eh::TextLabel>(), nullptr);
    // The flag includes objects that are not active, which the search otherwise passes over.
    EXPECT_EQ(parent.getInChildren<eh::TextLabel>(true), &label);
    child.setActive(true);
    parent.setActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    // Both lookups still find the child although its parent is hidden. find() takes the full path,
    // findByName() the bare name.
    EXPECT_EQ(scene.find("parent/child"), &child);
    EXPECT_EQ(scene.findByName("child"), &child);
    EXPECT_EQ(child.path(), "parent/child");
}

}  // namespace
