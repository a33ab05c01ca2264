// The walk mesh and the doctor's legs, on small houses built in code at the real house's coordinates.
#include "platform/nav/navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/walk_mesh_geometry.h"
#include "platform/nav/walk_mesh_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

using eh::Vec3;

// One step at 60 frames per second, so frames(60) is one second of walking. The frame counts in
// the tests rest on this.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kFloor = 318.18f;
// The floors are 2.78 apart, which is more than the reaches used to look for a nearest point, so
// one level is not mistaken for the other.
constexpr float kCellar = 315.4f;
// The dividing wall of the two-room house and its doorway.
constexpr float kWallX = 435.0f;
// The opening is 1 wide. The walk mesh keeps about 0.3 away from each side, which leaves a strip
// of about 0.4 to pass through.
constexpr float kDoorLo = 1012.5f, kDoorHi = 1013.5f;

// Distance on the floor plane, so that small differences in height between mesh and object do not
// count.
float horizontal(Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Public, so that the lambdas of case tables can build with it.
class NavWorld : public ::testing::Test {
  public:
    NavWorld() { freshScene(); }

    // An empty scene with a house marked as walk-mesh geometry.
    void freshScene() {
        // Replacing the scene destroys the old one with its objects, so references returned by
        // box, part and agent end here. nav_ is left alone: a walk mesh baked earlier stays until
        // the next bake or clear.
        scene_ = std::make_unique<eh::Scene>("nav");
        house_ = &scene_->create("House");
        house_->add<eh::WalkMeshGeometry>();
    }

    // A solid box between two corners.
    eh::SceneObject& box(const std::string& name, Vec3 lo, Vec3 hi, eh::SceneObject* parent) {
        eh::SceneObject& o = scene_->create(name, parent);
        // The collider is centred on its object, so the middle of the two corners becomes the
        // position and their difference the size. The corners hold as world coordinates only while
        // the parents are neither turned nor scaled, as is the case for the house.
        o.setPosition((lo + hi) * 0.5f);
        Vec3 size = hi - lo;
        o.add<eh::BoxCollider>().size = {size.x, size.y, size.z};
        return o;
    }
    eh::SceneObject& part(const std::string& name, Vec3 lo, Vec3 hi) { return box(name, lo, hi, house_); }
    // The given height is the surface that is walked on; the slab reaches 0.2 down from it.
    void floorSlab(float x0, float z0, float x1, float z1, float top = kFloor) {
        part("Floor", {x0, top - 0.2f, z0}, {x1, top, z1});
    }

    // Two rooms, x 430-435 and 435-440, z 1010-1016; the wall between them has a doorway unless closed.
    void twoRooms(bool doorway = true) {
        floorSlab(430, 1010, 440, 1016);
        // The wall reaches 0.1 past the floor at both ends in z, so that no gap is left to walk
        // around it.
        Vec3 lo{kWallX - 0.1f, kFloor, 1009.9f}, hi{kWallX + 0.1f, kFloor + 2.4f, 1016.1f};
        if (!doorway) {
            part("Wall", lo, hi);
            return;
        }
        // The two pieces end exactly at the doorway's edges and keep the outer corners of the
        // whole wall.
        part("WallSouth", lo, {hi.x, hi.y, kDoorLo});
        part("WallNorth", {lo.x, lo.y, kDoorHi}, hi);
    }
    // A door leaf that fills the opening from side to side. The parent decides whether it counts
    // as geometry: below the house it is covered by the house's mark, with a null parent it is
    // not.
    eh::SceneObject& doorLeaf(eh::SceneObject* parent) {
        return box("DoorLeaf", {kWallX - 0.03f, kFloor, kDoorLo}, {kWallX + 0.03f, kFloor + 2.1f, kDoorHi},
                   parent);
    }

    // A straight corridor along x, 2 wide, from x 430 to 446.
    void corridor() { floorSlab(430, 1010, 446, 1012); }

    // A cellar (z 1008-1020, floor 315.4) under a ground floor (z 1014.5-1020, floor 318.18), joined by
    // sixteen steps of 0.17 rising towards +z from z 1010 along x 430-431.4.
    void twoLevels() {
        // The cellar floor runs on under the ground floor, while between z 1008 and 1014.5 nothing
        // lies above it but the steps.
        floorSlab(430, 1008, 440, 1020, kCellar);
        floorSlab(430, 1014.5f, 440, 1020);
        // Each step is a block that runs back to z 1014.5, so the higher ones stand inside the
        // lower ones and no gap opens between them. Step 1 starts at z 1010.02 with its top at
        // 315.57, step 16 at z 1014.22 with its top at 318.12, which leaves a last rise of 0.06 to
        // the ground floor.
        for (int i = 1; i <= 16; ++i)
            part("Step", {430, kCellar - 0.2f, 1014.5f - 0.28f * static_cast<float>(17 - i)},
                 {431.4f, kCellar + 0.17f * static_cast<float>(i), 1014.5f});
    }

    void bakeOrFail() {
        eh::Outcome baked = nav_.bake(eh::walkMeshInput(*scene_), eh::WalkMeshSettings{});
        ASSERT_TRUE(baked) << baked.why();
    }

    // Creates an object with an agent and hands it to nav_. The hook runs after the position is
    // set and before addAgent, so a test can hide or move the object before navigation first hears
    // of it. The scene owns the agent; the returned reference lasts as long as its object.
    eh::NavAgent& agent(Vec3 at, std::function<void(eh::SceneObject&)> before_adding = {}) {
        eh::SceneObject& o = scene_->create("Doctor");
        o.setPosition(at);
        auto& a = o.add<eh::NavAgent>();
        if (before_adding) before_adding(o);
        nav_.addAgent(a);
        return a;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) nav_.advance(kDt);
    }
    // Steps frames until the agent stands within `within` of its destination, for at most `seconds`.
    bool arrive(eh::NavAgent& a, float within = 0.5f, float seconds = 20.0f) {
        // The limit is counted in frames: the default 20 seconds are 1200 steps.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            nav_.advance(kDt);
            // Being near is not enough. The velocity must be exactly zero as well, so an agent
            // that merely walks past its destination has not arrived.
            if (a.remainingDistance() < within && a.velocity() == Vec3{0.0f}) return true;
        }
        return false;
    }

    // Members are destroyed in reverse order, so nav_ goes first, while the scene with its agents
    // still exists.
    std::unique_ptr<eh::Scene> scene_;
    // Points into scene_ and is set anew with each fresh scene.
    eh::SceneObject* house_ = nullptr;
    eh::Navigation nav_;
};

