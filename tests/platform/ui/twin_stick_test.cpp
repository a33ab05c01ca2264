// The twin stick: which finger walks and which looks, and that a hidden stick gives the player no input.
#include "platform/ui/twin_stick.h"

#include <gtest/gtest.h>

#include "platform/engine/stick_driver.h"
#include "platform/ui/canvas.h"
#include "tests/support/house_test.h"

namespace {

constexpr float kWidth = 1000.0f;
constexpr float kRadius = 50.0f;

TEST(TouchSticksTest, TheLeftHalfWalksAndTheRightHalfLooks) {
    eh::TouchSticks sticks;
    sticks.down(1, {200, 400}, kWidth);
    EXPECT_EQ(sticks.stick()->centre, (eh::Vec2{200, 400}));
    // Up the screen is forward; half the radius is half a step, and twice it no more than a full one.
    sticks.moved(1, {225, 375});
    EXPECT_EQ(sticks.move(kRadius), (eh::Vec2{0.5f, 0.5f}));
    sticks.moved(1, {200, 300});
    EXPECT_EQ(sticks.move(kRadius), (eh::Vec2{0.0f, 1.0f}));

    // A second finger on the right half drags the view while the first still walks.
    sticks.down(2, {700, 300}, kWidth);
    sticks.moved(2, {730, 290});
    EXPECT_EQ(sticks.takeDrag(), (eh::Vec2{30, -10}));
    EXPECT_EQ(sticks.takeDrag(), (eh::Vec2{0, 0}));
    EXPECT_EQ(sticks.move(kRadius), (eh::Vec2{0.0f, 1.0f}));

    // With the stick taken, a third finger on the left half neither walks nor turns the view; nor does the
    // walking thumb when it wanders onto the right half.
    sticks.down(3, {100, 500}, kWidth);
    sticks.moved(3, {90, 500});
    sticks.moved(1, {700, 400});
    EXPECT_EQ(sticks.takeDrag(), (eh::Vec2{0, 0}));
    EXPECT_EQ(sticks.move(kRadius), (eh::Vec2{1.0f, 0.0f}));
    sticks.moved(1, {200, 300});

    // The walking thumb lifts: nothing walks, and the next thumb on the left gets a stick of its own.
    sticks.up(1);
    EXPECT_FALSE(sticks.stick());
    EXPECT_EQ(sticks.move(kRadius), (eh::Vec2{0, 0}));
    sticks.down(4, {300, 300}, kWidth);
    EXPECT_EQ(sticks.stick()->centre, (eh::Vec2{300, 300}));
}

// The phone turns under two fingers: window points jump though neither finger moved. The view does not turn,
// and the stick walks on as it was pushed.
// Left-handed, the halves swap: the right walks, the left looks. A finger already down keeps its part when
// the player changes hands, and the next one down goes by the new halves.
TEST(TouchSticksTest, ForALeftHandedPlayerTheRightHalfWalksAndTheLeftHalfLooks) {
    eh::TouchSticks sticks;
    sticks.down(1, {200, 400}, kWidth);
    sticks.setLeftHanded(true);
    sticks.moved(1, {230, 400});
    EXPECT_EQ(sticks.move(kRadius), (eh::Vec2{0.6f, 0.0f}));
    sticks.up(1);

    sticks.down(2, {700, 400}, kWidth);
    sticks.moved(2, {700, 350});
    EXPECT_EQ(sticks.move(kRadius), (eh::Vec2{0.0f, 1.0f}));
    EXPECT_EQ(sticks.takeDrag(), (eh::Vec2{0, 0}));
    sticks.down(3, {300, 200}, kWidth);
    sticks.moved(3, {320, 210});
    EXPECT_EQ(sticks.takeDrag(), (eh::Vec2{20, 10}));
    // A second thumb on the walking half turns nothing.
    sticks.down(4, {900, 200}, kWidth);
    sticks.moved(4, {950, 200});
    EXPECT_EQ(sticks.takeDrag(), (eh::Vec2{0, 0}));
    EXPECT_EQ(sticks.move(kRadius), (eh::Vec2{0.0f, 1.0f}));
}

TEST(TouchSticksTest, ATurnOfTheScreenIsNoDragAndNoNewPush) {
    eh::TouchSticks sticks;
    sticks.down(1, {200, 400}, kWidth);
    sticks.moved(1, {200, 375});
    sticks.down(2, {700, 300}, kWidth);
    sticks.rebase();
    sticks.moved(1, {150, 800});
    sticks.moved(2, {300, 600});
    EXPECT_EQ(sticks.takeDrag(), (eh::Vec2{0, 0}));
    EXPECT_EQ(sticks.move(kRadius), (eh::Vec2{0.0f, 0.5f}));
    // From there on each finger moves as before.
    sticks.moved(2, {310, 600});
    EXPECT_EQ(sticks.takeDrag(), (eh::Vec2{10, 0}));
}

class StickDriverTest : public HouseTest {
  protected:
    float walked(eh::StickDriver& driver, eh::Vec2 move, int n) {
        float z = object("pohimangija").position().z;
        for (int i = 0; i < n; ++i) {
            driver.drive(engine().scene(), move, {0.0f, 0.0f});
            frames(1);
        }
        return object("pohimangija").position().z - z;
    }
};

// The catch disables the stick's canvas: the player stops, though the thumb still pushes forward.
TEST_F(StickDriverTest, AHiddenStickStopsThePlayer) {
    enterHouse();
    eh::StickDriver driver;
    // The player faces +z at the start.
    EXPECT_GT(walked(driver, {0.0f, 1.0f}, 30), 0.3f);
    object("liigub").get<eh::Canvas>()->enabled = false;
    EXPECT_EQ(driver.drive(engine().scene(), {0.0f, 1.0f}, {5.0f, 0.0f}), nullptr);
    frames(10);
    EXPECT_NEAR(walked(driver, {0.0f, 1.0f}, 30), 0.0f, 0.01f);
    object("liigub").get<eh::Canvas>()->enabled = true;
    EXPECT_GT(walked(driver, {0.0f, 1.0f}, 30), 0.3f);
}

}  // namespace
