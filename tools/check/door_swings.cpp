#include "tools/check/door_swings.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "interaction/codes.h"
#include "interaction/puutetundlikkus.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "tools/check/floor_point.h"
#include "tools/scenario/standing_spot.h"

namespace {

using eh::Vec3;
using P = puutetundlikkus;

struct Leaf {
    const char* volume;  // the prompt's volume, which names the door or cabinet in problems
    const char* leaf;
    float misasi;
    bool door;  // a door shuts again; a cabinet stays open
    // Another volume its user stands in and must stay in: the hiding place in cabinet 1.
    const char* also;
};
constexpr Leaf kLeaves[] = {
    {"arstiuks", "uks1", kActDoor1, true, nullptr},
    {"arstiuks2", "uks2", kActDoor2, true, nullptr},
    {"arstiuks3", "uks3", kActDoor3, true, nullptr},
    {"arstiuks4", "uks4", kActDoor4, true, nullptr},
    {"arstiuks5", "uks5", kActDoor5, true, nullptr},
    {"arstikapp", "arstikapiuks", kActCabinet1, false, "peitukappi"},
};

constexpr double kDt = 1.0 / 60.0;
// Longer than the longest turn (door 5's 2 s).
constexpr double kTurn = 2.5;
// The users' spots, on a grid through the volume.
constexpr float kUserStep = 0.2f;
// How far from the hiding place's front the walkers start, and how long a walk may take.
constexpr float kDepths[] = {0.9f, 1.6f, 2.3f};
constexpr double kWalkTime = 5.0;
// The middle walks: starts on a grid in front of the doorway on either side, out to kReach from its middle,
// and how far past the wall counts as through.
constexpr float kGridStep = 0.5f;
constexpr float kReach = 2.3f;
constexpr float kThrough = 0.6f;
// Where a door's user walks away to, out in front of its doorway's middle, and how near counts.
constexpr float kAway = 1.6f;
constexpr float kAwayReach = 0.4f;
// Tan of the widest angle off straight across a start may lie at: flatter walks meet the jambs side-on.
constexpr float kWidest = 1.732f;

class DoorSwings {
  public:
    explicit DoorSwings(eh::Engine& engine) : engine_(engine), physics_(engine.physics()) {}

    std::vector<std::string> run() {
        eh::Scene& scene = engine_.scene();
        player_ = scene.findByName("pohimangija");
        controller_ = player_ ? player_->get<P>() : nullptr;
        walker_ = player_ ? player_->get<eh::FirstPersonController>() : nullptr;
        if (!controller_ || !walker_) return {"no player \"pohimangija\" with its controller"};
        capsule_ = capsuleOf(*player_);
        for (const Leaf& leaf : kLeaves) {
            eh::SceneObject* object = scene.findByName(leaf.leaf);
            if (!object || !volumeOf(leaf.volume)) {
                problems_.push_back(std::string("\"") + leaf.volume + "\": no leaf \"" + leaf.leaf +
                                    "\" or no volume");
                return problems_;
            }
            shut_.push_back({object, object->position(), object->rotation()});
        }
        bool unlocked = std::exchange(P::voti1ukslahti, true);
        for (const Leaf& leaf : kLeaves) users(leaf);
        P::voti1ukslahti = unlocked;
        shutAll();
        return problems_;
    }

  private:
    struct Pose {
        eh::SceneObject* leaf;
        Vec3 position;
        eh::Quat rotation;
    };

    const eh::Collider* volumeOf(const char* name) {
        eh::SceneObject* object = name ? engine_.scene().findByName(name) : nullptr;
        const eh::Collider* volume = object ? object->get<eh::Collider>() : nullptr;
        return volume && volume->isTrigger() ? volume : nullptr;
    }

    void frames(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kDt) engine_.frame(kDt);
    }

    // Every leaf back in its shut pose, every door and cabinet shut and still.
    void shutAll() {
        for (const Pose& pose : shut_) {
            pose.leaf->setPosition(pose.position);
            pose.leaf->setRotation(pose.rotation);
        }
        for (bool* kinni : {&P::uks1kinni, &P::uks2kinni, &P::uks3kinni, &P::uks4kinni, &P::uks5kinni})
            *kinni = true;
        for (float* lahti : {&P::uks1lahti, &P::uks2lahti, &P::uks3lahti, &P::uks4lahti, &P::uks5lahti})
            *lahti = kStill;
        controller_->arstikappkinni = controller_->arstikapp2kinni = true;
        controller_->arstikapplahti = controller_->arstikapp2lahti = kStill;
    }

    void place(Vec3 centre, float yaw = 0.0f) {
        walker_->setMove({0.0f, 0.0f});
        player_->setPosition(centre);
        player_->setRotation(eh::angleAxis(yaw, eh::kUp));
        if (auto* body = player_->get<eh::Rigidbody>()) body->setVelocity({0.0f, 0.0f, 0.0f});
    }

    bool inside(const eh::Collider* volume) {
        if (!volume) return true;
        for (eh::Collider* c :
             physics_.overlapCapsule(player_->position(), capsule_.radius, capsule_.height, true))
            if (c == volume) return true;
        return false;
    }