// ---- Paths ----

TEST_F(NavWorld, PathBendsThroughTheDoorway) {
    twoRooms();
    bakeOrFail();
    // The straight line between them meets the wall south of the doorway.
    Vec3 from{432, kFloor, 1011}, to{438, kFloor, 1011.5f};
    auto path = nav_.findPath(from, to);
    ASSERT_TRUE(path);
    // Two points would be a straight line; a third means at least one corner on the way round the
    // wall.
    ASSERT_GE(path->size(), 3u) << "a straight line would cross the wall";
    EXPECT_LT(glm::distance(path->front(), from), 0.05f);
    EXPECT_LT(glm::distance(path->back(), to), 0.05f);
    int crossings = 0;
    for (size_t i = 1; i < path->size(); ++i) {
        Vec3 a = (*path)[i - 1], b = (*path)[i];
        // Only a segment that passes the wall's plane towards +x is looked at. The test also makes
        // sure that b.x is greater than a.x, so the division below cannot be by zero.
        if (!(a.x < kWallX && b.x >= kWallX)) continue;
        ++crossings;
        // Interpolates z where the segment meets the wall's plane. From (434, 1012.8) to (436,
        // 1013.2) the plane lies halfway, which gives z 1013.0, inside the doorway.
        float z = a.z + (b.z - a.z) * (kWallX - a.x) / (b.x - a.x);
        EXPECT_GT(z, kDoorLo);
        EXPECT_LT(z, kDoorHi);
    }
    // Also proves that the loop above had a crossing to check, and that the path does not go
    // through twice.
    EXPECT_EQ(crossings, 1);
}

// Three ways for a destination to be out of reach: on a mesh that is not joined to the start, too
// far to the side, and too far above the floor.
TEST_F(NavWorld, NoPathIntoAClosedRoomOrOffTheMesh) {
    twoRooms(false);
    bakeOrFail();
    struct Case {
        const char* name;
        Vec3 to;
    };
    const Case cases[] = {
        {"the closed room", {438, kFloor, 1015}},
        {"far off the mesh", {470, kFloor, 1050}},
        {"high above the floor", {432, kFloor + 3.0f, 1014}},
    };
    for (const auto& c : cases) EXPECT_FALSE(nav_.findPath({432, kFloor, 1011}, c.to)) << c.name;
    // The counterpart in the same bake: without it, a mesh on which no path is ever found would
    // pass the cases above.
    EXPECT_TRUE(nav_.findPath({432, kFloor, 1011}, {433, kFloor, 1015})) << "within the room";
}

