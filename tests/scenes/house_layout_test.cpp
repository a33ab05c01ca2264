// The house, checked from its colliders' boxes against the game's fixed points: spawn rows on surfaces,
// hiding places that hold the player, free exits, the doctor's places on free floor, doors that swing clear,
// and the walls that the three strict position tests of the prompts rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/camera.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/model.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label.h"
#include "tools/check/house_facts.h"
#include "tools/check/world_box.h"

namespace {

using eh::Vec3;

// One millimetre of slack: a surface may lie this far above a query point and still count as below
// it, and the same amount is passed with a minus sign to every solid's containment test.
constexpr float kEps = 1e-3f;
// The standing player as an upright cylinder. Half the height, 0.95, is also how far the player's
// origin must lie above the floor at the start.
constexpr float kPlayerRadius = 0.3f, kPlayerHeight = 1.9f;

// The text begins with a space so that it can be streamed straight after a name in a failure
// message.
std::string at(Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " at (%.3f, %.3f, %.3f)", p.x, p.y, p.z);
    return buf;
}

// The climb starts at the object itself, so a root counts as below itself. A null root matches
// nothing, which lets callers pass null when no object is to be left out.
bool below(const eh::SceneObject& o, const eh::SceneObject* root) {
    for (const eh::SceneObject* a = &o; a && root; a = a->parent())
        if (a == root) return true;
    return false;
}

// A still collider with its turned box and that box's upright bounds, worked out once. The bounds
// give quick rejection and the footprint for `blocking`; the box answers the exact point queries.
// The collider belongs to the scene, so an entry is valid only as long as the scene is loaded.
struct Solid {
    const eh::Collider* collider;
    plan::WorldBox box;
    Vec3 lo, hi;
};

// `solid` points into `solids_`, so that vector must not grow or be cleared while a result is in
// use.
struct Surface {
    float top;
    const Solid* solid;
};

