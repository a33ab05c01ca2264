// The safe's keypad: the keyboard stays up while the player types, and the safe opens the moment the text is
// the code; the note shows that code on every day of the run.
#include <gtest/gtest.h>

#include <string>

#include "flow/surnudstseen.h"
#include "tests/support/house_test.h"

namespace {

using P = puutetundlikkus;

class KeypadTest : public HouseTest {
  protected:
    void SetUp() override {
        enterHouse();
        // The safe offers its keypad only once both sticks are down.
        P::pulkpeal = false;
        P::pulk1peal = false;
    }
    // The "Enter code" press at the safe; the keyboard comes up in the frame that delivers it.
    void enterCode() {
        stay("seif");
        ASSERT_EQ(caption("koikasjad"), "Enter code");
        press("koikasjad");
    }
    void openSafe() {
        enterCode();
        keyboard().type(code());
        wait(2);
        ASSERT_TRUE(controller().seiflahti);
    }
    eh::NumericKeyboard& keyboard() { return engine().keyboard(); }
    static std::string code() { return P::oigeparool.value(); }
};

TEST_F(KeypadTest, RightDigitsOpenTheSafeBeforeDoneAndTheKeyboardClosesInThatFrame) {
    P& c = controller();
    float shut = yaw("seifiuks");
    enterCode();
    ASSERT_TRUE(keyboard().isOpen());
    // One digit between frames each time: the keyboard stays up and no digit is lost to the reopening.
    for (std::size_t i = 0; i < 3; ++i) {
        keyboard().type(code().substr(i, 1));
        frames(1);
        EXPECT_EQ(c.parool, code().substr(0, i + 1));
        EXPECT_TRUE(keyboard().isOpen());
    }
    keyboard().type(code().substr(3));
    frames(1);
    EXPECT_EQ(c.tahabseifiavada, 2.0f);
    EXPECT_FALSE(keyboard().isOpen());
    EXPECT_FALSE(c.seiflahti);
    // The door turns from the next frame for 1.5 s, about 75 degrees in sense D.
    wait(1.5);
    EXPECT_FALSE(c.seiflahti);
    frames(1);
    EXPECT_TRUE(c.seiflahti);
    EXPECT_NEAR(turned(shut, yaw("seifiuks")), -75.0f, 1.0f);
}

TEST_F(KeypadTest, WrongCodeAndDoneGoIdleAndTheNextEntryStartsFromTheOldText) {
    P& c = controller();
    std::string wrong = code();
    wrong[0] = wrong[0] == '1' ? '2' : '1';
    enterCode();
    keyboard().type(wrong);
    keyboard().pressDone();
    frames(1);
    EXPECT_EQ(c.tahabseifiavada, 0.0f);
    EXPECT_FALSE(keyboard().isOpen());
    frames(30);
    EXPECT_FALSE(keyboard().isOpen());
    EXPECT_FALSE(c.oigeparoolon);

    enterCode();
    ASSERT_TRUE(keyboard().isOpen());
    EXPECT_EQ(keyboard().text(), wrong);
    EXPECT_FALSE(keyboard().done());
    for (std::size_t i = 0; i < wrong.size(); ++i) keyboard().erase();
    keyboard().type(code());
    frames(1);
    EXPECT_TRUE(c.oigeparoolon);
}

TEST_F(KeypadTest, LongerOrShorterTextsNeverMatch) {
    P& c = controller();
    enterCode();
    for (const std::string& typed :
         {code() + "0", "0" + code(), code().substr(0, 3), code().substr(1), std::string()}) {
        SCOPED_TRACE(typed);
        while (!keyboard().text().empty()) keyboard().erase();
        keyboard().type(typed);
        frames(2);
        EXPECT_EQ(c.tahabseifiavada, 1.0f);
        EXPECT_FALSE(c.oigeparoolon);
        EXPECT_TRUE(keyboard().isOpen());
    }
}

TEST_F(KeypadTest, AKeyboardLeftUpByWalkingAwayGoesWhenThePlayerFinishesOnIt) {
    P& c = controller();
    enterCode();
    keyboard().type("12");
    frames(1);
    leave("seif");
    frames(1);
    EXPECT_EQ(c.tahabseifiavada, 0.0f);
    EXPECT_TRUE(keyboard().isOpen());
    keyboard().type("3");
    frames(1);
    EXPECT_EQ(c.parool, "12");
    keyboard().pressDone();
    frames(1);
    EXPECT_FALSE(keyboard().isOpen());
}

TEST_F(KeypadTest, OpenSafeStaysOpenForTheDayAndLetsKeyVotiBeTaken) {
    P& c = controller();
    stay("voti");
    EXPECT_FALSE(shown("asjadkatte"));
    openSafe();
    float open = yaw("seifiuks");
    wait(3);
    EXPECT_TRUE(c.seiflahti);
    EXPECT_FLOAT_EQ(yaw("seifiuks"), open);
    object("koikasjad").setActive(false);
    stay("seif");
    EXPECT_FALSE(shown("koikasjad"));
    stay("voti");
    ASSERT_EQ(caption("asjadkatte"), "Take");
    press("asjadkatte");
    EXPECT_TRUE(c.votikaes);
}

TEST_F(KeypadTest, Day2StartsWithTheSafeShutAndTheSameCodeOnTheNote) {
    std::string day1 = code();
    float shut = yaw("seifiuks");
    EXPECT_EQ(text("texts"), day1);
    openSafe();

    surnudstseen::mitmespaev = 2;
    engine().load("mainscene");
    object("doktor").setActive(false);
    pastTheHold();
    P& c = controller();
    EXPECT_EQ(text("texts"), day1);
    EXPECT_FALSE(c.seiflahti);
    EXPECT_EQ(c.tahabseifiavada, 0.0f);
    EXPECT_FALSE(c.parool);
    EXPECT_FALSE(keyboard().isOpen());
    EXPECT_NEAR(turned(shut, yaw("seifiuks")), 0.0f, 0.01f);
    openSafe();
}

}  // namespace