TEST_F(NavWorld, StairsJoinTheCellarToTheGroundFloor) {
    twoLevels();
    bakeOrFail();
    // Both ends lie at x 436 while the steps end at x 431.4, so the path has to turn aside to the
    // stairs and come back on the other level.
    Vec3 from{436, kCellar, 1012}, to{436, kFloor, 1018};
    auto path = nav_.findPath(from, to);
    ASSERT_TRUE(path);
    EXPECT_NEAR(path->front().y, kCellar, 0.1f);
    EXPECT_NEAR(path->back().y, kFloor, 0.1f);
    bool on_stairs = false;
    for (Vec3 p : *path) {
        // Points within 0.2 of either floor count as being on that level, since the mesh follows
        // the real heights only roughly. Whatever lies between must be on the steps.
        if (p.y < kCellar + 0.2f || p.y > kFloor - 0.2f) continue;
        on_stairs = true;
        EXPECT_LT(p.x, 431.4f) << "between the levels only on the stairs";
    }
    // Without a point between the levels, the check in the loop would have tested nothing.
    EXPECT_TRUE(on_stairs);
    // Where the ground floor has no slab, the cellar floor is out of reach from its height.
    EXPECT_FALSE(nav_.nearestPoint({436, kFloor, 1012}, 1.5f));
}

// The same leaf stands in the same doorway each time; only its parent, body, trigger flag or
// active state changes. It blocks the way just when walkMeshInput gathers it, so solid still
// geometry closes the doorway and things that can move or be passed do not.
TEST_F(NavWorld, WhatStandsInTheDoorwayDecidesWhetherItIsWalkable) {
    struct Case {
        const char* name;
        std::function<void(NavWorld&)> leaf;
        bool walkable;
    };
    const Case cases[] = {
        {"a leaf in the geometry blocks it", [](NavWorld& w) { w.doorLeaf(w.house_); }, false},
        {"a leaf left out", [](NavWorld& w) { w.doorLeaf(nullptr); }, true},
        {"a leaf on a body", [](NavWorld& w) { w.doorLeaf(w.house_).add<eh::Rigidbody>(); }, true},
        {"a leaf under a hinge with a body",
         [](NavWorld& w) {
             // The leaf itself has no body here. The one on its parent is enough to leave it out,
             // although the house's mark lies above both.
             auto& hinge = w.scene_->create("Hinge", w.house_);
             hinge.add<eh::Rigidbody>().kinematic = true;
             w.doorLeaf(&hinge);
         },
         true},
        {"a trigger", [](NavWorld& w) { w.doorLeaf(w.house_).get<eh::BoxCollider>()->trigger = true; }, true},
        {"an inactive leaf", [](NavWorld& w) { w.doorLeaf(w.house_).setActive(false); }, true},
    };
    for (const auto& c : cases) {
        // Each case needs its own scene, or the leaf of the case before would still stand in the
        // doorway.
        freshScene();
        twoRooms();
        c.leaf(*this);
        bakeOrFail();
        // The destination is in the other room, so a path exists only if the doorway is open.
        EXPECT_EQ(nav_.findPath({432, kFloor, 1011}, {438, kFloor, 1015}).has_value(), c.walkable) << c.name;
    }
}

// The reach is measured in three dimensions: a point 0.9 above the floor is served by a reach of
// 1.0 but not by 0.5. Beside the corridor, the mesh ends near z 1011.7, about 0.8 from the point
// at z 1012.5, still within 1.0.
TEST_F(NavWorld, NearestPointLiesOnTheFloorWithinReach) {
    corridor();
    bakeOrFail();
    struct Case {
        Vec3 point;
        float reach;
        bool found;
    };
    const Case cases[] = {
        {{438, kFloor + 0.9f, 1011}, 1.0f, true},
        {{438, kFloor + 0.9f, 1011}, 0.5f, false},
        {{438, kFloor, 1012.5f}, 1.0f, true},  // just beside the corridor
        {{470, kFloor, 1050}, 1.0f, false},
    };
    for (const auto& c : cases) {
        auto p = nav_.nearestPoint(c.point, c.reach);
        // Stops the test on a mismatch, since the checks below read the point.
        ASSERT_EQ(p.has_value(), c.found) << c.point.y << " " << c.point.z << " reach " << c.reach;
        if (!p) continue;
        EXPECT_NEAR(p->y, kFloor, 0.05f);
        EXPECT_LE(glm::distance(*p, c.point), c.reach);
        // The nearest point lies straight below or straight aside, so x must not shift.
        EXPECT_NEAR(p->x, 438.0f, 0.05f);
    }
}