class HouseLayout : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        loader_ = std::make_unique<eh::SceneLoader>(gameRegistry(), EH_SOURCE_SCENES);
        scene_ = loader_->load("mainscene");
        // What stands still and blocks: every solid collider that no body moves, door leaves as they stand
        // shut.
        for (auto& o : scene_->objects())
            for (auto& c : o->components())
                if (auto* collider = dynamic_cast<const eh::Collider*>(c.get());
                    collider && !collider->trigger && !plan::onBody(*collider)) {
                    plan::WorldBox box = plan::worldBox(*collider);
                    solids_.push_back({collider, box, box.min(), box.max()});
                }
    }
    static void TearDownTestSuite() {
        // The solids hold plain pointers to the scene's colliders, so they go before the scene
        // does, and the loader goes last.
        solids_.clear();
        scene_.reset();
        loader_.reset();
    }

    // Gives null for a name that is not found, which callers must rule out before using the
    // result, except when handing it to `trigger`.
    static const eh::SceneObject* object(const std::string& name) { return scene_->findByName(name); }

    // The highest solid top under p, no more than `reach` below it.
    static std::optional<Surface> surfaceBelow(Vec3 p, float reach) {
        std::optional<Surface> best;
        for (const Solid& s : solids_) {
            // The bounds are tested first because they rule out nearly everything cheaply; for a
            // turned box they are wider than the box, so `spanAt` still has to confirm that the
            // box really covers this x and z.
            if (p.x < s.lo.x || p.x > s.hi.x || p.z < s.lo.z || p.z > s.hi.z) continue;
            auto span = s.box.spanAt(p.x, p.z);
            // A solid whose top is above the point is passed over even when the point is inside
            // it, so finding a surface does not show that the point is free. With a reach of 0.15,
            // a top 0.1 below counts and one 0.2 below does not.
            if (!span || span->second > p.y + kEps || span->second < p.y - reach) continue;
            // The comparison is strict, so of two equal tops the one met first in `solids_` stays.
            // That decides which object's name `isFloor` sees.
            if (!best || span->second > best->top) best = Surface{span->second, &s};
        }
        return best;
    }

    // Returns the first match in scene order, not the nearest. `except` leaves out an object and
    // everything beneath it, so that a door leaf or a way point does not collide with itself.
    static const Solid* solidAt(Vec3 p, const eh::SceneObject* except = nullptr) {
        for (const Solid& s : solids_)
            if (s.box.contains(p, -kEps) && !below(s.collider->object(), except)) return &s;
        return nullptr;
    }

    // The first solid that an upright cylinder standing on `feet` touches, steps up to 5 cm left out.
    static const Solid* blocking(Vec3 feet, float radius, float height,
                                 const eh::SceneObject* except = nullptr) {
        for (const Solid& s : solids_) {
            if (s.hi.y <= feet.y + 0.05f || s.lo.y >= feet.y + height || below(s.collider->object(), except))
                continue;
            float dx = std::max({s.lo.x - feet.x, 0.0f, feet.x - s.hi.x});
            float dz = std::max({s.lo.z - feet.z, 0.0f, feet.z - s.hi.z});
            if (dx * dx + dz * dz < radius * radius) return &s;
        }
        return nullptr;
    }

    // Only the collider's own object name tells a floor from a table top or a shelf, so a floor
    // under another name would fail the tests that ask for one.
    static bool isFloor(const Solid& s) { return s.collider->object().name() == "ground"; }

    // A player can stand on a floor, free of everything, within arm's reach of p.
    static bool reachable(Vec3 p) {
        // Tries rings 5 cm apart, each in 36 directions 10 degrees apart, and stops at the first
        // spot that works. The smallest ring is already wider than the player's radius.
        for (float r = 0.35f; r <= 1.2f; r += 0.05f)
            for (int i = 0; i < 36; ++i) {
                float a = float(i) * 10.0f * 3.14159265f / 180.0f;
                // Lifted 5 cm because `surfaceBelow` looks only downwards; a floor level with p or
                // slightly above it is still found, and one up to 1.25 below p is within the reach
                // of 1.3.
                Vec3 spot{p.x + r * std::cos(a), p.y + 0.05f, p.z + r * std::sin(a)};
                auto floor = surfaceBelow(spot, 1.3f);
                // The highest surface must itself be floor, so a spot over a table is refused even
                // though there is floor underneath. The cylinder then stands on the floor's top,
                // not at the height of the spot.
                if (floor && isFloor(*floor->solid) &&
                    !blocking({spot.x, floor->top, spot.z}, kPlayerRadius, kPlayerHeight))
                    return true;
            }
        return false;
    }

    static const eh::Collider* trigger(const eh::SceneObject* o) {
        if (o)
            for (auto& c : o->components())
                if (auto* collider = dynamic_cast<const eh::Collider*>(c.get());
                    collider && collider->trigger)
                    return collider;
        return nullptr;
    }

    // Static because googletest builds a new fixture object for each test, while the scene has to
    // outlive them all.
    static inline std::unique_ptr<eh::SceneLoader> loader_;
    static inline std::unique_ptr<eh::Scene> scene_;
    static inline std::vector<Solid> solids_;
};

std::string path(const Solid* s) {
    return s ? s->collider->object().path() : std::string("nothing");
}

TEST_F(HouseLayout, SpawnRowsLieJustAboveASurfaceAndInsideNothing) {
    for (const plan::SpawnRow& row : plan::spawnRows()) {
        std::string name = std::string(row.item) + " row " + std::to_string(row.row) + at(row.at);
        auto surface = surfaceBelow(row.at, 0.15f + kEps);
        EXPECT_TRUE(surface) << name << " has no surface within 0.15 below it";
        // Needed besides the surface test, which skips solids reaching above the point: an item
        // sunk in a cupboard could still have a shelf below it.
        EXPECT_EQ(solidAt(row.at), nullptr) << name << " is inside " << path(solidAt(row.at));
        EXPECT_TRUE(reachable(row.at)) << name << ": no free floor for the player within reach";
    }
}

