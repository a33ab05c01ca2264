// The scenario commands that move the player as a player would: walk, look, and place in a volume.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/game.h"
#include "platform/engine/frame_driver.h"
#include "tools/scenario/scenario.h"

namespace {

// Two rooms side by side, joined by a doorway at z 4 to 5 in the wall at x 5; a lamp-post in the middle
// of the first room, and a volume around it.
const char* kRooms = R"({
  "settings": {"walkMesh": {"agentRadius": 0.3, "agentHeight": 1.8, "agentClimb": 0.25, "agentSlope": 45}},
  "objects": {
    "house": {"components": {"WalkMeshGeometry": {}}, "children": {
      "ground": {"position": [5, -0.05, 5], "components": {"BoxCollider": {"size": [10, 0.1, 10]}}},
      "wall_south": {"position": [5, 1.25, 2], "components": {"BoxCollider": {"size": [0.15, 2.5, 4]}}},
      "wall_north": {"position": [5, 1.25, 7.5], "components": {"BoxCollider": {"size": [0.15, 2.5, 5]}}},
      "post": {"position": [2.5, 1, 2.5], "components": {"BoxCollider": {"size": [0.4, 2, 0.4]}}}
    }},
    "around_post": {"position": [2.5, 1, 2.5], "components": {"BoxCollider": {"size": [1.4, 2, 1.4], "trigger": true}}},
    "target": {"position": [8, 0, 8]},
    "pohimangija": {"position": [1, 0.97, 1], "components": {
        "Rigidbody": {"lockRotation": true}, "CapsuleCollider": {"radius": 0.3, "height": 1.9},
        "FirstPersonController": {"camera": "pohimangija/pohikaamera", "walkSpeed": 1.6}},
      "children": {"pohikaamera": {"position": [0, 0.7, 0]}}}
  }})";

class WalkTest : public ::testing::Test {
  protected:
    WalkTest() {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "rooms.json") << kRooms;
        game_ = std::make_unique<Game>(folder_, eh::Store::inMemory(),
                                       std::make_unique<eh::RecordingWebOpener>(), errors_);
        game_->engine().load("rooms");
        driver_ = std::make_unique<eh::FrameDriver>(game_->engine(), 1.0 / 60.0);
    }
    ~WalkTest() override { std::filesystem::remove_all(folder_); }

    int run(const std::string& script) {
        std::istringstream in(script);
        out_.str("");
        return ScenarioRunner(*game_, *driver_, out_).run(in, "walk.scn");
    }

    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("eh-walk-" + std::to_string(::getpid()));
    std::ostringstream errors_, out_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<eh::FrameDriver> driver_;
};

TEST_F(WalkTest, WalksThroughTheDoorwayToAPointAndToAnObject) {
    EXPECT_EQ(run("frames 10\n"
                  "walk pohimangija 8 0 2\n"
                  "expect pohimangija.position.x == 8.0 ~ 0.3\n"
                  "expect pohimangija.position.z == 2.0 ~ 0.3\n"
                  "walk pohimangija at target\n"
                  "expect pohimangija.position.z == 8.0 ~ 0.3\n"),
              0)
        << out_.str();
}

TEST_F(WalkTest, APointOffTheWalkMeshIsAClearError) {
    EXPECT_EQ(run("walk pohimangija 30 0 30\n"), 1);
    EXPECT_NE(out_.str().find("walk.scn:1: "), std::string::npos) << out_.str();
    EXPECT_EQ(run("walk pohimangija at nobody\n"), 1);
    EXPECT_EQ(out_.str(), "walk.scn:1: no object \"nobody\" in scene rooms\n");
}

TEST_F(WalkTest, LookSetsYawAndPitch) {
    EXPECT_EQ(run("frames 2\nlook 90 -20\nexpect pohimangija.yaw == 90.0\nlook -90 10\n"
                  "expect pohimangija.yaw == -90.0\n"),
              0)
        << out_.str();
    EXPECT_NEAR(game_->engine().scene().findByName("pohikaamera")->localEulerAngles().x, 10.0f, 0.01f);
}

TEST_F(WalkTest, PlaceInAVolumeFindsFreeFloorInsideIt) {
    EXPECT_EQ(run("place pohimangija in around_post\nframes 5\n"
                  "expect pohimangija.position.y == 0.97 ~ 0.05\n"),
              0)
        << out_.str();
    eh::Vec3 p = game_->engine().scene().findByName("pohimangija")->position();
    // Beside the post, never in it.
    EXPECT_GT(std::max(std::abs(p.x - 2.5f), std::abs(p.z - 2.5f)), 0.5f);
    EXPECT_LT(std::max(std::abs(p.x - 2.5f), std::abs(p.z - 2.5f)), 0.71f);
    EXPECT_EQ(run("place pohimangija in target\n"), 1);
    EXPECT_EQ(out_.str(), "walk.scn:1: \"target\" is not a trigger volume\n");
}

}  // namespace