    bool offered(const Leaf& leaf) {
        return controller_->koikasjad->object().activeInHierarchy() && controller_->misasi == leaf.misasi;
    }

    // Stands the player at `centre` and presses the prompt's button there, if it offers the leaf.
    bool pressFrom(const Leaf& leaf, Vec3 centre) {
        place(centre);
        controller_->koikasjad->object().setActive(false);
        frames(2 * kDt);
        if (!offered(leaf)) return false;
        engine_.press(*controller_->koikasjad);
        frames(kTurn);
        return true;
    }

    // Users on a grid through the volume open the leaf (and shut a door again) and stay in its volumes.
    void users(const Leaf& leaf) {
        const eh::Collider* volume = volumeOf(leaf.volume);
        const eh::Collider* also = volumeOf(leaf.also);
        VolumeBox box = boxOf(*volume);
        std::vector<Vec3> openers;
        for (float u = -box.half.x; u <= box.half.x + 1e-4f; u += kUserStep)
            for (float w = -box.half.z; w <= box.half.z + 1e-4f; w += kUserStep) {
                Vec3 point = box.middle + box.rotation * Vec3{u, 0.0f, w};
                auto spot = standingAt(physics_, point, capsule_, player_, box.half.y * 2.0f);
                if (!spot || std::abs(spot->y - capsule_.height / 2 - (box.middle.y - box.half.y)) > 0.4f)
                    continue;
                shutAll();
                place(*spot);
                frames(2 * kDt);
                if (!inside(volume) || !inside(also) || !pressFrom(leaf, *spot)) continue;
                openers.push_back(*spot);
                bool kept = inside(volume) && inside(also);
                if (kept && leaf.door) {
                    frames(kDt);
                    if (offered(leaf)) {
                        Vec3 before = player_->position();
                        engine_.press(*controller_->koikasjad);
                        frames(kTurn);
                        kept = inside(volume);
                        if (!kept) pushed(leaf, *spot, "shuts", before);
                        continue;
                    }
                }
                if (!kept) pushed(leaf, *spot, "opens", *spot);
            }
        if (openers.empty()) {
            problems_.push_back(std::string("\"") + leaf.volume + "\": no spot in its volume offers it");
            return;
        }
        if (leaf.also) hideWalks(leaf, openers.front(), also);
        if (leaf.door) middleWalks(leaf, openers);
        shutAll();
    }

    void pushed(const Leaf& leaf, Vec3 spot, const char* turn, Vec3 from) {
        problems_.push_back(std::string("\"") + leaf.volume + "\": a player standing at " +
                            plan::floorPoint(spot) + " is pushed out of its volume" + (leaf.also ? "s" : "") +
                            ", from " + plan::floorPoint(from) + " to " +
                            plan::floorPoint(player_->position()) + ", as the leaf " + turn);
    }

    const Pose& shutPose(const Leaf& leaf) {
        for (const Pose& pose : shut_)
            if (pose.leaf->name() == leaf.leaf) return pose;
        return shut_.front();
    }

    // Whether the straight way from `from` to `to`, at knee height, meets nothing solid but the leaf.
    bool clearBut(Vec3 from, Vec3 to, const eh::SceneObject& leaf) {
        Vec3 knee{0.0f, 0.5f, 0.0f};
        auto hit = physics_.raycast(from + knee, to + knee);
        return !hit || hit->collider->object().parent() == &leaf;
    }

    // Holds the stick towards `target` from `start` until `arrived` or the time is up.
    template <class Arrived>
    bool walk(Vec3 start, Vec3 target, Arrived arrived) {
        Vec3 heading = target - start;
        place(start, glm::degrees(std::atan2(heading.x, heading.z)));
        frames(2 * kDt);
        walker_->setMove({0.0f, 1.0f});
        bool done = false;
        for (double t = 0.0; t < kWalkTime && !done; t += kDt) {
            engine_.frame(kDt);
            done = arrived();
        }
        walker_->setMove({0.0f, 0.0f});
        return done;
    }

    // The cabinet open, walkers from the room in front of it, in view of its hiding place's front, hold the
    // stick towards the hiding place and are offered "Hide". Its front faces the cabinet's own volume.
    void hideWalks(const Leaf& leaf, Vec3 opener, const eh::Collider* zone) {
        VolumeBox box = boxOf(*zone);
        Vec3 target{box.middle.x, box.middle.y - box.half.y, box.middle.z};
        Vec3 front = boxOf(*volumeOf(leaf.volume)).middle - box.middle;
        front.y = 0.0f;
        front = glm::normalize(front);
        Vec3 mouth = target + front * 0.5f;
        shutAll();
        if (!pressFrom(leaf, opener)) return;
        for (float r : kDepths)
            for (int i = 0; i < 16; ++i) {
                float a = static_cast<float>(i) * 3.14159265f / 8.0f;
                Vec3 out{std::sin(a), 0.0f, std::cos(a)};
                if (glm::dot(out, front) < 0.3f) continue;
                auto spot =
                    standingAt(physics_, mouth + out * r + Vec3{0.0f, 0.3f, 0.0f}, capsule_, player_, 0.8f);
                if (!spot) continue;
                Vec3 feet = *spot - Vec3{0.0f, capsule_.height / 2, 0.0f};
                if (std::abs(feet.y - target.y) > 0.3f || !clearBut(feet, mouth, *shutPose(leaf).leaf))
                    continue;
                bool hides = walk(*spot, target + Vec3{0.0f, capsule_.height / 2, 0.0f},
                                  [&] { return controller_->lahebpeitu->object().activeInHierarchy(); });
                if (!hides)
                    problems_.push_back(std::string("\"") + leaf.volume + "\" open: a player walking from " +
                                        plan::floorPoint(*spot) +
                                        " at its hiding place is never offered \"Hide\"; stopped at " +
                                        plan::floorPoint(player_->position()));
            }
    }

