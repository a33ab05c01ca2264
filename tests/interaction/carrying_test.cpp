// Carrying: one item at a time rides at its anchor under the camera; a dropped one falls to the floor, and
// its drop code lives for 2 s after the drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/house_test.h"

namespace {

using P = puutetundlikkus;

class CarryingTest : public HouseTest {
  protected:
    // Raises the item's "Take" as standing in its volume does, and presses it.
    void take(const std::string& item) {
        stay(item);
        ASSERT_EQ(caption("asjadkatte"), "Take");
        press("asjadkatte");
    }
    // The item's solid collider, not its "Take" volume.
    eh::Collider& solid(const std::string& item) {
        eh::SceneObject& o = object(item);
        if (auto* mesh = o.get<eh::MeshCollider>()) return *mesh;
        return *o.get<eh::BoxCollider>();
    }
    bool played(const std::string& name) {
        std::vector<std::string> names = engine().audio().takePlayed();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static float distance(eh::Vec3 a, eh::Vec3 b) { return glm::length(a - b); }
};

struct Item {
    const char* name;
    float misasikatte;
    bool P::*held;
    const char* anchor;
    float dropCode;
};

const Item kItems[] = {
    {"voti", 1, &P::votikaes, "votikatte", 1},
    {"axe", 2, &P::axekaes, "axekatte", 3},
    {"voti1", 5, &P::voti1kaes, "votikatte", 2},
};

TEST_F(CarryingTest, EachItemIsHeldAtItsAnchorAndDroppedToTheFloor) {
    for (const Item& item : kItems) {
        SCOPED_TRACE(item.name);
        enterFreshHouse();
        P& c = controller();
        c.seiflahti = true;
        eh::SceneObject& o = object(item.name);
        eh::SceneObject& anchor = object(item.anchor);
        take(item.name);
        EXPECT_TRUE(c.*item.held);
        EXPECT_TRUE(c.mingiasikaes);
        EXPECT_EQ(o.parent(), &object("pohikaamera"));
        EXPECT_LT(distance(o.position(), anchor.position()), 1e-4f);
        EXPECT_LT(glm::length(eh::Vec3(o.eulerAngles() - anchor.eulerAngles())), 1e-2f);
        EXPECT_TRUE(kinematic(item.name));
        EXPECT_TRUE(solid(item.name).isTrigger());
        EXPECT_EQ(caption("asjadkatte"), "Drop");
        EXPECT_EQ(c.misasikatte, item.misasikatte);

        // It goes where the view goes.
        object("pohimangija").setRotation(eh::angleAxis(120.0f, eh::kUp));
        frames(3);
        EXPECT_LT(distance(o.position(), anchor.position()), 1e-3f);

        eh::Vec3 held = o.position();
        played(item.name);
        press("asjadkatte");
        EXPECT_FALSE(c.*item.held);
        EXPECT_FALSE(c.mingiasikaes);
        EXPECT_EQ(o.parent(), nullptr);
        EXPECT_FALSE(kinematic(item.name));
        EXPECT_FALSE(solid(item.name).isTrigger());
        EXPECT_EQ(P::viskasinasjamaha, item.dropCode);
        // Standing at it, the player is offered it again.
        EXPECT_EQ(caption("asjadkatte"), "Take");

        // It falls straight down, and lands on the floor while its drop code still holds: its sound plays.
        wait(1.5);
        EXPECT_LT(o.position().y, 318.4f);
        EXPECT_GT(o.position().y, 318.1f);
        EXPECT_LT(glm::length(glm::vec2(o.position().x - held.x, o.position().z - held.z)), 0.3f);
        EXPECT_TRUE(played(item.name));
    }
}

TEST_F(CarryingTest, NoOtherItemIsOfferedWhileOneIsHeld) {
    enterHouse();
    P& c = controller();
    c.seiflahti = true;
    take("axe");
    for (const char* other : {"voti", "voti1"}) {
        stay(other);
        EXPECT_EQ(c.misasikatte, 2.0f) << other;
        EXPECT_EQ(caption("asjadkatte"), "Drop") << other;
    }
    press("asjadkatte");
    take("voti1");
    EXPECT_TRUE(c.voti1kaes);
    EXPECT_FALSE(c.axekaes);
}

TEST_F(CarryingTest, LeavingAnItemsVolumeWithdrawsTheButtonUntilTheNextFrameOffersTheDrop) {
    enterHouse();
    P& c = controller();
    take("voti1");
    leave("axe");
    EXPECT_FALSE(shown("asjadkatte"));
    EXPECT_EQ(c.misasikatte, 0.0f);
    frames(1);
    EXPECT_TRUE(shown("asjadkatte"));
    EXPECT_EQ(caption("asjadkatte"), "Drop");
    EXPECT_EQ(c.misasikatte, 5.0f);
}

TEST_F(CarryingTest, ASecondDropWithin2sEndsWithTheFirstDropsWindow) {
    enterHouse();
    take("axe");
    press("asjadkatte");
    double first = engine().time();
    wait(1);
    take("voti1");
    press("asjadkatte");
    EXPECT_EQ(P::viskasinasjamaha, 2.0f);
    wait(first + 2 - engine().time() - kDt);
    EXPECT_EQ(P::viskasinasjamaha, 2.0f);
    frames(1);
    EXPECT_EQ(P::viskasinasjamaha, 0.0f);
}

}  // namespace
