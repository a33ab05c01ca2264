// A player holding the stick forward at a doorway, aimed a little off its middle so that a shoulder catches
// the jamb or the open leaf, slides off it and goes through, in every doorway of the house and in either
// direction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/physics/first_person_controller.h"
#include "tests/support/house_test.h"
#include "tools/scenario/standing_spot.h"

namespace {

using eh::Vec3;

struct DoorwayCase {
    const char* name;
    float x, z;          // the middle of the opening, in the middle of its wall
    bool wallAlongX;     // the wall runs along x, so the way through runs along z
    float halfWidth;     // jamb to jamb
    const char* volume;  // the door's volume, which opens it first; none for an opening
};

const DoorwayCase kDoorways[] = {
    {"door1", 440.425f, 1016.1f, true, 0.45f, "arstiuks"},
    {"door2", 435.32f, 1026.7f, false, 0.4f, "arstiuks2"},
    {"door3", 431.18f, 1016.1f, true, 0.6f, "arstiuks3"},
    {"door4", 443.22f, 1022.0f, true, 0.6f, "arstiuks4"},
    {"door5", 447.695f, 1016.1f, true, 0.45f, "arstiuks5"},
    {"kitchen", 428.6f, 1016.1f, true, 0.6f, nullptr},
    {"boxroom", 446.8f, 1022.0f, true, 0.5f, nullptr},
    {"study", 428.3f, 1022.0f, true, 0.5f, nullptr},
};

// How far behind the wall the walk starts, how far past it counts as through, and how long it may take.
constexpr float kStarts[] = {1.1f, 0.8f};
constexpr float kThrough = 0.6f;
constexpr double kTime = 4.0;
// How far the shoulder overlaps the jamb on the line the player is aimed along: a graze, and half the
// shoulder, with the middle of the player still aimed inside the doorway.
constexpr float kCatches[] = {0.1f, 0.2f};
constexpr float kFloorY = 319.14f;

std::string at(Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", p.x, p.z);
    return buf;
}

// Whether segments ab and cd cross on the floor plane.
bool cross(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    auto side = [](Vec3 p, Vec3 q, Vec3 r) { return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x); };
    return side(a, b, c) * side(a, b, d) < 0.0f && side(c, d, a) * side(c, d, b) < 0.0f;
}

class DoorwayWalk : public HouseTest, public ::testing::WithParamInterface<DoorwayCase> {
  protected:
    void open(const DoorwayCase& d) {
        if (!d.volume) return;
        puutetundlikkus::voti1ukslahti = true;
        // Door 2 offers itself only from the stair room's side.
        object("pohimangija").setPosition({436.0f, kFloorY, 1026.7f});
        stay(d.volume);
        ASSERT_EQ(caption("koikasjad"), "Open") << d.name;
        press("koikasjad");
        wait(2.5);
        stay(d.volume);
        ASSERT_EQ(caption("koikasjad"), "Close") << d.name;
    }

    // The open leaf on the floor plane, hinge to tip, if the doorway has one.
    std::optional<std::pair<Vec3, Vec3>> leaf(const DoorwayCase& d) {
        if (!d.volume) return std::nullopt;
        std::string n = std::string(d.volume).substr(8);
        VolumeBox box = boxOf(*object("uks" + (n.empty() ? "1" : n)).child("panel")->get<eh::Collider>());
        Vec3 half = box.rotation * Vec3{box.half.x, 0.0f, 0.0f};
        return std::pair{box.middle - half, box.middle + half};
    }

    // Holds the stick forward from `start` along `heading`; true once the player is `kThrough` past the wall.
    bool walk(Vec3 start, Vec3 heading, Vec3 middle, Vec3 across, std::string* where) {
        eh::SceneObject& player = object("pohimangija");
        auto& controller = *player.get<eh::FirstPersonController>();
        controller.setMove({0.0f, 0.0f});
        player.setPosition(start);
        player.setRotation(eh::angleAxis(glm::degrees(std::atan2(heading.x, heading.z)), eh::kUp));
        frames(2);
        controller.setMove({0.0f, 1.0f});
        float goal = glm::dot(middle - start, across) + kThrough;
        double until = engine().time() + kTime;
        bool through = false;
        while (!through && engine().time() < until) {
            frames(1);
            through = glm::dot(player.position() - start, across) >= goal;
        }
        controller.setMove({0.0f, 0.0f});
        *where = at(player.position());
        return through;
    }
};

TEST_P(DoorwayWalk, AShoulderOnTheJambSlidesOffItAndThrough) {
    const DoorwayCase& d = GetParam();
    enterHouse();
    open(d);
    auto leaf = this->leaf(d);
    Vec3 middle{d.x, kFloorY, d.z};
    Vec3 along = d.wallAlongX ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    Vec3 normal = d.wallAlongX ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    Capsule capsule = capsuleOf(object("pohimangija"));
    int walks = 0;
    for (float from : {-1.0f, 1.0f})
        for (float jamb : {-1.0f, 1.0f})
            for (float degrees : {10.0f, 20.0f, 30.0f})
                for (float catches : kCatches) {
                    float a = glm::radians(degrees);
                    Vec3 across = -from * normal;
                    Vec3 heading = across * std::cos(a) + along * (jamb * std::sin(a));
                    // Aimed to pass the wall's middle just inside the jamb it drifts towards.
                    Vec3 aim = middle + along * (jamb * (d.halfWidth - capsule.radius + catches));
                    // From a step or two away; where an open leaf stands there, nearer.
                    std::optional<Vec3> spot;
                    for (float back : kStarts) {
                        Vec3 start = aim - heading * back;
                        // Behind the open leaf the player is aimed at the leaf's back, not at the doorway.
                        if (leaf && cross(start, aim, leaf->first, leaf->second)) continue;
                        if ((spot = standingAt(engine().physics(), start, capsule, &object("pohimangija"),
                                               1.5f)))
                            break;
                    }
                    if (!spot) continue;
                    std::string what = std::string(d.name) + " from " + at(*spot) + " at " +
                                       std::to_string(int(degrees)) + " degrees towards the " +
                                       (jamb > 0 ? "+" : "-") + " jamb, " +
                                       std::to_string(int(catches * 100)) + " cm onto it";
                    std::string where;
                    EXPECT_TRUE(walk(*spot, heading, middle, across, &where))
                        << what << ": stopped at " << where;
                    ++walks;
                }
    // Only a few start inside or behind an open leaf.
    EXPECT_GE(walks, 18) << d.name;
}

INSTANTIATE_TEST_SUITE_P(House, DoorwayWalk, ::testing::ValuesIn(kDoorways),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
