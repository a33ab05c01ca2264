// A tiny world for engine tests: scenes written inline as JSON, and probe scripts that log what happens.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/sounds.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/core/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_driver.h"
#include "platform/engine/platform_components.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"

// Every probe writes "frame:who:what" here.
inline std::vector<std::string> probe_log;

class Probe : public eh::Behaviour {
  public:
    std::string tag;
    eh::Ref<eh::SceneObject> other;
    int value = 0;

    void note(const std::string& what) {
        probe_log.push_back(std::to_string(engine().frameCount()) + ":" + tag + ":" + what);
    }
    void onLoad() override { note("load"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void pressed() { note("press"); }
    using eh::Behaviour::start;
    using eh::Behaviour::stop;
};

// Uses `other` in every frame: with it unset, each frame's step stops there.
class NeedsOther : public Probe {
  public:
    // With the reference unset, the log holds "before" without "after" for that frame.
    void onFrame() override {
        note("before");
        other->name();
        note("after");
    }
};

class ProbeWorld : public ::testing::Test {
  protected:
    ProbeWorld() {
        probe_log.clear();
        eh::registerPlatformComponents(registry_, eh::gameSounds());
        registry_.add<Probe>("Probe")
            .field("tag", &Probe::tag)
            .ref("other", &Probe::other)
            .state("value", &Probe::value);
        registry_.add<NeedsOther>("NeedsOther")
            .field("tag", &NeedsOther::tag)
            .ref("other", &NeedsOther::other);
    }
    ~ProbeWorld() override { std::filesystem::remove_all(folder_); }

    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // load reads it.
    void write(const std::string& file, const std::string& json) { std::ofstream(folder_ / file) << json; }
    // Writes the scene and starts an engine in it.
    eh::Engine& start(const std::string& json, const std::string& name = "world") {
        write(name + ".json", json);
        // A second start builds its engine on the same store, then destroys the previous engine,
        // so references into the old world must not be kept.
        engine_ = std::make_unique<eh::Engine>(loader_, *store_, web_, eh::gameSounds(), errors_);
        engine_->load(name);
        return *engine_;
    }
    eh::Engine& engine() { return *engine_; }
    eh::SceneObject& object(const std::string& name) { return *engine_->scene().findByName(name); }
    template <class T>
    T& component(const std::string& name) {
        return *object(name).get<T>();
    }
    void frames(int n, double dt = 1.0 / 60.0) { eh::FrameDriver(*engine_, dt).frames(n); }
    // The prefix should include the colon: "1:" picks frame 1, while "1" would also pick frames 10
    // to 19.
    std::vector<std::string> logOf(const std::string& frame_prefix) const {
        std::vector<std::string> out;
        for (auto& line : probe_log)
            if (line.rfind(frame_prefix, 0) == 0) out.push_back(line);
        return out;
    }

    static std::filesystem::path freshFolder() {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');  // parameterised tests are named "Name/0"
        auto folder =
            std::filesystem::temp_directory_path() / ("eh-probe-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::create_directories(folder / "prefabs");
        return folder;
    }

    eh::Registry registry_;
    // Stands before the loader, whose initialiser uses it; members are built in the order they are
    // declared.
    std::filesystem::path folder_ = freshFolder();
    eh::SceneLoader loader_{registry_, folder_};
    std::unique_ptr<eh::Store> store_ = eh::Store::inMemory();
    eh::RecordingWebOpener web_;
    std::ostringstream errors_;
    // Declared last, so it is destroyed first, while the loader, store and error stream it was
    // given still exist.
    std::unique_ptr<eh::Engine> engine_;
};