    // The doorway as the shut leaf stands in it: its middle on the floor, the way through and along it.
    struct Opening {
        Vec3 middle;
        Vec3 across;
        Vec3 along;
    };
    Opening openingOf(const Leaf& leaf) {
        const eh::SceneObject* panel = shutPose(leaf).leaf->child("panel");
        VolumeBox box = boxOf(*panel->get<eh::Collider>());
        Vec3 along = box.rotation * Vec3{1.0f, 0.0f, 0.0f};
        Vec3 across = box.rotation * Vec3{0.0f, 0.0f, 1.0f};
        Vec3 middle = box.middle - Vec3{0.0f, box.half.y, 0.0f};
        return {middle, across, along};
    }

    // Holds the stick at the doorway's middle from `start` (a capsule's centre); true once through.
    bool walkThrough(const Opening& o, Vec3 start) {
        Vec3 middle = o.middle + Vec3{0.0f, capsule_.height / 2, 0.0f};
        float side = glm::dot(start - middle, o.across) > 0.0f ? 1.0f : -1.0f;
        return walk(start, middle,
                    [&] { return glm::dot(player_->position() - middle, o.across) * side < -kThrough; });
    }

    // Holds the stick from `start` towards the middle of the room in front of the doorway on its side; true
    // once within reach of it.
    bool walkAway(const Opening& o, Vec3 start) {
        float side = glm::dot(start - o.middle, o.across) > 0.0f ? 1.0f : -1.0f;
        Vec3 room = o.middle + o.across * (side * kAway) + Vec3{0.0f, capsule_.height / 2, 0.0f};
        return walk(start, room, [&] { return glm::distance(player_->position(), room) < kAwayReach; });
    }

    // Each of its users opens the door and walks away from it into his room, wherever the swing left him; and
    // with the door open as the last of them left it, anyone holding the stick at its middle from a grid of
    // spots on either side gets through.
    void middleWalks(const Leaf& leaf, const std::vector<Vec3>& openers) {
        shutAll();
        Opening o = openingOf(leaf);
        for (Vec3 opener : openers) {
            shutAll();
            if (!pressFrom(leaf, opener)) continue;
            Vec3 left = player_->position();
            if (!walkAway(o, left))
                problems_.push_back(std::string("\"") + leaf.volume + "\": a player who opened it from " +
                                    plan::floorPoint(opener) + " and stood at " + plan::floorPoint(left) +
                                    " after the swing can't walk away from it; stopped at " +
                                    plan::floorPoint(player_->position()));
        }
        const eh::SceneObject& open = *shutPose(leaf).leaf;
        for (float side : {-1.0f, 1.0f})
            for (float v = kGridStep; v <= kReach + 1e-4f; v += kGridStep)
                for (float u = -kReach; u <= kReach + 1e-4f; u += kGridStep) {
                    if (std::hypot(u, v) > kReach + 1e-4f || std::abs(u) > v * kWidest) continue;
                    Vec3 point = o.middle + o.across * (side * v) + o.along * u;
                    auto spot = standingAt(physics_, point + Vec3{0.0f, 0.3f, 0.0f}, capsule_, player_, 0.8f);
                    if (!spot) continue;
                    Vec3 feet = *spot - Vec3{0.0f, capsule_.height / 2, 0.0f};
                    // Furniture in the way is the room's, not the door's; the open leaf in the way is what
                    // counts.
                    if (std::abs(feet.y - o.middle.y) > 0.3f || !clearBut(feet, o.middle, open)) continue;
                    if (!walkThrough(o, *spot))
                        problems_.push_back(std::string("\"") + leaf.volume +
                                            "\" open: a player walking from " + plan::floorPoint(*spot) +
                                            " at its doorway's middle is stuck at " +
                                            plan::floorPoint(player_->position()));
                }
    }

    eh::Engine& engine_;
    eh::PhysicsWorld& physics_;
    eh::SceneObject* player_ = nullptr;
    P* controller_ = nullptr;
    eh::FirstPersonController* walker_ = nullptr;
    Capsule capsule_;
    std::vector<Pose> shut_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> checkDoorSwings(eh::Engine& engine) {
    return DoorSwings(engine).run();
}
