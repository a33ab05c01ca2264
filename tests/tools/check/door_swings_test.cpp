// The swing check: the house as it stands keeps every user of its doors and cabinet 1, and door 2 hinged at
// the jamb away from the stair room's north wall, so that its open leaf stands out into the study beside the
// doorway, wedges a walker from behind it and is found out.
#include "tools/check/door_swings.h"

#include <gtest/gtest.h>

#include "tests/support/house_test.h"

namespace {

class DoorSwingsTest : public HouseTest {};

TEST_F(DoorSwingsTest, EveryDoorAndCabinet1KeepTheirUsers) {
    enterHouse();
    EXPECT_EQ(checkDoorSwings(engine()), std::vector<std::string>{});
}

TEST_F(DoorSwingsTest, ALeafOpenIntoTheRoomBesideItsDoorwayIsFoundOut) {
    enterHouse();
    // Hinged on the south jamb on the study's face, door 2 opens into the study with the room behind it.
    object("uks2keerleb").setPosition({435.2975f, 319.21f, 1026.33f});
    auto problems = checkDoorSwings(engine());
    ASSERT_FALSE(problems.empty());
    for (const std::string& p : problems)
        EXPECT_NE(p.find("\"arstiuks2\" open: a player walking from"), std::string::npos) << p;
    EXPECT_NE(problems[0].find("at its doorway's middle is stuck at"), std::string::npos) << problems[0];
}

}  // namespace
