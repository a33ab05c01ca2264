// The player's settings: kept in the store beside the game's values and read back after a restart, a stored
// value that cannot be used left at its default with one line; and the page's steps, which stop at their
// ends.
#include "platform/app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/app/settings_page.h"
#include "platform/store/store.h"

namespace {

using eh::Settings;

class SettingsStoreTest : public ::testing::Test {
  protected:
    SettingsStoreTest() {
        dir_ = std::filesystem::temp_directory_path() /
               ("eh-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~SettingsStoreTest() override { std::filesystem::remove_all(dir_); }

    // A store on disk, as a new start of the game opens it.
    std::unique_ptr<eh::Store> open() { return eh::Store::open(dir_ / "store.db", log_); }

    std::filesystem::path dir_;
    std::ostringstream log_;
};

TEST_F(SettingsStoreTest, AStoreWithOnlyTheEscapeCountOpensWithTheDefaultsAndKeepsItsCount) {
    {
        auto store = open();
        store->setInt("mitmespogenemine", 3);
        ASSERT_TRUE(store->finish());
    }
    auto store = open();
    EXPECT_EQ(readSettings(*store, log_), Settings{});
    keepSettings(*store, Settings{});
    EXPECT_EQ(store->getInt("mitmespogenemine", 0), 3);
    EXPECT_EQ(log_.str(), "");
}

TEST_F(SettingsStoreTest, WhatThePlayerSetIsThereAfterARestart) {
    Settings set;
    set.look_speed = 175;
    set.invert_look = true;
    set.left_handed = true;
    set.volume = 0;
    set.picture = Settings::Picture::kLow;
    set.vibration = false;
    set.captions = false;
    for (const Settings& s : {set, Settings{}}) {
        {
            auto store = open();
            keepSettings(*store, s);
            ASSERT_TRUE(store->finish());
        }
        auto store = open();
        EXPECT_EQ(readSettings(*store, log_), s);
    }
    EXPECT_EQ(log_.str(), "");
}

TEST(SettingsRead, AStoredValueOutOfItsRangeIsLeftAtItsDefaultWithOneLine) {
    struct Case {
        const char* key;
        int value;
        const char* range;
    };
    const Case cases[] = {
        {"settings.look_speed", 0, "25 to 300"}, {"settings.look_speed", 9000, "25 to 300"},
        {"settings.invert_look", 2, "0 to 1"},   {"settings.left_handed", -1, "0 to 1"},
        {"settings.volume", 101, "0 to 100"},    {"settings.volume", -5, "0 to 100"},
        {"settings.picture", 3, "0 to 2"},       {"settings.vibration", 7, "0 to 1"},
        {"settings.captions", -2, "-1 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        // Beside it a good value, which is read as it is.
        auto store = eh::Store::inMemory();
        store->setInt("settings.volume", 40);
        store->setInt(c.key, c.value);
        std::ostringstream log;
        Settings expected;
        if (std::string(c.key) != "settings.volume") expected.volume = 40;
        EXPECT_EQ(readSettings(*store, log), expected);
        EXPECT_EQ(log.str(), "escape-house: the stored setting " + std::string(c.key) + " is " +
                                 std::to_string(c.value) + ", outside " + c.range + "; using the default\n");
    }
}

SDL_Event keyDown(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 5;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A phone on its side: the look's steps at the ends of the first row on the left, the volume's on the right.
constexpr eh::Vec2 kPhone{844, 390};

TEST(SettingsPage, TheStepsStopAtTheirEndsAndAStepThatChangesNothingIsNoChange) {
    using Result = eh::SettingsPage::Result;
    eh::SettingsPage page;
    page.show({});
    Settings s;
    // The focus starts on the look's slower step.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page.handle(keyDown(SDLK_RETURN), kPhone, s, false), Result::kChanged);
    EXPECT_EQ(s.look_speed, Settings::kSlowestLook);
    EXPECT_EQ(page.handle(keyDown(SDLK_RETURN), kPhone, s, false), Result::kNone);
    EXPECT_EQ(s.look_speed, Settings::kSlowestLook);

    page.handle(keyDown(SDLK_RIGHT), kPhone, s, false);
    for (int i = 0; i < 20; ++i) page.handle(keyDown(SDLK_RETURN), kPhone, s, false);
    EXPECT_EQ(s.look_speed, Settings::kFastestLook);

    // The volume's steps, the next control to the right.
    page.handle(keyDown(SDLK_RIGHT), kPhone, s, false);
    for (int i = 0; i < 11; ++i) page.handle(keyDown(SDLK_RETURN), kPhone, s, false);
    EXPECT_EQ(s.volume, 0);
    page.handle(keyDown(SDLK_RIGHT), kPhone, s, false);
    page.handle(keyDown(SDLK_RETURN), kPhone, s, false);
    EXPECT_EQ(s.volume, Settings::kVolumeStep);

    EXPECT_EQ(page.handle(keyDown(SDLK_ESCAPE), kPhone, s, false), Result::kBack);
}

TEST(SettingsPage, AFingerActsWhenItLiftsOverTheControlItWentDownOn) {
    using Result = eh::SettingsPage::Result;
    eh::SettingsPage page;
    page.show({});
    Settings s;
    // The invert row, the second of the left column.
    const float x = 0.27f, y = (0.30f * kPhone.y + 14.0f * 3.9f) / kPhone.y;
    page.handle(finger(SDL_FINGERDOWN, x, y), kPhone, s, false);
    EXPECT_EQ(page.handle(finger(SDL_FINGERUP, x, 0.95f), kPhone, s, false), Result::kNone);
    EXPECT_FALSE(s.invert_look);
    page.handle(finger(SDL_FINGERDOWN, x, y), kPhone, s, false);
    EXPECT_EQ(page.handle(finger(SDL_FINGERUP, x, y), kPhone, s, false), Result::kChanged);
    EXPECT_TRUE(s.invert_look);
}

}  // namespace