TEST_F(NavWorld, WalkMeshTrianglesCoverTheFloorLessTheAgentsRadius) {
    floorSlab(430, 1010, 440, 1016);
    bakeOrFail();
    // The mesh comes back in the same form the bake takes in: a list of vertices and three indices
    // for each triangle.
    eh::WalkMeshInput mesh = nav_.walkMeshTriangles();
    ASSERT_FALSE(mesh.triangles.empty());
    float area = 0.0f;
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
        Vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
             c = mesh.vertices[mesh.triangles[t + 2]];
        // For a nearly level triangle, the y of this cross product is twice the area, and its sign
        // tells the winding. One pass therefore checks the direction and sums up the area.
        Vec3 up = glm::cross(b - a, c - a);
        EXPECT_GT(up.y, 0.0f) << "counter-clockwise seen from above";
        area += 0.5f * up.y;
        for (Vec3 v : {a, b, c}) {
            // The edge is expected 0.3 inside the slab. The limits sit at 0.25 and so leave 0.05
            // for the rounding to cells.
            EXPECT_NEAR(v.y, kFloor, 0.05f);
            EXPECT_GT(v.x, 430.25f);
            EXPECT_LT(v.x, 439.75f);
            EXPECT_GT(v.z, 1010.25f);
            EXPECT_LT(v.z, 1015.75f);
        }
    }
    // The slab is 10 by 6. Less 0.3 on each side, 9.4 by 5.4 remains, an area of 50.76, and 3
    // percent of that, about 1.5, is allowed as error.
    EXPECT_NEAR(area, 9.4f * 5.4f, 0.03f * 9.4f * 5.4f);
}

TEST_F(NavWorld, BakeFailsWithAReasonAndLeavesNoMesh) {
    struct Case {
        const char* name;
        std::function<void(NavWorld&)> build;
        eh::WalkMeshSettings settings;
        const char* reason;
    };
    eh::WalkMeshSettings no_cells;
    no_cells.cellSize = 0.0f;
    // Wider than the erosion can count in cells.
    eh::WalkMeshSettings wide_agent;
    wide_agent.agentRadius = 1e9f;
    const Case cases[] = {
        {"nothing marked",
         [](NavWorld& w) {
             w.box("Loose", {430, 318, 1010}, {440, 318.18f, 1016}, nullptr);
         },
         {},
         "geometry"},
        {"only a thin wall",
         [](NavWorld& w) {
             w.part("Wall", {430, 318, 1010}, {440, 321, 1010.1f});
         },
         {},
         "walkable"},
        {"a floor facing down",
         [](NavWorld& w) {
             auto& o = w.scene_->create("Ceiling", w.house_);
             auto& m = o.add<eh::MeshCollider>();
             m.points = {430, 318, 1010, 440, 318, 1010, 440, 318, 1016, 430, 318, 1016};
             m.triangles = {0, 1, 2, 0, 2, 3};
         },
         {},
         "walkable"},
        {"cells of no size", [](NavWorld& w) { w.floorSlab(430, 1010, 440, 1016); }, no_cells, "settings"},
        {"an agent of more cells than the bake counts",
         [](NavWorld& w) { w.floorSlab(430, 1010, 440, 1016); }, wide_agent, "settings: agentRadius"},
    };
    for (const auto& c : cases) {
        // The scene before had a walk mesh; a failed bake must not leave it standing.
        freshScene();
        corridor();
        bakeOrFail();
        freshScene();
        c.build(*this);
        eh::Outcome baked = nav_.bake(eh::walkMeshInput(*scene_), c.settings);
        const std::string& why = baked.why();
        EXPECT_FALSE(baked) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_EQ(why.find('\n'), std::string::npos);
        EXPECT_FALSE(nav_.hasWalkMesh());
        EXPECT_FALSE(nav_.findPath({432, kFloor, 1011}, {438, kFloor, 1015}));
        EXPECT_TRUE(nav_.walkMeshTriangles().triangles.empty());
        auto& a = agent({432, kFloor, 1011});
        a.setDestination({438, kFloor, 1015});
        frames(10);
        EXPECT_EQ(a.object().position(), Vec3(432, kFloor, 1011));
    }
}

// ---- The agent ----