TEST_F(HouseLayout, HiddenPlayersAreHeldInsideThePlaceAndLeaveOntoFreeFloor) {
    for (const plan::HidingPoints& place : plan::hidingPlaces()) {
        std::string name = std::string("hiding place ") + place.volume;
        const eh::Collider* volume = trigger(object(place.volume));
        ASSERT_NE(volume, nullptr) << name << ": no trigger volume of that name";
        EXPECT_TRUE(plan::worldBox(*volume).contains(place.held))
            << name << ": held point" << at(place.held) << " is outside its volume";
        Vec3 e = place.exit;
        auto floor = surfaceBelow(e, 1.1f + kEps);
        ASSERT_TRUE(floor && e.y - floor->top >= 0.8f - kEps)
            << name << ": exit point" << at(e) << " is not 0.8 to 1.1 above a floor";
        EXPECT_EQ(solidAt(e), nullptr)
            << name << ": exit point" << at(e) << " is inside " << path(solidAt(e));
        const Solid* blocker = blocking({e.x, floor->top, e.z}, kPlayerRadius, kPlayerHeight);
        EXPECT_EQ(blocker, nullptr) << name << ": a player at the exit point" << at(e) << " stands in "
                                    << path(blocker);
        Vec3 ahead = e + eh::angleAxis(place.exit_yaw, eh::kUp) * eh::kForward * 0.6f;
        EXPECT_EQ(solidAt(ahead), nullptr)
            << name << ": the player leaves facing " << path(solidAt(ahead)) << at(ahead);
    }
}

TEST_F(HouseLayout, DoctorsPlacesAndWayPointsAreOnFreeFloor) {
    struct Spot {
        std::string name;
        Vec3 at;
        const eh::SceneObject* own;
    };
    std::vector<Spot> spots;
    for (const plan::Placement& p : plan::doctorPlacements())
        spots.push_back({std::string("doctor's place at ") + p.table, p.at, nullptr});
    for (const char* name : {"kelder", "pogenemisuks", "arstikabinet", "Valisuks", "navmeshagent1"}) {
        const eh::SceneObject* o = object(name);
        ASSERT_NE(o, nullptr) << "no way point " << name;
        spots.push_back({std::string("way point ") + name, o->position(), o});
    }
    for (const Spot& s : spots) {
        auto floor = surfaceBelow(s.at, 1.2f);
        ASSERT_TRUE(floor && isFloor(*floor->solid))
            << s.name << at(s.at) << " is not 0 to 1.2 above a floor";
        EXPECT_EQ(solidAt(s.at, s.own), nullptr)
            << s.name << at(s.at) << " is inside " << path(solidAt(s.at));
        const Solid* blocker = blocking({s.at.x, floor->top, s.at.z}, 0.3f, 1.8f, s.own);
        EXPECT_EQ(blocker, nullptr) << s.name << at(s.at) << ": the doctor there stands in " << path(blocker);
    }
}

enum class Kind {
    Object,
    Body,
    Box,
    Capsule,
    Mesh,
    Label,
    Button,
    Canvas,
    Sound,
    Agent,
    Animator,
    Camera,
    Volume
};

bool has(const eh::SceneObject& o, Kind kind) {
    switch (kind) {
        case Kind::Object:
            return true;
        case Kind::Body:
            return o.get<eh::Rigidbody>();
        case Kind::Box:
            return o.get<eh::BoxCollider>();
        case Kind::Capsule:
            return o.get<eh::CapsuleCollider>();
        case Kind::Mesh:
            return o.get<eh::MeshCollider>();
        case Kind::Label:
            return o.get<eh::TextLabel>();
        case Kind::Canvas:
            return o.get<eh::Canvas>();
        case Kind::Sound:
            return o.get<eh::AudioSource>();
        case Kind::Agent:
            return o.get<eh::NavAgent>();
        case Kind::Animator:
            return o.get<eh::Animator>();
        case Kind::Camera:
            return o.get<eh::Camera>();
        case Kind::Button:
            for (auto* child : o.children())
                if (child->get<eh::TextLabel>()) return o.get<eh::Button>();
            return false;
        case Kind::Volume:
            for (auto& c : o.components())
                if (auto* collider = dynamic_cast<const eh::Collider*>(c.get());
                    collider && collider->trigger)
                    return true;
            return false;
    }
    return false;
}

