#include "tools/check/room_exits.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "interaction/codes.h"
#include "interaction/puutetundlikkus.h"
#include "platform/engine/engine.h"
#include "platform/nav/navigation.h"
#include "platform/nav/walk_mesh_input.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "tools/check/floor_point.h"
#include "tools/scenario/standing_spot.h"

namespace {

using eh::Vec3;

// Each door's volume, its leaf and what its prompt sets `misasi` to.
struct Door {
    const char* volume;
    const char* leaf;
    float misasi;
};
constexpr Door kDoors[] = {{"arstiuks", "uks1", kActDoor1},
                           {"arstiuks2", "uks2", kActDoor2},
                           {"arstiuks3", "uks3", kActDoor3},
                           {"arstiuks4", "uks4", kActDoor4},
                           {"arstiuks5", "uks5", kActDoor5}};
// Shut too, though no prompt of a room opens it: the escape door is the end of the game, not a way out of a
// room.
constexpr const char* kEscapeLeaf = "pogenemisuks";
// Where a door's room on either side is looked for, in front of its middle; and the grid its prompt is tried
// on.
constexpr float kInFront = 0.6f;
constexpr float kProbeStep = 0.1f;
constexpr double kStartLimit = 20.0;

class RoomExits {
  public:
    explicit RoomExits(eh::Engine& engine) : engine_(engine) {}

    std::vector<std::string> run() {
        eh::Scene& scene = engine_.scene();
        player_ = scene.findByName("pohimangija");
        controller_ = player_ ? player_->get<puutetundlikkus>() : nullptr;
        if (!controller_) return {"no player \"pohimangija\" with its controller"};
        if (!bakeShut()) return problems_;
        if (!startPlayer()) return problems_;
        for (const Door& door : kDoors) sides(door);
        rooms();
        return problems_;
    }

  private:
    struct Side {
        const Door* door;
        int room;
        bool opens;  // the prompt offers the door from this side
    };

    // The walk mesh with every leaf standing shut in its doorway.
    bool bakeShut() {
        std::vector<const eh::SceneObject*> leaves;
        for (const Door& door : kDoors)
            if (auto* leaf = engine_.scene().findByName(door.leaf)) leaves.push_back(leaf);
        if (auto* leaf = engine_.scene().findByName(kEscapeLeaf)) leaves.push_back(leaf);
        const auto& settings = engine_.scene().walkMesh();
        eh::Outcome baked = settings ? shut_.bake(eh::walkMeshInput(engine_.scene(), leaves), *settings)
                                     : eh::Outcome::failed("the scene has no walk-mesh settings");
        if (!baked) {
            problems_.push_back("no walk mesh with the doors shut: " + baked.why());
            return false;
        }
        start_ = shut_.nearestPoint(player_->position(), 1.5f);
        if (!start_)
            problems_.push_back("the player's start at " + plan::floorPoint(player_->position()) +
                                " is off the walk mesh");
        return start_.has_value();
    }

    bool startPlayer() {
        if (auto* doctor = engine_.scene().findByName("doktor")) doctor->setActive(false);
        double until = engine_.time() + kStartLimit;
        while (!player_->activeInHierarchy() && engine_.time() < until) engine_.frame(1.0 / 60.0);
        if (!player_->activeInHierarchy()) {
            problems_.push_back("the player is still held back after " + std::to_string(int(kStartLimit)) +
                                " s");
            return false;
        }
        engine_.frame(1.0 / 60.0);
        return true;
    }

    int roomOf(Vec3 p) {
        for (std::size_t i = 0; i < seeds_.size(); ++i)
            if (shut_.findPath(seeds_[i], p)) return static_cast<int>(i);
        seeds_.push_back(p);
        return static_cast<int>(seeds_.size()) - 1;
    }

    // Whether the prompt, as the player stands with its feet at `feet` inside the door's volume, offers the
    // door.
    bool offers(const Door& door, const eh::Collider& volume, Vec3 feet) {
        player_->setPosition(feet + Vec3{0.0f, capsuleOf(*player_).height / 2, 0.0f});
        controller_->misasi = kActNone;
        controller_->koikasjad->object().setActive(false);
        controller_->onTriggerStay(const_cast<eh::Collider&>(volume));
        bool offered = controller_->koikasjad->object().activeSelf() && controller_->misasi == door.misasi;
        controller_->onTriggerExit(const_cast<eh::Collider&>(volume));
        return offered;
    }