TEST_F(NavWorld, AgentArrivesAndStands) {
    struct Case {
        const char* name;
        std::function<void(NavWorld&)> build;
        Vec3 from, to;
        // The distance at which the agent may stop. Cases that leave it out use 0.1; the last one
        // sets 1.0.
        float arrival = 0.1f;
    };
    const Case cases[] = {
        {"through the doorway", [](NavWorld& w) { w.twoRooms(); }, {432, kFloor, 1011}, {438, kFloor, 1015}},
        {"up the stairs", [](NavWorld& w) { w.twoLevels(); }, {436, kCellar, 1012}, {436, kFloor, 1018}},
        {"down the stairs", [](NavWorld& w) { w.twoLevels(); }, {436, kFloor, 1018}, {436, kCellar, 1012}},
        {"short of it", [](NavWorld& w) { w.twoRooms(); }, {432, kFloor, 1011}, {438, kFloor, 1015}, 1.0f},
    };
    for (const auto& c : cases) {
        freshScene();
        c.build(*this);
        bakeOrFail();
        auto& a = agent(c.from);
        a.arrivalDistance = c.arrival;
        a.setDestination(c.to);
        // The margin has to grow with the arrival distance. With the default of 0.5, an agent that
        // rightly stops 1.0 short would never count as arrived.
        ASSERT_TRUE(arrive(a, c.arrival + 0.5f))
            << c.name << ": stuck at x " << a.object().position().x << " y " << a.object().position().y
            << " z " << a.object().position().z;
        // It stops as it comes within its arrival distance, neither before nor long after.
        EXPECT_NEAR(a.remainingDistance(), c.arrival, 0.05f) << c.name;
        Vec3 stood = a.object().position();
        // Setting the same destination again must not set a standing agent in motion. Position and
        // velocity are compared exactly after a second of this, so even a small creep would show.
        for (int i = 0; i < 60; ++i) {
            a.setDestination(c.to);  // as a chasing script does every frame
            nav_.advance(kDt);
        }
        EXPECT_EQ(a.object().position(), stood) << c.name;
        EXPECT_EQ(a.velocity(), Vec3{0.0f}) << c.name;
    }
}

TEST_F(NavWorld, ADestinationBesideTheMeshIsWalkedToAsNearAsTheMeshComes) {
    corridor();
    bakeOrFail();
    struct Case {
        const char* name;
        Vec3 to;
        bool walks;
    };
    // The corridor's walk mesh ends about 0.3 inside its side at z 1012.
    const Case cases[] = {
        {"1.5 beside the corridor", {440, kFloor, 1013.5f}, true},
        {"far off the mesh", {470, kFloor, 1050}, false},
    };
    // Both cases share one scene and one mesh. The first agent has walked off to about x 440
    // before the second is placed at x 432.
    for (const auto& c : cases) {
        auto& a = agent({432, kFloor, 1011});
        Vec3 from = a.object().position();
        a.setDestination(c.to);
        // Ten seconds, enough for the 8 along the corridor.
        frames(10 * 60);
        Vec3 at = a.object().position();
        if (c.walks) {
            EXPECT_NEAR(at.x, c.to.x, 0.2f) << c.name;
            // The mesh ends near z 1011.7, so about 1.8 remain to the destination at z 1013.5. The
            // limit of 2.0 is just above that.
            EXPECT_LT(horizontal(at - c.to), 2.0f) << c.name;
        } else {
            // With no mesh near the destination the agent stays put and does not set out in its
            // direction.
            EXPECT_LT(horizontal(at - from), 0.01f) << c.name;
        }
    }
}

TEST_F(NavWorld, AgentWalksAtTheSpeedItIsGiven) {
    corridor();
    bakeOrFail();
    auto& a = agent({431, kFloor, 1011});
    // Until setSpeed is called, the agent goes by its starting speed.
    EXPECT_FLOAT_EQ(a.speed(), a.startSpeed);
    a.setDestination({445, kFloor, 1011});
    // Each speed is reached within half a second, and then held.
    for (float speed : {1.4f, 2.5f, 1.4f}) {
        a.setSpeed(speed);
        frames(30);
        EXPECT_NEAR(glm::length(a.velocity()), speed, 0.01f * speed);
        Vec3 before = a.object().position();
        frames(30);
        // The velocity is only what the agent reports; this measures the way it really went.
        // Thirty frames are half a second, so at 1.4 it must cover 0.7, give or take 0.014.
        EXPECT_NEAR(glm::distance(a.object().position(), before), speed * 0.5f, 0.01f * speed) << speed;
    }
}

TEST_F(NavWorld, StoppedAgentStandsAndRunsOnToTheSameDestination) {
    twoRooms();
    bakeOrFail();
    auto& a = agent({432, kFloor, 1011});
    Vec3 goal{438, kFloor, 1015};
    a.setDestination(goal);
    frames(60);
    Vec3 walked = a.object().position();
    // Makes sure that the agent was really under way, or standing still after the stop would prove
    // nothing.
    EXPECT_GT(glm::distance(walked, Vec3(432, kFloor, 1011)), 1.0f);

    a.stop();
    EXPECT_TRUE(a.isStopped());
    // The velocity is zero right after the call, before the next step has run.
    EXPECT_EQ(a.velocity(), Vec3{0.0f});
    frames(60);
    EXPECT_LT(glm::distance(a.object().position(), walked), 1e-4f);
    EXPECT_EQ(a.velocity(), Vec3{0.0f});
    // Stopping keeps the destination, which is why run below needs no new one.
    ASSERT_TRUE(a.destination());
    EXPECT_EQ(*a.destination(), goal);

    a.run();
    frames(10);
    // Ten frames are enough to see it move again; the full walk is checked after that.
    EXPECT_GT(glm::distance(a.object().position(), walked), 0.05f);
    EXPECT_TRUE(arrive(a));
}