// Where each configured reference of the game's scripts points, and the trigger volumes the scripts know by
// name; the names are unique in the house, so looking one up finds that object.
TEST_F(HouseLayout, EveryReferencedObjectExistsWithItsKind) {
    struct Ref {
        const char* path;
        Kind kind;
    };
    const Ref refs[] = {
        {"pohimangija", Kind::Body},
        {"pohimangija", Kind::Capsule},
        {"pohimangija/pohikaamera", Kind::Camera},
        {"pohimangija/pohikaamera/axekatte", Kind::Object},
        {"pohimangija/pohikaamera/votikatte", Kind::Object},
        {"pohimangija/pohikaamera/taskulamp", Kind::Object},
        {"pohimangija/heartbeat", Kind::Sound},
        {"pohimangija/hit", Kind::Sound},
        {"pohicanvas", Kind::Canvas},
        {"pohicanvas/koikasjad", Kind::Button},
        {"pohicanvas/lahebpeitu", Kind::Button},
        {"pohicanvas/asjadkatte", Kind::Button},
        {"liigub", Kind::Canvas},
        {"tekstid", Kind::Canvas},
        {"tekstid/jutustavtext", Kind::Label},
        {"tekstid/motetekst", Kind::Label},
        {"doktor", Kind::Agent},
        {"doktor", Kind::Animator},
        {"doktor", Kind::Body},
        {"doktor", Kind::Capsule},
        {"doktor/kinnikoht", Kind::Object},
        {"doktor/squeak", Kind::Sound},
        {"doktor/squeak1", Kind::Sound},
        {"doktor/squeak2", Kind::Sound},
        {"doktor/ajabmangijataga", Kind::Volume},
        {"doktor/ajataga", Kind::Volume},
        {"doktor/ajataga1", Kind::Volume},
        {"doktor/colliderees", Kind::Volume},
        {"doors/door1/uks1", Kind::Object},
        {"doors/door1/uks1keerleb", Kind::Object},
        {"doors/door1/Uks1sound", Kind::Sound},
        {"doors/door2/uks2", Kind::Object},
        {"doors/door2/uks2keerleb", Kind::Object},
        {"doors/door2/uks2audio", Kind::Sound},
        {"doors/door3/uks3", Kind::Object},
        {"doors/door3/uks3keerleb", Kind::Object},
        {"doors/door3/uks3audio", Kind::Sound},
        {"doors/door4/uks4", Kind::Object},
        {"doors/door4/uks4keerleb", Kind::Object},
        {"doors/door4/uks4audio", Kind::Sound},
        {"doors/door5/uks5", Kind::Object},
        {"doors/door5/uks5keerleb", Kind::Object},
        {"doors/door5/uks5audio", Kind::Sound},
        {"doors/door5/uks5lahtissss", Kind::Sound},
        {"doors/cabinetdoor1/arstikapiuks", Kind::Object},
        {"doors/cabinetdoor1/arstikappkeerleb", Kind::Object},
        {"doors/cabinetdoor2/arstikapp2", Kind::Object},
        {"doors/cabinetdoor2/arstikapp2keerleb", Kind::Object},
        {"doors/fridgedoor/fridgeuks", Kind::Object},
        {"doors/fridgedoor/fridgekeerleb", Kind::Object},
        {"doors/safedoor/seifiuks", Kind::Object},
        {"doors/safedoor/seifiukskeerleb", Kind::Object},
        {"doors/escapedoor/pogenemisuks", Kind::Object},
        {"doors/escapedoor/pogenemisukskeerleb", Kind::Object},
        {"barricade/pulkbody", Kind::Body},
        {"barricade/pulk1body", Kind::Body},
        {"barricade/pulkaudio", Kind::Sound},
        {"barricade/pulk1audio", Kind::Sound},
        {"barricade/takistab", Kind::Box},
        {"axe", Kind::Body},
        {"axe", Kind::Mesh},
        {"axe", Kind::Sound},
        {"voti", Kind::Body},
        {"voti", Kind::Box},
        {"voti", Kind::Sound},
        {"voti1", Kind::Body},
        {"voti1", Kind::Box},
        {"voti1", Kind::Sound},
        {"salakood/texts", Kind::Label},
        {"kirka", Kind::Object},
        {"kelder", Kind::Object},
        {"arstikabinet", Kind::Object},
        {"Valisuks", Kind::Object},
        {"navmeshagent1", Kind::Object},
        {"animalgab", Kind::Object},
        {"lopeb", Kind::Object},
        {"Clock/pointerSeconds", Kind::Object},
        {"Clock/pointerMinutes", Kind::Object},
        {"Clock/pointerHours", Kind::Object},
        {"house/office/luukere/jalg1", Kind::Object},
        {"house/office/luukere/jalg2", Kind::Object},
    };
    for (const Ref& ref : refs) {
        const eh::SceneObject* o = scene_->find(ref.path);
        if (!o) {
            ADD_FAILURE() << "no object " << ref.path;
            continue;
        }
        EXPECT_TRUE(has(*o, ref.kind))
            << ref.path << at(o->position()) << " lacks the component its reference needs";
        int same = 0;
        for (auto& other : scene_->objects()) same += other->name() == o->name();
        EXPECT_EQ(same, 1) << ref.path << ": " << same << " objects share the name " << o->name();
    }
    for (const char* name : {"pogenemisuksparis",
                             "arstiuks",
                             "arstiuks2",
                             "arstiuks3",
                             "arstiuks4",
                             "arstiuks5",
                             "arstikapp",
                             "peitukappi",
                             "arstikapp2",
                             "fridge",
                             "seif",
                             "kast",
                             "laud1",
                             "laud2",
                             "laud3",
                             "laud4",
                             "pulk",
                             "pulk1",
                             "axe",
                             "voti",
                             "voti1"}) {
        const eh::SceneObject* o = object(name);
        EXPECT_TRUE(o && has(*o, Kind::Volume)) << "no trigger volume named " << name;
    }
    const eh::SceneObject* player = scene_->find("pohimangija");
    ASSERT_NE(player, nullptr);
    auto* walker = player->get<eh::FirstPersonController>();
    EXPECT_TRUE(walker && walker->camera.pointer() == scene_->find("pohimangija/pohikaamera"))
        << "the player's controller does not look through pohimangija/pohikaamera";
}

