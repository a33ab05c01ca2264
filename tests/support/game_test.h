// One fixture for tests of the real game: it loads the real scenes headless and steps frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "game/game.h"
#include "platform/engine/frame_driver.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

class GameTest : public ::testing::Test {
  protected:
    static constexpr double kDt = 1.0 / 60.0;

    GameTest() { gameRegistry().resetClassVariables(); }

    // Starts the game in a scene, with a store of its own (in memory unless one is given).
    void start(const std::string& scene, std::unique_ptr<eh::Store> store = eh::Store::inMemory()) {
        auto web = std::make_unique<eh::RecordingWebOpener>();
        web_ = web.get();
        game_ = std::make_unique<Game>(EH_SOURCE_SCENES, std::move(store), std::move(web), errors_);
        driver_ = std::make_unique<eh::FrameDriver>(game_->engine(), kDt);
        engine().load(scene);
    }
    eh::Engine& engine() { return game_->engine(); }
    eh::FrameDriver& driver() { return *driver_; }
    std::string scene() { return engine().scene().name(); }
    eh::SceneObject& object(const std::string& name) {
        eh::SceneObject* o = engine().scene().findByName(name);
        if (!o) throw std::runtime_error("no object " + name + " in " + scene());
        return *o;
    }
    void frames(int n) { driver().frames(n); }
    // Steps until the clock has moved on by `seconds`.
    void wait(double seconds) { driver().waitSeconds(seconds); }
    // A touch on the button, and the frame that delivers it.
    void press(const std::string& name) {
        engine().press(*object(name).get<eh::Button>());
        frames(1);
    }
    std::string caption(const std::string& name) { return object(name).get<eh::Button>()->label().text(); }
    std::string text(const std::string& name) { return object(name).get<eh::TextLabel>()->text(); }

    std::ostringstream errors_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<eh::FrameDriver> driver_;
    eh::RecordingWebOpener* web_ = nullptr;
};
