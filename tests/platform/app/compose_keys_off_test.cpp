// The compose keys' table is left unread only while the display opens: a program the game starts later (the
// browser for a web address) gets the environment the player had.
#include "platform/app/compose_keys_off.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::string> table() {
    const char* file = std::getenv("XCOMPOSEFILE");
    return file ? std::optional<std::string>(file) : std::nullopt;
}

TEST(ComposeKeysOff, TheTableIsEmptyWhileItLivesAndThePlayersComesBackAfter) {
    const std::optional<std::string> cases[] = {std::nullopt, "/home/player/.XCompose"};
    for (const auto& players : cases) {
        if (players)
            setenv("XCOMPOSEFILE", players->c_str(), 1);
        else
            unsetenv("XCOMPOSEFILE");
        {
            eh::ComposeKeysOff off;
            EXPECT_EQ(table(), "/dev/null");
        }
        EXPECT_EQ(table(), players) << players.value_or("none set");
    }
    unsetenv("XCOMPOSEFILE");
}

}  // namespace