// The prompts of laud3, laud1 and door 2 test the player's position strictly; each test line must lie along a
// wall that parts its volume, with the places a player uses on the side that passes.
TEST_F(HouseLayout, PromptThresholdsFollowTheWallsThatPartTheirVolumes) {
    struct Threshold {
        const char* volume;
        int axis;  // 0 for x, 2 for z
        float value;
        int passing;                // +1: positions above the value pass, -1: below
        std::vector<Vec3> players;  // where a player stands who should get the prompt
    };
    const plan::HidingPoints* laud1 = nullptr;
    const plan::HidingPoints* laud3 = nullptr;
    for (const plan::HidingPoints& p : plan::hidingPlaces()) {
        if (std::string(p.volume) == "laud1") laud1 = &p;
        if (std::string(p.volume) == "laud3") laud3 = &p;
    }
    ASSERT_TRUE(laud1 && laud3);
    const eh::SceneObject* leaf = object("uks2");
    ASSERT_NE(leaf, nullptr);
    const Threshold thresholds[] = {
        {"laud3", 2, 1022.0f, -1, {laud3->held, laud3->exit}},
        {"laud1", 0, 436.0f, 1, {laud1->held, laud1->exit}},
        {"arstiuks2", 0, 435.32f, 1, {leaf->position() + Vec3{0.5f, 0.0f, 0.0f}}},
    };
    for (const Threshold& t : thresholds) {
        const eh::Collider* volume = trigger(object(t.volume));
        ASSERT_NE(volume, nullptr) << "no volume " << t.volume;
        plan::WorldBox box = plan::worldBox(*volume);
        Vec3 lo = box.min(), hi = box.max();
        int across = 2 - t.axis;
        // A doorway's jambs only touch its volume, so touching counts.
        bool wall = false;
        for (const Solid& s : solids_)
            wall = wall || (s.hi.y - s.lo.y >= 2.0f && s.lo[t.axis] <= t.value + 0.1f &&
                            s.hi[t.axis] >= t.value - 0.1f && s.lo[across] <= hi[across] + 0.01f &&
                            s.hi[across] >= lo[across] - 0.01f);
        EXPECT_TRUE(wall) << t.volume << ": no wall along " << (t.axis ? "z " : "x ") << t.value
                          << " crosses its volume";
        for (Vec3 p : t.players)
            EXPECT_GT(t.passing * (p[t.axis] - t.value), 0.0f)
                << t.volume << ": a player" << at(p) << " is on the side that gets no prompt";
    }
    // The cabinet's hidden player is not offered table 1 through the wall.
    for (const plan::HidingPoints& p : plan::hidingPlaces()) {
        if (std::string(p.volume) == "peitukappi") {
            EXPECT_LT(p.held.x, 436.0f)
                << "the cabinet's hidden player" << at(p.held) << " could hide at table 1";
        }
    }
    EXPECT_NEAR(leaf->position().x, 435.32f, 0.1f)
        << "door 2" << at(leaf->position()) << " is not in its wall";
}

