// The tests' main: the platform's messages begin with the game's name, as they do in the game itself.
#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "platform/core/program_name.h"

int main(int argc, char** argv) {
    eh::setProgramName(std::string(kGameName));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
