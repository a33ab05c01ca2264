// A real window under a real (or virtual) display with the game in it, for tests that read pictures back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/game.h"
#include "platform/app/window.h"
#include "platform/core/scene.h"
#include "platform/physics/first_person_controller.h"

class WindowFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 640, kHeight = 360;
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        gameRegistry().resetClassVariables();
        try {
            window_ = std::make_unique<eh::Window>(std::string(kWindowTitle), kWidth, kHeight);
        } catch (const eh::WindowError& e) {
            GTEST_SKIP() << "no window: " << e.what();
        }
        auto web = std::make_unique<eh::RecordingWebOpener>();
        web_ = web.get();
        game_ = std::make_unique<Game>(EH_SOURCE_SCENES, eh::Store::inMemory(), std::move(web), errors_);
    }

    eh::Engine& engine() { return game_->engine(); }
    eh::SceneObject& object(const std::string& name) {
        eh::SceneObject* o = engine().scene().findByName(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // A key pressed and let go, as the player's would be.
    void key(SDL_Keycode k) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = SDL_GetWindowID(window_->sdlWindow());
            e.key.keysym.sym = k;
            SDL_PushEvent(&e);
        }
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) window_->step(engine(), kDt);
    }
    // The house after its 10 s hold.
    void enterHouse() {
        engine().load("mainscene");
        double loaded = engine().time();
        while (engine().time() < loaded + 10.5) engine().frame(kDt);
    }
    // The player standing at `at`, turned to `yaw` and tilted down `pitch`.
    void stand(eh::Vec3 at, float yaw, float pitch) {
        eh::SceneObject& player = object("pohimangija");
        player.setPosition(at);
        player.setRotation(eh::angleAxis(yaw, eh::kUp));
        player.get<eh::FirstPersonController>()->camera->setLocalEulerAngles({pitch, 0.0f, 0.0f});
        // The window heard none of the frames stepped without it, and shows no captions of them.
        engine().audio().takeStartedClips();
        steps(2);
    }
    void standInHouse(eh::Vec3 at, float yaw, float pitch) {
        enterHouse();
        stand(at, yaw, pitch);
    }

    std::ostringstream errors_;
    std::unique_ptr<eh::Window> window_;
    std::unique_ptr<Game> game_;
    eh::RecordingWebOpener* web_ = nullptr;
};
