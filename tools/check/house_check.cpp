#include "tools/check/house_check.h"

#include <cmath>
#include <cstdio>

#include "enemy/seen_hiding.h"
#include "game/game.h"
#include "interaction/hiding_places.h"
#include "interaction/spawn_rows.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "tools/check/door_swings.h"
#include "tools/check/room_exits.h"
#include "tools/scenario/standing_spot.h"

namespace {

// The points the doctor walks between.
const char* const kWayPoints[] = {"kelder", "pogenemisuks", "arstikabinet", "Valisuks"};

// Starts with a space so that it can be appended straight to a name.
std::string at(eh::Vec3 p) {
    char buf[80];
    std::snprintf(buf, sizeof buf, " at (%.3f, %.3f, %.3f)", p.x, p.y, p.z);
    return buf;
}

float flat(eh::Vec3 a, eh::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class HouseCheck {
  public:
    explicit HouseCheck(eh::Engine& engine) : engine_(engine), physics_(engine.physics()) {}

    std::vector<std::string> run() {
        eh::SceneObject* player = engine_.scene().findByName("pohimangija");
        if (!player) return {"mainscene: no player \"pohimangija\""};
        player_ = player;
        capsule_ = capsuleOf(*player);
        start_ = player->position() - eh::Vec3{0.0f, capsule_.height / 2, 0.0f};
        items("pickaxe row", kKirkaRows);
        items("note row", kSalakoodRows);
        items("voti1 row", kVoti1Rows);
        for (const HidingPlace& place : kHidingPlaces) hidingPlace(place);
        for (std::size_t i = 0; i < kWaitingSpots.size(); ++i)
            if (!engine_.navigation().nearestPoint(kWaitingSpots[i], 0.5f))
                problems_.push_back("doctor's waiting spot at table " + std::to_string(i + 1) +
                                    at(kWaitingSpots[i]) + " is not on the walk mesh");
        wayPoints();
        return problems_;
    }

  private:
    template <std::size_t N>
    void items(const std::string& what, const std::array<eh::Vec3, N>& rows) {
        for (std::size_t i = 0; i < N; ++i) {
            eh::Vec3 p = rows[i];
            std::string name = what + " " + std::to_string(i + 1) + at(p);
            auto below = physics_.raycast(p + eh::Vec3{0.0f, 0.01f, 0.0f}, p - eh::Vec3{0.0f, 0.16f, 0.0f});
            if (!below || below->point.y > p.y)
                problems_.push_back(name + " does not rest within 0.15 above a surface");
            if (!physics_.overlapCapsule(p + eh::Vec3{0.0f, 0.03f, 0.0f}, 0.02f, 0.06f).empty())
                problems_.push_back(name + " is inside something solid");
            if (!withinArmsReach(p))
                problems_.push_back(name + ": the player can't walk to within arm's reach");
        }
    }

    // Some walkable spot within 1 unit of the item, on its floor or the floor below its piece of furniture,
    // can be walked to from the player's start.
    bool withinArmsReach(eh::Vec3 item) {
        // The small drop finds the floor under an item lying on it, the large one the floor under
        // furniture. For an item at y 0.9 over a floor at 0 the probes are at 0.8 and -0.05, and
        // only the second is near the floor.
        for (float drop : {0.1f, 0.95f})
            for (float radius : {0.0f, 0.4f, 0.7f, 0.95f})
                for (int i = 0; i < 16; ++i) {
                    float a = static_cast<float>(i) * 3.14159265f / 8.0f;
                    eh::Vec3 probe = item + eh::Vec3{radius * std::sin(a), -drop, radius * std::cos(a)};
                    auto spot = engine_.navigation().nearestPoint(probe, 0.3f);
                    // The spot found may lie off the probe, so its distance is measured again from
                    // the item itself.
                    if (!spot || flat(*spot, item) > 1.0f || item.y - spot->y > 1.2f) continue;
                    if (engine_.navigation().findPath(start_, *spot)) return true;
                }
        return false;
    }

    void hidingPlace(const HidingPlace& place) {
        eh::SceneObject* volume = engine_.scene().findByName(place.volume);
        std::string name = std::string("hiding place \"") + place.volume + "\"";
        if (!volume || !volume->get<eh::Collider>()) {
            problems_.push_back(name + ": no trigger volume of that name");
            return;
        }
        bool holds = false;
        for (eh::Collider* c : physics_.overlapCapsule(place.held, capsule_.radius, capsule_.height, true))
            holds = holds || &c->object() == volume;
        if (!holds) problems_.push_back(name + ": its volume does not hold the player held" + at(place.held));
        auto spot = standingAt(physics_, place.exit + eh::Vec3{0.0f, 0.15f, 0.0f}, capsule_, player_);
        if (!spot || std::abs(spot->y - place.exit.y) > 0.15f)
            problems_.push_back(name + ": the exit point" + at(place.exit) + " is not free standing floor");
        reach(name + " exit point" + at(place.exit), place.exit - eh::Vec3{0.0f, capsule_.height / 2, 0.0f},
              0.3f);
    }

    // The player can walk from the start to within `reach` of the point.
    void reach(const std::string& name, eh::Vec3 p, float within) {
        // A path can end short of its target, so its last point is compared too. Only the floor
        // distance counts, which lets a target above the floor pass.
        auto path = engine_.navigation().findPath(start_, p);
        if (!path)
            problems_.push_back(name + ": no walk-mesh path from the player's start");
        else if (flat(path->back(), p) > within)
            problems_.push_back(name + ": the nearest the player can walk is" + at(path->back()));
    }

    void wayPoints() {
        eh::NavAgent* agent = nullptr;
        for (auto& o : engine_.scene().objects())
            if (auto* a = o->get<eh::NavAgent>()) agent = a;
        if (!agent) {
            problems_.push_back("mainscene: no navigation agent for the doctor");
            return;
        }
        eh::SceneObject& doctor = agent->object();
        for (const char* name : kWayPoints) {
            eh::SceneObject* point = engine_.scene().findByName(name);
            if (!point) {
                problems_.push_back(std::string("way point \"") + name + "\" is missing");
                continue;
            }
            eh::Vec3 target = point->position();
            reach(std::string("way point \"") + name + "\"" + at(target), target, 0.5f);
            // The doctor walks there from wherever the last walk ended, as in the game.
            agent->setDestination(target);
            // Simulated seconds, not real ones. The limit of 90 ends the loop when the agent is
            // stuck. Arrival is measured with height here, unlike in reach().
            double walked = 0.0;
            while (glm::distance(doctor.position(), target) >= 0.5f && walked < 90.0) {
                engine_.navigation().advance(1.0f / 60.0f);
                walked += 1.0 / 60.0;
            }
            if (glm::distance(doctor.position(), target) >= 0.5f)
                problems_.push_back(std::string("way point \"") + name + "\"" + at(target) +
                                    ": the doctor's agent gets no nearer than" + at(doctor.position()));
        }
    }

    eh::Engine& engine_;
    eh::PhysicsWorld& physics_;
    // Null until run() has found the player; the tests use it, the capsule and the start without
    // asking again.
    eh::SceneObject* player_ = nullptr;
    Capsule capsule_;
    eh::Vec3 start_{0.0f};
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> checkHouse(Game& game) {
    game.engine().load("mainscene");
    std::vector<std::string> problems = HouseCheck(game.engine()).run();
    for (auto& p : checkRoomExits(game.engine())) problems.push_back(p);
    // Room exits leave the player past the held-back start and the doctor away.
    for (auto& p : checkDoorSwings(game.engine())) problems.push_back(p);
    return problems;
}
