// Pieces of the window that need no display: where the arrows take the focus, which captions show, and
// what the browser opener says when there is no browser to open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/caption_board.h"
#include "platform/app/focus_step.h"
#include "platform/app/sdl_web_opener.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace {

using eh::FocusStep;

// The safe's keypad: 1 2 3 / 4 5 6 / 7 8 9 / DEL 0 DONE, 40 points apart.
std::vector<eh::Vec2> keypad() {
    std::vector<eh::Vec2> keys;
    for (int i = 0; i < 12; ++i) keys.push_back({40.0f * (i % 3), 40.0f * (i / 3)});
    return keys;
}

TEST(FocusStep, TheArrowsWalkTheKeypadsGridAndStopAtItsEdges) {
    struct Case {
        std::size_t from;
        FocusStep step;
        std::size_t to;
    };
    const Case cases[] = {
        {0, FocusStep::kRight, 1}, {0, FocusStep::kDown, 3},  {4, FocusStep::kUp, 1},
        {4, FocusStep::kLeft, 3},  {7, FocusStep::kDown, 10}, {10, FocusStep::kRight, 11},
        {0, FocusStep::kUp, 0},    {0, FocusStep::kLeft, 0},  {11, FocusStep::kDown, 11},
        {2, FocusStep::kRight, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(eh::stepFocus(keypad(), c.from, c.step), c.to) << "from " << c.from;
}

// Going down, a button a little aside comes before one far straight below; one far aside does not.
TEST(FocusStep, AStepWeighsWhatLiesOffToTheSideAboveWhatLiesStraightOn) {
    const std::vector<eh::Vec2> buttons{{100, 50}, {120, 90}, {100, 200}};
    EXPECT_EQ(eh::stepFocus(buttons, 0, FocusStep::kDown), 1u);
    const std::vector<eh::Vec2> aside{{100, 50}, {260, 90}, {100, 200}};
    EXPECT_EQ(eh::stepFocus(aside, 0, FocusStep::kDown), 2u);
}

class CaptionBoardTest : public ::testing::Test {
  protected:
    CaptionBoardTest() : scene_("room"), audio_(clips_, errors_) {
        for (const char* name : {"creak", "squeak", "hum", "beat"}) {
            auto& source = scene_.create(name).add<eh::AudioSource>();
            source.clip = name;
        }
        audio_.setScene(&scene_);
    }
    void play(const std::string& name) { scene_.findByName(name)->get<eh::AudioSource>()->play(); }

    eh::ClipSet clips_{
        {"creak", "squeak", "hum", "beat"},
        nullptr,
        {{"creak", "A door creaks"}, {"squeak", "Footsteps squeak"}, {"beat", "Your heart pounds"}}};
    std::ostringstream errors_;
    eh::Scene scene_;
    eh::Audio audio_;
    eh::CaptionBoard board_;
};

TEST_F(CaptionBoardTest, EachSoundShowsItsLineForAWhileTheNewestLastTwoAtMost) {
    ASSERT_TRUE(board_.on(audio_)) << "no sound output, so the captions are on";
    play("creak");
    play("hum");  // has no caption
    board_.hear(audio_, 1.0);
    EXPECT_EQ(board_.lines(1.0), std::vector<std::string>{"A door creaks"});
    play("squeak");
    board_.hear(audio_, 2.0);
    EXPECT_EQ(board_.lines(2.0), (std::vector<std::string>{"A door creaks", "Footsteps squeak"}));
    // Heard again, a line moves to the bottom rather than showing twice.
    play("creak");
    board_.hear(audio_, 2.5);
    EXPECT_EQ(board_.lines(2.5), (std::vector<std::string>{"Footsteps squeak", "A door creaks"}));
    play("beat");
    board_.hear(audio_, 3.0);
    EXPECT_EQ(board_.lines(3.0), (std::vector<std::string>{"A door creaks", "Your heart pounds"}));
    EXPECT_EQ(board_.lines(3.0 + eh::CaptionBoard::kShown), std::vector<std::string>{});
}

TEST_F(CaptionBoardTest, SwitchedOffTheyShowNothingAndForgetWhatWasHeard) {
    play("creak");
    board_.hear(audio_, 1.0);
    board_.toggle(audio_);
    EXPECT_FALSE(board_.on(audio_));
    EXPECT_TRUE(board_.lines(1.0).empty());
    play("squeak");
    board_.hear(audio_, 1.5);
    board_.toggle(audio_);
    board_.hear(audio_, 1.6);
    EXPECT_TRUE(board_.lines(1.6).empty()) << "a sound heard while off is not shown once switched on";
}

// SDL would report the address as opened and let it vanish: the player hears of it in one line instead.
TEST(SdlWebOpener, WithoutABrowserToHandItToItSaysSoInOneLine) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::filesystem::path empty = std::filesystem::temp_directory_path() / "eh-no-browser";
    std::filesystem::create_directories(empty);
    setenv("PATH", empty.c_str(), 1);
    testing::internal::CaptureStderr();
    eh::SdlWebOpener web;
    web.open("https://escape-house.example/more-games");
    std::string said = testing::internal::GetCapturedStderr();
    setenv("PATH", path.c_str(), 1);
    EXPECT_NE(said.find("cannot open https://escape-house.example/more-games"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
