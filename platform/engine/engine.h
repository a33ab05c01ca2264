// The engine of one running game: the loaded scene, its behaviours and sequences, and the services that
// scripts use. `frame()` in frame_loop.cpp is the whole frame, written out in order.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/behaviour.h"
#include "platform/core/local_time.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scheduler.h"
#include "platform/core/web_address.h"
#include "platform/nav/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/numeric_keyboard.h"

namespace eh {

class Animator;
class Button;
class FirstPersonController;
class Registry;
class SceneLoader;
class Store;
struct ClipSet;

// The longest frame the game steps at once; a longer hitch is played as this much.
inline constexpr double kMaxFrameTime = 1.0 / 3.0;

class Engine : private SceneListener {
  public:
    // `clips` are the game's sounds; they must outlive the engine.
    Engine(SceneLoader& loader, Store& store, WebOpener& web, const ClipSet& clips, std::ostream& errors);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Replaces the scene at once; only between frames.
    void load(std::string_view name);
    // The switch happens after the current frame.
    void requestLoad(std::string_view name) { pending_load_ = name; }
    void frame(double dt);

    Scene& scene() const { return *scene_; }
    // Game seconds at the start of this frame; 0 in the first frame.
    double time() const { return time_; }
    float deltaTime() const { return static_cast<float>(dt_); }
    std::uint64_t frameCount() const { return frame_count_; }

    Random& random() { return random_; }
    Store& store() { return store_; }
    WebOpener& web() { return web_; }
    LocalTime& localTime() { return local_time_; }
    NumericKeyboard& keyboard() { return keyboard_; }
    Audio& audio() { return audio_; }
    PhysicsWorld& physics() { return physics_; }
    Navigation& navigation() { return navigation_; }
    Scheduler& scheduler() { return scheduler_; }
    const SceneLoader& loader() const { return loader_; }

    // A touch on the button; it reaches the handlers at the start of the next frame if the button still
    // shows.
    void press(Button& button);
    void onSceneLoaded(std::function<void(const Scene&, double time)> hook) {
        scene_loaded_ = std::move(hook);
    }

    // Runs one notification, press or step of `who`; an error skips the rest of it and is reported once.
    template <class F>
    void guarded(Behaviour& who, F&& step) {
        try {
            step();
        } catch (...) {
            report(who, std::current_exception());
        }
    }

  private:
    void activityChanged(SceneObject& object, bool active) override;
    void componentAdded(Component& component) override;
    void report(Behaviour& who, std::exception_ptr error);
    void loadBehaviours(SceneObject& root);
    void deliverPresses();
    void deliverPhysicsEvents();
    void deliver(SceneObject& object, const PhysicsEvent& event);
    void runBehaviours();

    SceneLoader& loader_;
    Store& store_;
    WebOpener& web_;
    std::ostream& errors_;
    Random random_;
    LocalTime local_time_;
    NumericKeyboard keyboard_;
    Audio audio_;
    Scheduler scheduler_;
    PhysicsWorld physics_;
    Navigation navigation_;

    std::unique_ptr<Scene> scene_;
    std::vector<Behaviour*> behaviours_;
    std::vector<FirstPersonController*> controllers_;
    std::vector<Animator*> animators_;
    std::vector<Button*> presses_;
    std::string pending_load_;
    std::function<void(const Scene&, double)> scene_loaded_;
    std::set<std::string> reported_;

    double time_ = 0.0;
    double dt_ = 0.0;
    // Game time the navigation agents have yet to walk, in whole physics steps.
    double unwalked_ = 0.0;
    std::uint64_t frame_count_ = 0;
};

}  // namespace eh