TEST_F(NavWorld, PositionSetByAScriptIsTakenOver) {
    corridor();
    bakeOrFail();
    auto& a = agent({431, kFloor, 1011});
    a.setDestination({445, kFloor, 1011});
    // The agent has to be in motion first, so that the jumps interrupt a walk.
    frames(60);
    struct Case {
        const char* name;
        Vec3 to;
    };
    const Case cases[] = {{"ahead", {440, kFloor, 1011}}, {"behind and aside", {432, kFloor, 1011.5f}}};
    for (const auto& c : cases) {
        // Writes to the object, not to the agent. The next step has to notice the difference and
        // go on from there instead of putting the object back on its old course.
        a.object().setPosition(c.to);
        nav_.advance(kDt);
        Vec3 p = a.object().position();
        EXPECT_LT(horizontal(p - c.to), 0.1f) << c.name << ": at x " << p.x;
        // The same step that takes over the new position also moves on from it, so x is already a
        // little greater.
        EXPECT_GT(p.x, c.to.x) << c.name << ": walks on towards the destination";
        // Half a second of walking separates the two jumps, so the second one also hits a moving
        // agent.
        frames(30);
    }
    EXPECT_TRUE(arrive(a));
    EXPECT_NEAR(a.object().position().x, 445.0f, 0.5f);
}

TEST_F(NavWorld, AgentTurnsToFaceWhereItWalks) {
    corridor();
    bakeOrFail();
    auto& a = agent({431, kFloor, 1011});
    a.turnSpeed = 90.0f;
    a.setDestination({445, kFloor, 1011});
    frames(30);
    // Half a second at 90 degrees per second, from facing +z towards +x.
    EXPECT_NEAR(eh::yawOf(a.object().rotation()), 45.0f, 2.0f);
    // At 90 degrees per second, the 90 frames so far would allow 135 degrees. The turn has to end
    // at 90, the direction of walking, and not run past it.
    frames(60);
    EXPECT_NEAR(eh::yawOf(a.object().rotation()), 90.0f, 0.5f);
    a.turnSpeed = 180.0f;
    // Now the destination lies behind. Half a turn at 180 degrees per second takes one second, and
    // the three given here leave ample time.
    a.setDestination({430.5f, kFloor, 1011});
    frames(180);
    EXPECT_NEAR(eh::yawOf(a.object().rotation()), -90.0f, 0.5f);
    EXPECT_NEAR(a.object().forward().y, 0.0f, 1e-5f) << "yaw only";
}

// Each case holds the agent back in a different way, lets a second pass and then releases it. The
// destination is given once, during the hold, so arriving proves that it was remembered.
TEST_F(NavWorld, AgentThatCannotBePlacedWaitsWithoutMoving) {
    struct Case {
        const char* name;
        bool bake_first;
        // Passed to agent as its hook, so it acts before the agent joins navigation.
        std::function<void(eh::SceneObject&)> hold;
        // Undoes the hold after the wait. It also gets the fixture, because one case is released
        // by baking.
        std::function<void(NavWorld&, eh::SceneObject&)> release;
    };
    const Case cases[] = {
        {"inactive", true, [](eh::SceneObject& o) { o.setActive(false); },
         [](NavWorld&, eh::SceneObject& o) { o.setActive(true); }},
        {"under an inactive parent", true,
         [](eh::SceneObject& o) {
             // The object itself stays active; it is held only through its parent.
             auto& parent = o.scene().create("Away");
             parent.setActive(false);
             o.setParent(&parent);
         },
         [](NavWorld&, eh::SceneObject& o) { o.parent()->setActive(true); }},
        {"off the mesh", true,
         [](eh::SceneObject& o) {
             o.setPosition({470, kFloor, 1050});
         },
         [](NavWorld&, eh::SceneObject& o) {
             o.setPosition({432, kFloor, 1011});
         }},
        {"before the bake", false, [](eh::SceneObject&) {},
         [](NavWorld& w, eh::SceneObject&) { w.bakeOrFail(); }},
    };
    for (const auto& c : cases) {
        // freshScene does not touch the walk mesh. Without this, the case that waits for its bake
        // would find the mesh of the case before it and walk at once.
        nav_.clear();
        freshScene();
        twoRooms();
        if (c.bake_first) bakeOrFail();
        auto& a = agent({432, kFloor, 1011}, c.hold);
        a.setDestination({438, kFloor, 1015});
        Vec3 held = a.object().position();
        frames(60);
        // Compared exactly with the position after the hold, which in one case is far off the
        // mesh: the agent must not be pulled onto it.
        EXPECT_EQ(a.object().position(), held) << c.name;
        EXPECT_EQ(a.velocity(), Vec3{0.0f}) << c.name;
        c.release(*this, a.object());
        EXPECT_TRUE(arrive(a)) << c.name;
    }
}

