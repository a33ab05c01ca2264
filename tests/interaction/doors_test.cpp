// The five doors: a press at a door's volume turns its leaf about the hinge in the door's own sense, for the
// door's own time, and the next press turns it back the way it came.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "interaction/door_turns.h"
#include "tests/support/house_test.h"

namespace {

using P = puutetundlikkus;

struct DoorCase {
    const char* volume;
    const char* leaf;
    const char* sound;
    float* lahti;
    bool* kinni;
    float opens;                      // degrees, + for sense U
    bool flipsAtPress;                // the closed flag changes at the press, not when the turn ends
    std::optional<eh::Vec3> standAt;  // door 2 offers itself only from its east side
};

const DoorCase kDoorCases[] = {
    {"arstiuks", "uks1", "Uks1sound", &P::uks1lahti, &P::uks1kinni, -90.0f, false, std::nullopt},
    {"arstiuks2", "uks2", "uks2audio", &P::uks2lahti, &P::uks2kinni, -90.0f, false,
     eh::Vec3{436.0f, 319.14f, 1026.7f}},
    {"arstiuks3", "uks3", "uks3audio", &P::uks3lahti, &P::uks3kinni, 70.0f, true, std::nullopt},
    {"arstiuks4", "uks4", "uks4audio", &P::uks4lahti, &P::uks4kinni, 70.0f, false, std::nullopt},
    {"arstiuks5", "uks5", "uks5audio", &P::uks5lahti, &P::uks5kinni, -100.0f, true, std::nullopt},
};

class DoorsTest : public HouseTest, public ::testing::WithParamInterface<DoorCase> {
  protected:
    // Presses the action button at the door and steps until the door stands still again.
    void toggle(const DoorCase& c, const char* caption, bool flagAfterPress) {
        stay(c.volume);
        ASSERT_TRUE(shown("koikasjad"));
        EXPECT_EQ(this->caption("koikasjad"), caption);
        press("koikasjad");
        EXPECT_NE(*c.lahti, 0.0f);
        EXPECT_EQ(*c.kinni, flagAfterPress);
        EXPECT_TRUE(object(c.sound).get<eh::AudioSource>()->isPlaying());
        // No prompt while the door turns.
        stay(c.volume);
        EXPECT_FALSE(shown("koikasjad"));
        for (int i = 0; i < 600 && *c.lahti != 0.0f; ++i) frames(1);
        EXPECT_EQ(*c.lahti, 0.0f);
    }
};

TEST_P(DoorsTest, OpensInItsOwnSenseAndClosesBackTheWayItCame) {
    const DoorCase& c = GetParam();
    enterHouse();
    // Door 5 offers "Open" once it has been unlocked.
    P::voti1ukslahti = true;
    if (c.standAt) object("pohimangija").setPosition(*c.standAt);
    float shut = yaw(c.leaf);

    toggle(c, "Open", !c.flipsAtPress);
    EXPECT_FALSE(*c.kinni);
    EXPECT_NEAR(turned(shut, yaw(c.leaf)), c.opens, 1.7f);
    // The door table, which the floor plan draws from, says the same of the leaf.
    const DoorTurn* table = nullptr;
    for (const DoorTurn& t : kDoorTurns)
        if (std::string_view(t.leaf) == c.leaf) table = &t;
    ASSERT_NE(table, nullptr) << c.leaf << " is not in the door table";
    EXPECT_NEAR(turned(shut, yaw(c.leaf)), table->degrees() * static_cast<float>(table->opens), 1.7f);

    toggle(c, "Close", c.flipsAtPress);
    EXPECT_TRUE(*c.kinni);
    EXPECT_NEAR(turned(shut, yaw(c.leaf)), 0.0f, 1.7f);
}

INSTANTIATE_TEST_SUITE_P(Doors, DoorsTest, ::testing::ValuesIn(kDoorCases),
                         [](const auto& info) { return std::string(info.param.leaf); });

}  // namespace