// Each leaf turns about its hinge as far as it opens without passing through anything but itself.
TEST_F(HouseLayout, LeavesSwingClearOfWallsAndFurniture) {
    for (const plan::Swing& swing : plan::swings()) {
        const eh::SceneObject *leaf = object(swing.leaf), *hinge = object(swing.hinge);
        ASSERT_TRUE(leaf && hinge) << "no leaf " << swing.leaf << " or hinge " << swing.hinge;
        Vec3 h = hinge->position();
        std::vector<Vec3> samples;
        for (const Solid& s : solids_) {
            if (!below(s.collider->object(), leaf)) continue;
            // Both faces of the leaf at half its height, every 5 cm across.
            for (float face : {-1.0f, 1.0f}) {
                int along = s.box.half.x >= s.box.half.z ? 0 : 2;
                int thick = 2 - along;
                for (float u = -s.box.half[along]; u <= s.box.half[along] + kEps; u += 0.05f) {
                    Vec3 local{0.0f};
                    local[along] = u;
                    local[thick] = face * s.box.half[thick];
                    Vec3 p = s.box.center + s.box.rotation * local;
                    if (std::hypot(p.x - h.x, p.z - h.z) > 0.1f) samples.push_back(p);
                }
            }
        }
        ASSERT_FALSE(samples.empty()) << swing.leaf << " has no solid leaf";
        bool clear = true;
        for (float a = 0.0f; a <= swing.degrees + kEps && clear; a += 2.5f) {
            eh::Quat turn = eh::angleAxis(swing.sense * a, eh::kUp);
            for (Vec3 p : samples) {
                Vec3 q = h + turn * (p - h);
                if (const Solid* s = solidAt(q, leaf)) {
                    ADD_FAILURE() << swing.leaf << " turned " << a << " degrees runs into " << path(s)
                                  << at(q);
                    clear = false;
                    break;
                }
            }
        }
    }
}