TEST_F(NavWorld, AgentHiddenMidWalkStaysWhereItWas) {
    twoRooms();
    bakeOrFail();
    auto& a = agent({432, kFloor, 1011});
    a.setDestination({438, kFloor, 1015});
    // Unlike the cases above, the agent is already placed and walking when it is hidden.
    frames(30);
    a.object().setActive(false);
    Vec3 hidden = a.object().position();
    frames(60);
    EXPECT_EQ(a.object().position(), hidden);
    // Showing it again is enough; the old destination still holds.
    a.object().setActive(true);
    EXPECT_TRUE(arrive(a));
}

TEST_F(NavWorld, AgentsDroppedWithTheirSceneLeaveTheCrowd) {
    twoRooms();
    bakeOrFail();
    agent({432, kFloor, 1011}).setDestination({438, kFloor, 1015});
    frames(5);
    // Destroys the agent while nav_ still knows of it. house_ points to nothing from here on, so
    // part and the helpers built on it need a freshScene first.
    scene_.reset();
    frames(5);  // must not touch the dropped agent
    // The new scene has no geometry and nothing is baked again: the second agent walks on the mesh
    // that outlived the first scene.
    scene_ = std::make_unique<eh::Scene>("next");
    auto& a = agent({432, kFloor, 1011});
    a.setDestination({438, kFloor, 1015});
    EXPECT_TRUE(arrive(a));
}

// ---- What goes into the bake ----

struct Bounds {
    // Starts inside out, so that the first vertex sets both corners. Without vertices lo stays
    // above hi, and a comparison with real bounds fails.
    Vec3 lo{1e9f}, hi{-1e9f};
};

Bounds boundsOf(const eh::WalkMeshInput& in) {
    Bounds b;
    for (Vec3 v : in.vertices) {
        b.lo = glm::min(b.lo, v);
        b.hi = glm::max(b.hi, v);
    }
    return b;
}

