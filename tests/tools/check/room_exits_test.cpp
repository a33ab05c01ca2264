// The room check: the house as it stands shuts nobody in, and a study whose only way out is door 2, whose
// prompt works only from the stair room's side, is found out.
#include "tools/check/room_exits.h"

#include <gtest/gtest.h>

#include "tests/support/house_test.h"

namespace {

class RoomExitsTest : public HouseTest {};

TEST_F(RoomExitsTest, EveryRoomOfTheHouseLeadsBackToTheStart) {
    enterHouse();
    EXPECT_EQ(checkRoomExits(engine()), std::vector<std::string>{});
}

TEST_F(RoomExitsTest, AStudyLeftOnlyByDoor2ShutsThePlayerIn) {
    enterHouse();
    // A wall across the study's opening to the hall.
    eh::SceneObject& wall = engine().scene().create("study_opening_walled_up");
    wall.setParent(&object("house"));
    wall.setPosition({428.3f, 319.585f, 1022.0f});
    wall.add<eh::BoxCollider>().size = {1.2f, 2.8f, 0.15f};
    auto problems = checkRoomExits(engine());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("shuts the player in: no door offers to open from inside it; \"arstiuks2\""),
              std::string::npos)
        << problems[0];
}

}  // namespace