    // The rooms on the door's two sides, and from which of them its prompt offers it.
    void sides(const Door& door) {
        eh::SceneObject* object = engine_.scene().findByName(door.volume);
        const eh::Collider* volume = object ? object->get<eh::Collider>() : nullptr;
        if (!volume) {
            problems_.push_back(std::string("door \"") + door.volume + "\" has no volume");
            return;
        }
        VolumeBox box = boxOf(*volume);
        bool x_longer = box.half.x > box.half.z;
        Vec3 across = box.rotation * (x_longer ? Vec3{1, 0, 0} : Vec3{0, 0, 1});
        Vec3 along = box.rotation * (x_longer ? Vec3{0, 0, 1} : Vec3{1, 0, 0});
        float deep = x_longer ? box.half.x : box.half.z, wide = x_longer ? box.half.z : box.half.x;
        Vec3 floor = box.middle - Vec3{0.0f, box.half.y, 0.0f};
        std::optional<Vec3> fronts[2];
        for (int k = 0; k < 2; ++k) {
            Vec3 front = floor + across * (k ? kInFront : -kInFront);
            fronts[k] = shut_.nearestPoint(front, 0.5f);
            if (!fronts[k])
                problems_.push_back(std::string("door \"") + door.volume + "\": no floor in front of it at " +
                                    plan::floorPoint(front));
        }
        if (!fronts[0] || !fronts[1]) return;
        // Door 5 locked offers nothing but "I need a key"; once unlocked it opens from either side.
        bool unlocked = std::exchange(puutetundlikkus::voti1ukslahti, true);
        for (int k = 0; k < 2; ++k) {
            Side side{&door, roomOf(*fronts[k]), false};
            for (float v = kProbeStep; v <= deep && !side.opens; v += kProbeStep)
                for (float u = -wide; u <= wide && !side.opens; u += kProbeStep) {
                    Vec3 p = floor + across * (k ? v : -v) + along * u;
                    auto q = shut_.nearestPoint(p, 0.2f);
                    if (q && std::hypot(q->x - p.x, q->z - p.z) < 0.05f && shut_.findPath(*fronts[k], *q))
                        side.opens = offers(door, *volume, *q);
                }
            sides_.push_back(side);
        }
        puutetundlikkus::voti1ukslahti = unlocked;
    }

    // Every room leads back to the player's start through doors that open from the side the player is on.
    void rooms() {
        int start = roomOf(*start_);
        std::vector<bool> back(seeds_.size(), false);
        back[static_cast<std::size_t>(start)] = true;
        // A room leads back when one of its doors opens from it into a room that does.
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t i = 0; i < sides_.size(); i += 2)
                for (auto [from, to] :
                     {std::pair{sides_[i], sides_[i + 1]}, std::pair{sides_[i + 1], sides_[i]}}) {
                    auto f = static_cast<std::size_t>(from.room), t = static_cast<std::size_t>(to.room);
                    if (from.opens && back[t] && !back[f]) grew = back[f] = true;
                }
        }
        for (std::size_t r = 0; r < seeds_.size(); ++r) {
            if (back[r]) continue;
            std::string shut, opening;
            for (const Side& side : sides_)
                if (static_cast<std::size_t>(side.room) == r)
                    (side.opens ? opening : shut) += std::string(" \"") + side.door->volume + "\"";
            problems_.push_back("the room at " + plan::floorPoint(seeds_[r]) + " shuts the player in: " +
                                (opening.empty() ? "no door offers to open from inside it;" + shut +
                                                       " only from the other side"
                                                 : "its doors" + opening + " lead no way back to the start"));
        }
    }

    eh::Engine& engine_;
    eh::Navigation shut_;
    eh::SceneObject* player_ = nullptr;
    puutetundlikkus* controller_ = nullptr;
    std::optional<Vec3> start_;
    std::vector<Vec3> seeds_;
    std::vector<Side> sides_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> checkRoomExits(eh::Engine& engine) {
    return RoomExits(engine).run();
}