void expectNear(Vec3 a, Vec3 b, const char* what) {
    // Near 1000, neighbouring floats are about 0.00006 apart, so turned and scaled corners cannot
    // be compared exactly; 0.001 leaves room for that.
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST(NavInput, CollidersBecomeWorldTrianglesFacingOutwards) {
    struct Case {
        const char* name;
        std::function<void(eh::SceneObject&)> make;
        Vec3 lo, hi;
    };
    // Every case's object stands at (440, 318, 1015), turned to face +x and stretched twice along its own x.
    const Case cases[] = {
        {"box with an offset centre",
         [](eh::SceneObject& o) {
             // The turn takes local x to world -z and local z to world +x. The centre 0.5 is
             // doubled to 1, which gives z 1014; the width 1 becomes 2, so z runs from 1013 to
             // 1015. The depth of 3 is not stretched and spans x 438.5 to 441.5.
             auto& b = o.add<eh::BoxCollider>();
             b.center = {0.5f, 0, 0};
             b.size = {1, 0.2f, 3};
         },
         {438.5f, 317.9f, 1013},
         {441.5f, 318.1f, 1015}},
        {"capsule",
         [](eh::SceneObject& o) { o.add<eh::CapsuleCollider>().radius = 0.25f; },
         {439.75f, 317, 1014.5f},
         {440.25f, 319, 1015.5f}},
        {"sphere",
         [](eh::SceneObject& o) { o.add<eh::SphereCollider>().radius = 0.5f; },
         {439.5f, 317.5f, 1014},
         {440.5f, 318.5f, 1016}},
        {"mesh without triangles",
         [](eh::SceneObject& o) { o.add<eh::MeshCollider>().points = {0, 0, 0, 1, 0.5f, 0, 0, 0, 2}; },
         {440, 318, 1013},
         {442, 318.5f, 1015}},
        {"mirrored box",
         [](eh::SceneObject& o) {
             // Replaces the scale set in the loop, which works because make is called last. A
             // negative scale turns the winding round, so the triangles face outwards only if the
             // gathering allows for that.
             o.setLocalScale({-2, 1, 1});
             o.add<eh::BoxCollider>().size = {1, 1, 1};
         },
         {439.5f, 317.5f, 1014},
         {440.5f, 318.5f, 1016}},
    };
    for (const auto& c : cases) {
        eh::Scene scene("input");
        auto& o = scene.create("Thing");
        o.add<eh::WalkMeshGeometry>();
        o.setPosition({440, 318, 1015});
        o.setEulerAngles({0, 90, 0});
        o.setLocalScale({2, 1, 1});
        c.make(o);
        eh::WalkMeshInput in = eh::walkMeshInput(scene);
        // Thirty-six indices are twelve triangles, as many as a box needs. Round shapes and a mesh
        // with points alone are expected at that count as well.
        ASSERT_EQ(in.triangles.size(), 36u) << c.name;
        Bounds b = boundsOf(in);
        expectNear(b.lo, c.lo, c.name);
        expectNear(b.hi, c.hi, c.name);
        // All these shapes are convex. A triangle faces outwards if its normal points away from
        // the middle of the bounds, which the dot product below tells by its sign.
        Vec3 middle = (b.lo + b.hi) * 0.5f;
        for (size_t t = 0; t < in.triangles.size(); t += 3) {
            Vec3 p = in.vertices[in.triangles[t]], q = in.vertices[in.triangles[t + 1]],
                 r = in.vertices[in.triangles[t + 2]];
            Vec3 out = glm::cross(q - p, r - p);
            EXPECT_GT(glm::dot(out, (p + q + r) / 3.0f - middle), 0.0f) << c.name << " triangle " << t / 3;
        }
    }
}

TEST(NavInput, MeshTrianglesPassThroughAndBadIndicesAreDropped) {
    eh::Scene scene("input");
    auto& o = scene.create("Ramp");
    o.add<eh::WalkMeshGeometry>();
    o.setPosition({440, 318, 1015});
    auto& m = o.add<eh::MeshCollider>();
    // Three numbers make a point: these are the four corners of a level unit square, numbered 0 to
    // 3.
    m.points = {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1};
    // Three numbers make a triangle. The first two are good; the third names point 7, which does
    // not exist, and the fourth has an index that is not whole. A bad index drops its whole
    // triangle, so 6 indices remain.
    m.triangles = {0, 1, 2, 2, 1, 3, 0, 1, 7, 0.5f, 1, 2};
    eh::WalkMeshInput in = eh::walkMeshInput(scene);
    ASSERT_EQ(in.triangles.size(), 6u);
    for (size_t t = 0; t < in.triangles.size(); t += 3) {
        Vec3 p = in.vertices[in.triangles[t]], q = in.vertices[in.triangles[t + 1]],
             r = in.vertices[in.triangles[t + 2]];
        EXPECT_GT(glm::cross(q - p, r - p).y, 0.0f) << "the author's winding is kept";
    }
    // The points are local to the object, so the corner at its origin comes out at the object's
    // position.
    expectNear(in.vertices[in.triangles[0]], {440, 318, 1015}, "first point");
}

TEST(NavInput, OnlySolidStillCollidersAtOrBelowAMarkAreGathered) {
    eh::Scene scene("input");
    int expected = 0;
    // Gives an object a box and notes whether it should be gathered. It returns the object, so
    // that a call can go on to change it afterwards.
    auto solid = [&](eh::SceneObject& o, bool counts) {
        o.add<eh::BoxCollider>();
        expected += counts ? 1 : 0;
        return &o;
    };
    auto& house = scene.create("House");
    house.add<eh::WalkMeshGeometry>();
    solid(house, true);
    solid(scene.create("Wall", &house), true);
    solid(scene.create("Shelf", &scene.create("Room", &house)), true);
    solid(scene.create("Garden"), false);
    // The mark sits on the shed and not on the yard above it, so a mark works at any depth.
    auto& shed = scene.create("Shed", &scene.create("Yard"));
    shed.add<eh::WalkMeshGeometry>();
    solid(shed, true);
    solid(scene.create("Sensor", &house), false)->get<eh::BoxCollider>()->trigger = true;
    auto& crate = *solid(scene.create("Crate", &house), false);
    crate.add<eh::Rigidbody>();
    // The lid has no body, but it moves with the crate's and is left out with it.
    solid(scene.create("CrateLid", &crate), false);
    solid(scene.create("Hidden", &house), false)->setActive(false);
    // Active in itself, but below a hidden object.
    solid(scene.create("InHidden", scene.find("House/Hidden")), false);
    // House, wall, shelf and shed count, which makes 4 boxes of 36 indices, 144 in all.
    EXPECT_EQ(eh::walkMeshInput(scene).triangles.size(), static_cast<size_t>(expected) * 36);
}

}  // namespace
