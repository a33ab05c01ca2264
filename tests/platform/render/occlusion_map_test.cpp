// The occlusion map on its own: what the boxes hide, what they cannot, and what lies outside the view.
#include "platform/render/occlusion_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/scene_view.h"

namespace {

// The size holds full edge lengths, not halves: a centre at x -1 with width 2 ends exactly at x 0.
struct Box {
    eh::Vec3 centre;
    eh::Vec3 size;
};

// The eye at the origin looking along +z, a wide picture.
bool shown(const std::vector<Box>& solids, Box model, eh::Vec3 eye = {0.0f, 0.0f, 0.0f}) {
    // The 70 degrees span the picture's height, so at depth z the view reaches about 0.7 z up and
    // 1.24 z to each side.
    eh::View view = eh::viewFrom(eye, eh::Quat{1.0f, 0.0f, 0.0f, 0.0f}, 70.0f, 16.0f / 9.0f);
    eh::OcclusionMap map;
    // begin() comes first with the view and the picture's size, here in the same 16:9 shape as the
    // projection; then every solid goes in before the model is asked about.
    map.begin(view.projection * view.view, view.eye, 1280, 720);
    for (const Box& b : solids) map.addBox(b.centre, eh::Quat{1.0f, 0.0f, 0.0f, 0.0f}, b.size);
    return map.mayBeSeen(model.centre, eh::Quat{1.0f, 0.0f, 0.0f, 0.0f}, model.size);
}

// The front face at z 4.9 reaches x 2, so at z 10.5 the shadow ends near x 4.3. The unit box
// centred at x 5 starts at 4.5 and just clears it.
const Box kWallAhead{{0.0f, 0.0f, 5.0f}, {4.0f, 4.0f, 0.2f}};
const Box kSmall{{0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}};

TEST(OcclusionMap, HidesOnlyWhatIsSurelyBehindSolidBoxes) {
    const eh::Vec3 unit{1.0f, 1.0f, 1.0f};
    struct Case {
        const char* what;
        std::vector<Box> solids;
        Box model;
        bool shown;
    } cases[] = {
        {"nothing in the way", {}, kSmall, true},
        {"behind a wall", {kWallAhead}, kSmall, false},
        {"in front of the wall", {kWallAhead}, {{0.0f, 0.0f, 3.0f}, unit}, true},
        {"past the wall's edge", {kWallAhead}, {{5.0f, 0.0f, 10.0f}, unit}, true},
        {"larger than the wall's shadow", {kWallAhead}, {{0.0f, 0.0f, 10.0f}, {9.0f, 1.0f, 1.0f}}, true},
        {"through a doorway between two walls",
         {{{-2.25f, 0.0f, 5.0f}, {3.5f, 4.0f, 0.2f}}, {{2.25f, 0.0f, 5.0f}, {3.5f, 4.0f, 0.2f}}},
         {{0.0f, 0.0f, 10.0f}, {0.5f, 0.5f, 0.5f}},
         true},
        {"behind two walls that meet",
         {{{-1.0f, 0.0f, 5.0f}, {2.0f, 4.0f, 0.2f}}, {{1.0f, 0.0f, 5.0f}, {2.0f, 4.0f, 0.2f}}},
         kSmall,
         false},
        // Inside a box every face is turned away, and the renderer draws none of them.
        {"the eye inside a box", {{{0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}}}, kSmall, true},
        {"beyond a wall that runs past the eye",
         {{{1.0f, 0.0f, 0.0f}, {0.2f, 4.0f, 20.0f}}},
         {{3.0f, 0.0f, 5.0f}, unit},
         false},
        {"on the near side of a wall that runs past the eye",
         {{{1.0f, 0.0f, 0.0f}, {0.2f, 4.0f, 20.0f}}},
         {{-1.0f, 0.0f, 5.0f}, unit},
         true},
        {"reaching past the eye behind a wall",
         {kWallAhead},
         {{0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 12.0f}},
         true},
        {"a wall with no thickness hides nothing", {{{0.0f, 0.0f, 5.0f}, {4.0f, 4.0f, 0.0f}}}, kSmall, true},
        {"behind the eye", {}, {{0.0f, 0.0f, -5.0f}, unit}, false},
        {"far to the right", {}, {{20.0f, 0.0f, 5.0f}, unit}, false},
        {"high above", {}, {{0.0f, 20.0f, 5.0f}, unit}, false},
        {"past the far plane", {}, {{0.0f, 0.0f, eh::kFarPlane + 5.0f}, unit}, false},
        {"its edge over the right side of the picture", {}, {{7.0f, 0.0f, 5.0f}, {3.0f, 1.0f, 1.0f}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.solids, c.model), c.shown) << c.what;
}

// A box is never hidden by its own faces, however it is turned.
TEST(OcclusionMap, ASolidBoxDoesNotHideItself) {
    eh::View view = eh::viewFrom({0.0f, 1.6f, 0.0f}, eh::angleAxis(30.0f, eh::kUp), 70.0f, 16.0f / 9.0f);
    for (float turn : {0.0f, 17.0f, 45.0f, 89.0f, 133.0f}) {
        // A fresh map for each turn, or the box from an earlier turn could hide this one.
        eh::OcclusionMap map;
        map.begin(view.projection * view.view, view.eye, 1280, 720);
        // Tilting by half the turn as well keeps the faces from staying upright, so their depth
        // varies in both directions across the picture.
        eh::Quat q = eh::angleAxis(turn, eh::kUp) * eh::angleAxis(turn * 0.5f, {1.0f, 0.0f, 0.0f});
        eh::Vec3 centre{2.0f, 1.0f, 6.0f}, size{3.0f, 2.0f, 0.15f};
        map.addBox(centre, q, size);
        // The model asked about matches the solid exactly, so its nearest faces lie at the very
        // depth the map holds; equal depth has to count as seen.
        EXPECT_TRUE(map.mayBeSeen(centre, q, size)) << "turned " << turn;
    }
}

// A slit between two walls, a cell or two of the map wide and turned so that its edges cross the cells'
// rows aslant: the cells down its middle stay open, so what lies behind it shows.
TEST(OcclusionMap, ASlitBetweenTwoWallsStaysOpenAtAnySlant) {
    eh::View view = eh::viewFrom({0.0f, 0.0f, 0.0f}, eh::Quat{1.0f, 0.0f, 0.0f, 0.0f}, 70.0f, 16.0f / 9.0f);
    const eh::Vec3 wall{3.94f, 4.0f, 0.2f}, speck{0.05f, 0.05f, 0.05f};
    for (float slant : {0.0f, 8.0f, 30.0f, 45.0f, 71.0f}) {
        eh::Quat q = eh::angleAxis(slant, {0.0f, 0.0f, 1.0f});
        eh::OcclusionMap map;
        map.begin(view.projection * view.view, view.eye, 1280, 720);
        for (float side : {-1.0f, 1.0f})
            map.addBox(q * eh::Vec3{side * 2.01f, 0.0f, 0.0f} + eh::Vec3{0.0f, 0.0f, 5.0f}, q, wall);
        EXPECT_TRUE(map.mayBeSeen({0.0f, 0.0f, 10.0f}, q, speck)) << "slant " << slant;
        EXPECT_FALSE(map.mayBeSeen(q * eh::Vec3{1.0f, 0.0f, 0.0f} + eh::Vec3{0.0f, 0.0f, 10.0f}, q, speck))
            << "slant " << slant;
    }
}

}  // namespace
