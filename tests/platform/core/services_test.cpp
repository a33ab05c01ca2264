// Random numbers, the web opener and the numeric keyboard.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.h"
#include "platform/core/web_address.h"
#include "platform/ui/numeric_keyboard.h"

namespace {

// Both generators start from seed 7 and must agree on every draw. With 2000 draws over ten values,
// each value is due about 200 times, so a gap in the set points to the range and not to luck.
TEST(Random, CoversEveryValueOfTheHalfOpenRangeAndRepeatsWithTheSeed) {
    eh::Random a(7), b(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = a.range(1, 11);
        ASSERT_EQ(v, b.range(1, 11));
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // An empty range gives back its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
    // The width of this range, 4294967295, does not fit a signed int. Only the upper bound is
    // checked, as no int lies below the lower one.
    int wide = a.range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(WebAddress, OnlyHttpsAddressesAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://escape-house.example/more-games", true},
        {"http://escape-house.example/", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a.example/x y", false},
        {"https://a.example/\n; rm -rf ~", false},
        {"javascript:alert(1)", false},
    };
    // A new opener for each case keeps the recorded count at 0 or 1.
    for (auto c : cases) {
        eh::RecordingWebOpener web;
        web.open(c.address);
        EXPECT_EQ(web.opened().size(), c.opened ? 1u : 0u) << c.address;
    }
}

TEST(NumericKeyboard, TakesDigitsWhileOpenAndForgetsDoneOnReopening) {
    eh::NumericKeyboard k;
    k.type("12");
    // Keys typed before the keyboard is open are dropped, not kept for later.
    EXPECT_EQ(k.text(), "");
    k.open("4");
    k.type("5a6");
    // The text given to open comes first, and the letter is skipped.
    EXPECT_EQ(k.text(), "456");
    k.erase();
    k.pressDone();
    EXPECT_EQ(k.text(), "45");
    EXPECT_TRUE(k.done());
    // Closing first matters: only then does the next open start afresh.
    k.close();
    k.open("");
    EXPECT_FALSE(k.done());
    EXPECT_EQ(k.text(), "");
}

// A script opens the keyboard every frame with the text it read in the last one; keys typed in between count.
TEST(NumericKeyboard, OpeningItWhileItIsUpKeepsItsKeysAndDone) {
    eh::NumericKeyboard k;
    k.open("12");
    k.type("3");
    k.pressDone();
    k.open("12");
    EXPECT_EQ(k.text(), "123");
    EXPECT_TRUE(k.done());
}

TEST(NumericKeyboard, GoesAwayAtTheFrameEndOnlyOnceThePlayerFinished) {
    eh::NumericKeyboard k;
    k.open("12");
    // Without Done, the end of a frame leaves the keyboard up.
    k.endFrame();
    EXPECT_TRUE(k.isOpen());
    k.pressDone();
    k.endFrame();
    EXPECT_FALSE(k.isOpen());
}

}  // namespace