TEST_F(HouseLayout, StairsRiseInStepsAWalkerCanClimb) {
    const eh::SceneObject* stairs = scene_->find("house/stairs");
    ASSERT_NE(stairs, nullptr);
    std::vector<const Solid*> steps;
    for (const Solid& s : solids_)
        if (below(s.collider->object(), stairs) && s.collider->object().name().rfind("step", 0) == 0)
            steps.push_back(&s);
    ASSERT_GE(steps.size(), 10u);
    std::sort(steps.begin(), steps.end(), [](const Solid* a, const Solid* b) { return a->hi.y < b->hi.y; });
    auto bottom = surfaceBelow(steps.front()->lo + Vec3{0.01f, 0.01f, 0.01f}, 0.05f);
    auto landing = surfaceBelow(
        Vec3{(steps.back()->lo.x + steps.back()->hi.x) / 2, 320.0f, steps.back()->hi.z + 0.2f}, 2.0f);
    ASSERT_TRUE(bottom && landing);
    std::vector<float> tops{bottom->top};
    for (const Solid* s : steps) {
        tops.push_back(s->hi.y);
        EXPECT_GE(s->hi.x - s->lo.x, 1.0f) << path(s) << " is narrower than 1";
        EXPECT_GE(s->hi.z - s->lo.z, 0.28f - kEps) << path(s) << " is shallower than 0.28";
    }
    tops.push_back(landing->top);
    for (std::size_t i = 1; i < tops.size(); ++i)
        EXPECT_LE(tops[i] - tops[i - 1], 0.2f)
            << "a riser of " << tops[i] - tops[i - 1] << " below y " << tops[i];
}

TEST_F(HouseLayout, PlayerAndDoctorStartOnFreeFloorApart) {
    const eh::SceneObject *player = object("pohimangija"), *doctor = object("doktor");
    ASSERT_TRUE(player && doctor);
    Vec3 p = player->position(), d = doctor->position();
    auto floor = surfaceBelow(p, 1.0f);
    ASSERT_TRUE(floor && isFloor(*floor->solid)) << "the player" << at(p) << " starts over no floor";
    EXPECT_NEAR(p.y - floor->top, kPlayerHeight / 2, 0.02f)
        << "the player" << at(p) << " does not stand on it";
    EXPECT_EQ(blocking({p.x, floor->top, p.z}, kPlayerRadius, kPlayerHeight), nullptr)
        << "the player" << at(p);
    auto under = surfaceBelow(d + Vec3{0.0f, 0.05f, 0.0f}, 0.1f);
    ASSERT_TRUE(under && isFloor(*under->solid)) << "the doctor" << at(d) << " starts off the floor";
    EXPECT_EQ(blocking(d, 0.3f, 1.8f), nullptr) << "the doctor" << at(d);
    EXPECT_GT(glm::distance(p, d), 8.0f) << "the doctor starts next to the player";
}

// A player facing the dial looks along the clock's +z, so a positive turn about z reads clockwise to him.
TEST_F(HouseLayout, ClockHangsWithItsDialToTheRoom) {
    const eh::SceneObject* clock = object("Clock");
    ASSERT_NE(clock, nullptr);
    // The clock faces forward: its hands then turn clockwise for someone looking at it.
    Vec3 c = clock->position(), out = clock->rotation() * eh::kForward;
    EXPECT_NE(solidAt(c - out * 0.1f), nullptr) << "nothing behind the clock" << at(c);
    EXPECT_EQ(solidAt(c + out * 1.0f), nullptr)
        << "the clock" << at(c) << " faces " << path(solidAt(c + out));
    for (const char* hand : {"pointerSeconds", "pointerMinutes", "pointerHours"}) {
        const eh::SceneObject* o = clock->child(hand);
        ASSERT_TRUE(o && !o->children().empty()) << "the clock has no " << hand;
        EXPECT_GT(o->children().front()->localPosition().y, 0.0f)
            << hand << " does not point to twelve at rest";
    }
}

}  // namespace
