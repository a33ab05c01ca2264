#include "tools/scenario/walker.h"

#include "platform/engine/engine.h"
#include "platform/engine/frame_driver.h"
#include "platform/physics/first_person_controller.h"
#include "tools/scenario/path_follower.h"
#include "tools/scenario/standing_spot.h"

eh::Outcome walkTo(eh::FrameDriver& driver, eh::FirstPersonController& walker, eh::Vec3 target,
                   double time_limit) {
    eh::Engine& engine = driver.engine();
    eh::SceneObject& player = walker.object();
    Capsule capsule = capsuleOf(player);
    auto feet = [&] { return player.position() - eh::Vec3{0.0f, capsule.height / 2, 0.0f}; };
    std::optional<PathFollower> planned;
    if (eh::Outcome found = PathFollower::plan(engine.navigation(), feet(), target, planned); !found)
        return found;
    PathFollower& follower = *planned;

    // A catch or an ending may load another scene under the walk, and the walker with the old one.
    const eh::Scene* scene = &engine.scene();
    double until = engine.time() + time_limit;
    while (auto input = follower.steer(feet(), eh::yawOf(player.rotation()))) {
        if (engine.time() > until) {
            walker.setMove({0.0f, 0.0f});
            return eh::Outcome::failed("the walk to " + pointText(target) + " took more than " +
                                       std::to_string(int(time_limit)) + " s; stuck at " + pointText(feet()));
        }
        walker.look(input->turn, 0.0f);
        walker.setMove({0.0f, input->push});
        driver.frame();
        if (&engine.scene() != scene)
            return eh::Outcome::failed("the walk to " + pointText(target) + " ended when scene " +
                                       engine.scene().name() + " loaded");
    }
    walker.setMove({0.0f, 0.0f});
    driver.frame();
    return eh::Outcome::ok();
}
