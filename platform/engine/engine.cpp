#include "platform/engine/engine.h"

#include <ostream>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/program_name.h"
#include "platform/core/ref.h"
#include "platform/core/scene_loader.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/walk_mesh_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"

namespace eh {
namespace {

// Visits an object's own behaviours before its children's, inactive ones included, so callers test
// activity themselves.
template <class F>
void forEachBehaviour(SceneObject& root, F&& f) {
    for (auto& c : root.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) f(*b);
    for (auto* child : root.children()) forEachBehaviour(*child, f);
}

}  // namespace

Engine::Engine(SceneLoader& loader, Store& store, WebOpener& web, const ClipSet& clips, std::ostream& errors)
    : loader_(loader),
      store_(store),
      web_(web),
      errors_(errors),
      audio_(clips, errors),
      scheduler_([this](Behaviour& owner, std::exception_ptr e) { report(owner, e); }) {}

Engine::~Engine() {
    // Emptied by hand, so that nothing here depends on the order in which the members are
    // destroyed.
    scheduler_.clear();
    physics_.clear();
    navigation_.clear();
}

void Engine::load(std::string_view name) {
    std::unique_ptr<Scene> next = loader_.load(name);
    // Sequences hold pointers into the old scene's behaviours: end them before it goes.
    scheduler_.clear();
    physics_.clear();
    navigation_.clear();
    unwalked_ = 0.0;
    audio_.clear();
    presses_.clear();
    behaviours_.clear();
    controllers_.clear();
    animators_.clear();
    keyboard_.close();
    scene_ = std::move(next);
    scene_->attachEngine(this);
    scene_->setListener(this);
    audio_.setScene(scene_.get());
    physics_.load(*scene_);
    if (const auto& walk_mesh = scene_->walkMesh()) {
        if (Outcome baked = navigation_.bake(walkMeshInput(*scene_), *walk_mesh); !baked)
            throw SceneError(loader_.fileOf(name), "/settings/walkMesh", "no walk mesh: " + baked.why());
    }
    for (auto& object : scene_->objects())
        for (auto& c : object->components()) {
            if (auto* agent = dynamic_cast<NavAgent*>(c.get())) navigation_.addAgent(*agent);
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours_.push_back(b);
            if (auto* f = dynamic_cast<FirstPersonController*>(c.get())) controllers_.push_back(f);
            if (auto* a = dynamic_cast<Animator*>(c.get())) animators_.push_back(a);
        }
    // A script's load step may hide objects whose scripts come later; those load at their first showing.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour& b = *behaviours_[i];
        if (!b.loaded_ && b.object().activeInHierarchy()) {
            b.loaded_ = true;
            guarded(b, [&] { b.onLoad(); });
        }
    }
    if (scene_loaded_) scene_loaded_(*scene_, time_);
}

void Engine::press(Button& button) {
    if (button.shown()) presses_.push_back(&button);
}

void Engine::deliverPresses() {
    // Taken out first, so presses made by a handler go into the emptied list and wait for the next
    // delivery.
    std::vector<Button*> presses = std::move(presses_);
    presses_.clear();
    for (Button* button : presses) {
        // Asked again, because a handler of an earlier press may have hidden this button.
        if (!button->shown()) continue;
        // A handler may register more handlers; this press reaches those registered before it.
        std::vector<Button::Handler> handlers = button->handlers();
        for (auto& h : handlers) guarded(*h.owner, h.call);
    }
}

void Engine::deliverPhysicsEvents() {
    for (const PhysicsEvent& event : physics_.events()) {
        SceneObject& own = event.self->object();
        deliver(own, event);
        // The body's object hears about its colliders too.
        if (Rigidbody* body = PhysicsWorld::bodyOf(*event.self); body && &body->object() != &own)
            deliver(body->object(), event);
    }
}

void Engine::deliver(SceneObject& object, const PhysicsEvent& event) {
    if (!object.activeInHierarchy()) return;
    for (auto& c : object.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // Reports wait for a script's start step, so it never hears of the world before it has set itself up.
        if (!b || !b->started_) continue;
        Collider& other = *event.other;
        guarded(*b, [&] {
            switch (event.kind) {
                case PhysicsEvent::Kind::Enter:
                    b->onTriggerEnter(other);
                    break;
                case PhysicsEvent::Kind::Stay:
                    b->onTriggerStay(other);
                    break;
                case PhysicsEvent::Kind::Exit:
                    b->onTriggerExit(other);
                    break;
                case PhysicsEvent::Kind::Contact: {
                    Collision collision{other, other.object()};
                    b->onContactBegin(collision);
                    break;
                }
            }
        });
    }
}

void Engine::runBehaviours() {
    // Fixed before any script runs: behaviours added during this run get their onStart in the next
    // one.
    std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour& b = *behaviours_[i];
        if (b.started_ || !b.object().activeInHierarchy()) continue;
        // Starts run in a pass of their own, so those due now are done before the first onFrame,
        // and a script started here also gets its onFrame in this run.
        b.started_ = true;
        guarded(b, [&] { b.onStart(); });
    }
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour& b = *behaviours_[i];
        // Activity is checked again, as any start or frame step before this one may have hidden
        // the object.
        if (b.started_ && b.object().activeInHierarchy()) guarded(b, [&] { b.onFrame(); });
    }
}

void Engine::activityChanged(SceneObject& object, bool active) {
    physics_.activityChanged(object, active);
    if (!active) audio_.stopHidden();
    forEachBehaviour(object, [&](Behaviour& b) {
        if (!active) {
            // Hiding ends the sequences for good; showing the object again does not bring them
            // back.
            scheduler_.stopAll(b);
        } else if (!b.loaded_ && b.object().activeInHierarchy()) {
            b.loaded_ = true;
            guarded(b, [&] { b.onLoad(); });
        }
    });
}

void Engine::componentAdded(Component& component) {
    if (auto* source = dynamic_cast<AudioSource*>(&component)) audio_.adopt(*source);
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    // Listed even while hidden, so runBehaviours finds it once it is shown; its onLoad then comes
    // from activityChanged.
    behaviours_.push_back(b);
    if (b->object().activeInHierarchy()) {
        b->loaded_ = true;
        guarded(*b, [&] { b->onLoad(); });
    }
}

void Engine::report(Behaviour& who, std::exception_ptr error) {
    std::string line;
    try {
        std::rethrow_exception(error);
    } catch (const MissingReference& e) {
        line = "missing reference " + e.field() + " on \"" + who.object().path() +
               "\": that step was skipped; set it in the scene file";
    } catch (const std::exception& e) {
        line =
            std::string("error on \"") + who.object().path() + "\": " + e.what() + "; that step was skipped";
    } catch (...) {
        line = "unknown error on \"" + who.object().path() + "\"; that step was skipped";
    }
    if (reported_.insert(line).second) errors_ << programName() << ": " << line << '\n';
}

Engine& Behaviour::engine() const {
    return *object().scene().engine();
}
float Behaviour::deltaTime() const {
    return engine().deltaTime();
}
SequenceHandle Behaviour::start(Sequence sequence) {
    return engine().scheduler().start(*this, std::move(sequence));
}
void Behaviour::stop(SequenceHandle handle) {
    engine().scheduler().stop(handle);
}
void Behaviour::loadScene(std::string_view name) {
    engine().requestLoad(name);
}
int Behaviour::randomRange(int lo, int hi) {
    return engine().random().range(lo, hi);
}

}  // namespace eh
