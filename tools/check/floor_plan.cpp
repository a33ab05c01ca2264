// The floor plan's drawing: the top view of one level, the fixed points over it and the legend beside it.
#include "tools/check/floor_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/model.h"
#include "tools/check/house_facts.h"
#include "tools/check/raster.h"
#include "tools/check/world_box.h"

namespace plan {

using eh::Vec3;

namespace {

constexpr Rgb kInk{0.1f, 0.1f, 0.12f}, kWall{0.25f, 0.26f, 0.3f}, kVolume{0.55f, 0.15f, 0.65f},
    kDoor{0.7f, 0.12f, 0.1f}, kMarker{0.0f, 0.5f, 0.55f}, kWalk{0.3f, 0.75f, 0.35f},
    kHeld{0.05f, 0.05f, 0.05f}, kExit{0.05f, 0.55f, 0.1f}, kDoctor{0.85f, 0.1f, 0.1f},
    kPlayer{0.1f, 0.3f, 0.85f};

struct Item {
    const char* name;
    Rgb colour;
};
constexpr Item kItems[] = {
    {"kirka", {0.55f, 0.28f, 0.05f}}, {"salakood", {0.1f, 0.3f, 0.85f}}, {"voti1", {0.85f, 0.6f, 0.0f}}};

struct Level {
    const char* name;
    const char* title;
    float lo, hi;
};
constexpr Level kLevels[] = {{"ground", "ground floor", 317.0f, 320.5f},
                             {"cellar", "cellar", 314.5f, 317.5f}};

// A collider with its turned box and its bounds along the world axes, worked out once because many
// steps read them. The collider belongs to the scene, which has to outlive the part.
struct Part {
    const eh::Collider* collider;
    WorldBox box;
    Vec3 lo, hi;
};

constexpr float kScale = 46.0f;  // pixels per unit
constexpr float kMargin = 40.0f;
// Width in pixels of the strip to the right of the map; surfaces() takes it off the image's width
// again to stay out of it.
constexpr float kLegend = 330.0f;
constexpr float kText = 13.0f;

class Plan {
  public:
    Plan(const eh::Scene& scene, const Level& level, const Font& font)
        : scene_(scene), level_(level), font_(font) {
        for (auto& o : scene.objects()) {
            if (!o->activeInHierarchy()) continue;
            for (auto& c : o->components())
                if (auto* collider = dynamic_cast<const eh::Collider*>(c.get())) {
                    WorldBox box = worldBox(*collider);
                    parts_.push_back({collider, box, box.min(), box.max()});
                }
        }
        // Both levels share one frame, so the two pictures line up.
        x0_ = z0_ = std::numeric_limits<float>::infinity();
        x1_ = z1_ = -x0_;
        for (const Part& p : parts_)
            if (!p.collider->trigger && !onBody(*p.collider) && p.hi.y > kLevels[1].lo &&
                p.lo.y < kLevels[0].hi) {
                x0_ = std::min(x0_, p.lo.x), x1_ = std::max(x1_, p.hi.x);
                z0_ = std::min(z0_, p.lo.z), z1_ = std::max(z1_, p.hi.z);
            }
    }

    eh::Outcome draw(const std::filesystem::path& png, const std::vector<std::array<Vec3, 3>>* walk_mesh) {
        if (!(x1_ > x0_)) return eh::Outcome::failed("the scene has no solid colliders to draw");
        if (!floorLevel())
            return eh::Outcome::failed(std::string("no floor named \"ground\" on the ") + level_.title);
        int map_w = int((x1_ - x0_) * kScale + 2 * kMargin), map_h = int((z1_ - z0_) * kScale + 2 * kMargin);
        image_.emplace(map_w + int(kLegend), std::max(map_h, 760));
        surfaces(walk_mesh);
        grid();
        rooms();
        for (const Swing& s : swings()) swing(s);
        volumes();
        bodies();
        points();
        legend(float(map_w));
        // A picture that cannot be written stops the run, unlike a scene without a floor to draw.
        if (eh::Outcome written = image_->save(png); !written) throw std::runtime_error(written.why());
        return eh::Outcome::ok();
    }

  private:
    float px(float x) const { return (x - x0_) * kScale + kMargin; }
    float py(float z) const { return (z1_ - z) * kScale + kMargin; }
    float wx(float column) const { return (column - kMargin) / kScale + x0_; }
    float wz(float row) const { return z1_ - (row - kMargin) / kScale; }
    bool inLevel(float y) const { return y >= level_.lo && y <= level_.hi; }
    void label(float x, float y, const std::string& text, Rgb c = kInk, float size = kText) {
        font_.draw(*image_, x, y, text, size, c);
    }
    // A label at the first of the spots (top left corners) where it covers no label drawn before.
    void placeLabel(std::initializer_list<std::pair<float, float>> spots, const std::string& text, Rgb c,
                    float size) {
        float w = font_.width(text, size), h = size + 2;
        std::pair<float, float> at = *spots.begin();
        for (auto spot : spots) {
            bool free = std::none_of(taken_.begin(), taken_.end(), [&](const std::array<float, 4>& t) {
                return spot.first < t[2] && spot.first + w > t[0] && spot.second < t[3] &&
                       spot.second + h > t[1];
            });
            if (free) {
                at = spot;
                break;
            }
        }
        taken_.push_back({at.first, at.second, at.first + w, at.second + h});
        label(at.first, at.second, text, c, size);
    }

    // The most common top of the floors named "ground" on this level: heights in the plan are told from it.
    bool floorLevel() {
        std::map<int, int> tops;
        for (const Part& p : parts_)
            if (p.collider->object().name() == "ground" && inLevel(p.hi.y))
                ++tops[int(std::lround(p.hi.y * 100))];
        if (tops.empty()) return false;
        auto most =
            std::max_element(tops.begin(), tops.end(), [](auto& a, auto& b) { return a.second < b.second; });
        floor_ = most->first / 100.0f;
        return true;
    }

    static Rgb modelColour(const eh::SceneObject& o) {
        if (auto* m = o.get<eh::Model>(); m && m->colour.size() >= 3)
            return {m->colour[0], m->colour[1], m->colour[2]};
        return {0.6f, 0.6f, 0.6f};
    }

    // The top view: for every pixel the highest solid surface below the level's ceiling, coloured by what it
    // is.
    void surfaces(const std::vector<std::array<Vec3, 3>>* walk_mesh) {
        int w = image_->width() - int(kLegend), h = image_->height();
        std::vector<float> top(std::size_t(w) * h, -std::numeric_limits<float>::infinity());
        std::vector<int> owner(top.size(), -1);
        for (int i = 0; i < int(parts_.size()); ++i) {
            const Part& p = parts_[i];
            if (p.collider->trigger || onBody(*p.collider) || !p.collider->object().get<eh::Model>())
                continue;
            // Things up to a storey down show through openings in the floor; lintels over doorways are left
            // out so that a doorway reads as an opening.
            if (p.hi.y <= level_.lo - 3.0f || p.lo.y >= level_.hi || p.lo.y > floor_ + 1.9f) continue;
            for (int y = std::max(0, int(py(p.hi.z))); y < std::min(h, int(py(p.lo.z)) + 1); ++y)
                for (int x = std::max(0, int(px(p.lo.x))); x < std::min(w, int(px(p.hi.x)) + 1); ++x) {
                    auto span = p.box.spanAt(wx(x + 0.5f), wz(y + 0.5f));
                    if (!span || span->first >= level_.hi) continue;
                    float t = std::min(span->second, level_.hi);
                    std::size_t k = std::size_t(y) * w + x;
                    if (t > top[k]) top[k] = t, owner[k] = i;
                }
        }
        std::vector<char> walkable(top.size(), 0);
        if (walk_mesh)
            for (auto& tri : *walk_mesh)
                if (inLevel((tri[0].y + tri[1].y + tri[2].y) / 3)) markTriangle(tri, walkable, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::size_t k = std::size_t(y) * w + x;
                if (owner[k] < 0) continue;
                const Part& p = parts_[owner[k]];
                float above = top[k] - floor_;
                Rgb c = modelColour(p.collider->object());
                if (top[k] >= level_.hi - 1e-3f && p.hi.y - p.lo.y >= 1.5f)
                    c = kWall;
                else if (above < -0.03f)
                    c = mix({0.78f, 0.82f, 0.88f}, {0.45f, 0.5f, 0.6f}, std::min(-above / 3.0f, 1.0f));
                else if (above <= 0.03f)
                    c = mix(c, kWhite, 0.55f);
                else
                    c = mix(c, kWhite, 0.15f);
                image_->blend(x, y, c, 1.0f);
                if (walkable[k]) image_->blend(x, y, kWalk, 0.45f);
                // Outlines where one thing meets another, except between floors.
                bool edge = false;
                for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    std::size_t n = std::size_t(ny) * w + nx;
                    if (owner[n] != owner[k] && (std::abs(top[n] - top[k]) > 0.03f || owner[n] < 0))
                        edge = true;
                }
                if (edge) image_->blend(x, y, kInk, 0.6f);
            }
        // Solids nothing shows, such as a blocker or a ramp: dashed outlines.
        for (const Part& p : parts_)
            if (!p.collider->trigger && !onBody(*p.collider) && !p.collider->object().get<eh::Model>() &&
                p.hi.y > level_.lo && p.lo.y < level_.hi)
                outline(p.box, kInk, 1.2f, 4.0f);
    }

    // Each floor is named "ground" under its room: the room's name goes in the middle of its floor.
    void rooms() {
        for (const Part& p : parts_) {
            const eh::SceneObject& o = p.collider->object();
            if (o.name() != "ground" || !o.parent() || std::abs(p.hi.y - floor_) > 0.05f) continue;
            std::string name = o.parent()->name();
            std::replace(name.begin(), name.end(), '_', ' ');
            float w = font_.width(name, 16), cx = px(p.box.center.x), cy = py(p.box.center.z);
            if (w > (p.hi.x - p.lo.x) * kScale - 10) continue;
            placeLabel({{cx - w / 2, cy - 9}, {cx - w / 2, cy + 12}, {cx - w / 2, cy - 30}}, name,
                       {0.35f, 0.35f, 0.4f}, 16);
        }
    }

    void markTriangle(const std::array<Vec3, 3>& t, std::vector<char>& mask, int w, int h) const {
        float ax = px(t[0].x), ay = py(t[0].z), bx = px(t[1].x), by = py(t[1].z), cx = px(t[2].x),
              cy = py(t[2].z);
        float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        if (std::abs(area) < 1e-6f) return;
        for (int y = std::max(0, int(std::min({ay, by, cy})));
             y <= std::min(h - 1, int(std::max({ay, by, cy}))); ++y)
            for (int x = std::max(0, int(std::min({ax, bx, cx})));
                 x <= std::min(w - 1, int(std::max({ax, bx, cx}))); ++x) {
                float sx = x + 0.5f, sy = y + 0.5f;
                float u = ((bx - sx) * (cy - sy) - (by - sy) * (cx - sx)) / area;
                float v = ((cx - sx) * (ay - sy) - (cy - sy) * (ax - sx)) / area;
                if (u >= 0 && v >= 0 && u + v <= 1) mask[std::size_t(y) * w + x] = 1;
            }
    }

    void grid() {
        float right = px(x1_) + kMargin * 0.5f, bottom = py(z0_) + kMargin * 0.5f;
        // Lines stand at whole units: with x0_ at -3.4 the first is at -3.
        for (int x = int(std::ceil(x0_)); x <= int(x1_); ++x) {
            image_->line(px(x), kMargin * 0.5f, px(x), bottom, kInk, 1.0f, 0.0f, 0.12f);
            if (x % 2 == 0) label(px(x) - 12, 4, std::to_string(x), kInk, 11);
        }
        for (int z = int(std::ceil(z0_)); z <= int(z1_); ++z) {
            image_->line(kMargin * 0.5f, py(z), right, py(z), kInk, 1.0f, 0.0f, 0.12f);
            if (z % 2 == 0) label(2, py(z) - 7, std::to_string(z), kInk, 11);
        }
    }

    // Draws the section through the middle of the box, which is its footprint when it is turned
    // about the vertical only. The corners run (-x, -z), (+x, -z), (+x, +z), (-x, +z), so joining
    // each to the next goes round without crossing.
    void outline(const WorldBox& box, Rgb c, float width, float dash = 0.0f) {
        std::array<Vec3, 4> q;
        for (int i = 0; i < 4; ++i)
            q[i] = box.center + box.rotation * Vec3{(i == 1 || i == 2) ? box.half.x : -box.half.x, 0.0f,
                                                    i >= 2 ? box.half.z : -box.half.z};
        for (int i = 0; i < 4; ++i)
            image_->line(px(q[i].x), py(q[i].z), px(q[(i + 1) % 4].x), py(q[(i + 1) % 4].z), c, width, dash);
    }

    const eh::SceneObject* find(const char* name) const { return scene_.findByName(name); }

    // The closed leaf, the open leaf and the arc its far end travels.
    void swing(const Swing& s) {
        const eh::SceneObject *leaf = find(s.leaf), *hinge = find(s.hinge);
        if (!leaf || !hinge || !inLevel(hinge->position().y)) return;
        Vec3 h = hinge->position();
        Vec3 far{0.0f};
        float length = 0.0f;
        for (const Part& p : parts_) {
            if (p.collider->trigger) continue;
            bool mine = false;
            for (const eh::SceneObject* o = &p.collider->object(); o; o = o->parent())
                mine = mine || o == leaf;
            if (!mine) continue;
            for (Vec3 c : p.box.corners()) {
                float d = std::hypot(c.x - h.x, c.z - h.z);
                if (d > length) length = d, far = c;
            }
        }
        if (length <= 0.0f) return;
        Vec3 arm{far.x - h.x, 0.0f, far.z - h.z};
        Vec3 prev = arm;
        for (int i = 1; i <= 24; ++i) {
            Vec3 next = eh::angleAxis(s.sense * s.degrees * i / 24.0f, eh::kUp) * arm;
            image_->line(px(h.x + prev.x), py(h.z + prev.z), px(h.x + next.x), py(h.z + next.z), kDoor, 1.2f,
                         3.0f);
            prev = next;
        }
        image_->line(px(h.x), py(h.z), px(h.x + prev.x), py(h.z + prev.z), kDoor, 3.0f);
        image_->disc(px(h.x), py(h.z), 3.0f, kDoor);
        float ex = px(h.x + prev.x), ey = py(h.z + prev.z), w = font_.width(s.leaf, 11);
        placeLabel({{ex + 3, ey - 6},
                    {ex - w - 3, ey - 6},
                    {ex + 3, ey + 2},
                    {ex - w - 3, ey - 16},
                    {ex + 3, ey - 16}},
                   s.leaf, kDoor, 11);
    }

    void volumes() {
        for (const Part& p : parts_) {
            if (!p.collider->trigger || onBody(*p.collider) || !inLevel(p.box.center.y)) continue;
            outline(p.box, kVolume, 1.6f);
            const std::string& name = p.collider->object().name();
            float w = font_.width(name, 11.5f);
            placeLabel({{px(p.lo.x) + 3, py(p.hi.z) + 2},
                        {px(p.lo.x) + 3, py(p.lo.z) - 16},
                        {px(p.hi.x) - w - 3, py(p.hi.z) + 2},
                        {px(p.hi.x) - w - 3, py(p.lo.z) - 16},
                        {px(p.lo.x), py(p.hi.z) - 16},
                        {px(p.lo.x), py(p.lo.z) + 2}},
                       name, kVolume, 11.5f);
        }
    }

    // The player, the doctor with his volumes, and the items and sticks, each where the scene puts it.
    void bodies() {
        for (auto& o : scene_.objects()) {
            if (!o->activeInHierarchy() || !o->get<eh::Rigidbody>() || !inLevel(o->position().y)) continue;
            Rgb c = o->name() == "pohimangija" ? kPlayer
                    : o->name() == "doktor"    ? kDoctor
                                               : Rgb{0.75f, 0.35f, 0.0f};
            for (const Part& p : parts_) {
                const eh::SceneObject* at = &p.collider->object();
                while (at && at != o.get() && !at->get<eh::Rigidbody>()) at = at->parent();
                if (at != o.get()) continue;
                if (p.collider->trigger) {
                    if (o->name() == "doktor") {
                        outline(p.box, kDoctor, 1.0f, 3.0f);
                        const std::string& name = p.collider->object().name();
                        float w = font_.width(name, 10);
                        placeLabel({{px(p.hi.x) - w - 2, py(p.hi.z) + 1},
                                    {px(p.lo.x) + 2, py(p.hi.z) + 1},
                                    {px(p.hi.x) - w - 2, py(p.lo.z) - 13},
                                    {px(p.lo.x) + 2, py(p.lo.z) - 13}},
                                   name, kDoctor, 10);
                    }
                    continue;
                }
                image_->fill(px(p.lo.x), py(p.hi.z), px(p.hi.x), py(p.lo.z), c, 0.55f);
                outline(p.box, c, 1.5f);
            }
            Vec3 at = o->position(), ahead = at + o->forward() * 0.6f;
            image_->line(px(at.x), py(at.z), px(ahead.x), py(ahead.z), c, 2.0f);
            float x = px(at.x), y = py(at.z), w = font_.width(o->name(), 11.5f);
            placeLabel({{x + 6, y + 4}, {x + 6, y - 18}, {x - w - 6, y + 4}, {x - w - 6, y - 18}}, o->name(),
                       c, 11.5f);
        }
    }

    void points() {
        for (const char* name : markerNames())
            if (const eh::SceneObject* o = find(name); o && inLevel(o->position().y)) {
                Vec3 p = o->position();
                float x = px(p.x), y = py(p.z), w = font_.width(name, 12);
                image_->disc(x, y, 5.0f, kMarker);
                placeLabel({{x + 7, y + 1},
                            {x + 7, y - 16},
                            {x - w - 7, y + 1},
                            {x - w - 7, y - 16},
                            {x - w / 2, y + 8}},
                           name, kMarker, 12);
            }
        for (const SpawnRow& row : spawnRows()) {
            if (!inLevel(row.at.y)) continue;
            Rgb c = kInk;
            for (const Item& item : kItems)
                if (std::string(item.name) == row.item) c = item.colour;
            float x = px(row.at.x), y = py(row.at.z);
            image_->line(x - 4, y - 4, x + 4, y + 4, c, 2.0f);
            image_->line(x - 4, y + 4, x + 4, y - 4, c, 2.0f);
            label(x + 3, y + 1, std::to_string(row.row), c, 10.5f);
        }
        for (const HidingPoints& place : hidingPlaces()) {
            if (inLevel(place.held.y)) {
                float x = px(place.held.x), y = py(place.held.z);
                image_->disc(x, y, 5.0f, kHeld);
                image_->disc(x, y, 2.5f, kWhite);
            }
            if (inLevel(place.exit.y)) {
                Vec3 e = place.exit;
                Vec3 f = eh::angleAxis(place.exit_yaw, eh::kUp) * eh::kForward;
                image_->disc(px(e.x), py(e.z), 4.5f, kExit);
                image_->line(px(e.x), py(e.z), px(e.x + f.x * 0.5f), py(e.z + f.z * 0.5f), kExit, 2.0f);
                std::string text = std::string(place.volume) + " exit";
                float x = px(e.x), y = py(e.z), w = font_.width(text, 10.5f);
                placeLabel({{x + 5, y + 2}, {x - w - 5, y + 2}, {x + 5, y - 15}, {x - w - 5, y - 15}}, text,
                           kExit, 10.5f);
            }
        }
        for (const Placement& d : doctorPlacements()) {
            if (!inLevel(d.at.y)) continue;
            float x = px(d.at.x), y = py(d.at.z);
            image_->diamond(x, y, 6.5f, kDoctor);
            std::string text = std::string("doctor at ") + d.table;
            float w = font_.width(text, 10.5f);
            placeLabel({{x + 8, y - 6}, {x - w - 8, y - 6}, {x + 8, y + 4}, {x - w - 8, y - 16}}, text,
                       kDoctor, 10.5f);
        }
    }

    void legend(float x) {
        image_->fill(x, 0, float(image_->width()), float(image_->height()), {0.96f, 0.96f, 0.95f});
        float y = 16;
        auto line = [&](const std::string& text, Rgb c = kInk, float size = kText) {
            label(x + 14, y, text, c, size);
            y += size + 7;
        };
        line("escape-house: mainscene", kInk, 17);
        line(std::string(level_.title) + " (y " + number(level_.lo) + " to " + number(level_.hi) + ")", kInk,
             15);
        line("floor surface at y " + number(floor_));
        y += 6;
        line("North (+z) is up, x grows to the right.");
        line("Grid: 1 unit, labelled every 2 units.");
        image_->line(x + 14, y + 6, x + 14 + 2 * kScale, y + 6, kInk, 3.0f);
        label(x + 20 + 2 * kScale, y - 2, "2 units", kInk);
        y += 26;
        auto key = [&](Rgb c, const std::string& text, int shape) {
            float cx = x + 24, cy = y + 8;
            if (shape == 0) image_->fill(cx - 9, cy - 6, cx + 9, cy + 6, c);
            if (shape == 1) image_->line(cx - 9, cy, cx + 9, cy, c, 2.0f);
            if (shape == 2) image_->disc(cx, cy, 5, c);
            if (shape == 3)
                image_->line(cx - 4, cy - 4, cx + 4, cy + 4, c, 2),
                    image_->line(cx - 4, cy + 4, cx + 4, cy - 4, c, 2);
            if (shape == 4) image_->line(cx - 9, cy, cx + 9, cy, c, 1.5f, 3.0f);
            if (shape == 5) image_->diamond(cx, cy, 6.5f, c);
            label(x + 42, y, text);
            y += 21;
        };
        key(kWall, "wall (cut at the top of the level)", 0);
        key(mix({0.55f, 0.42f, 0.28f}, kWhite, 0.15f), "furniture, in its own colour", 0);
        key(mix({0.42f, 0.3f, 0.2f}, kWhite, 0.55f), "floor", 0);
        key({0.6f, 0.66f, 0.75f}, "below the floor (stairs going down)", 0);
        key(mix(kWhite, kWalk, 0.45f), "walk mesh", 0);
        key(kInk, "solid nothing shows (blocker, ramp)", 4);
        key(kVolume, "trigger volume, with its name", 1);
        key(kDoor, "door leaf open, its swing dashed", 1);
        key(kMarker, "way point or marker", 2);
        for (const Item& item : kItems) key(item.colour, std::string("spawn row of ") + item.name, 3);
        key(kHeld, "held point of a hiding place", 2);
        key(kExit, "exit point, line: exit yaw", 2);
        key(kDoctor, "doctor placed at a table; his volumes", 5);
        key(kPlayer, "player at the start", 2);
    }

    static std::string number(float v) {
        char buf[32];
        // %g drops trailing zeros: 317 and 320.5, where std::to_string would give 317.000000.
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }

    const eh::Scene& scene_;
    const Level& level_;
    const Font& font_;
    std::vector<Part> parts_;
    float x0_, x1_, z0_, z1_;
    float floor_ = 0.0f;
    // Empty until draw() has worked out the size, so nothing may be drawn before that.
    std::optional<Image> image_;
    // Left, top, right and bottom of each label set by placeLabel(), in pixels.
    std::vector<std::array<float, 4>> taken_;
};

}  // namespace

eh::Outcome drawFloorPlan(const eh::Scene& scene, const std::string& level, const std::filesystem::path& png,
                          const std::vector<std::array<Vec3, 3>>* walk_mesh) {
    const Level* chosen = nullptr;
    for (const Level& l : kLevels)
        if (level == l.name) chosen = &l;
    if (!chosen)
        return eh::Outcome::failed("unknown level \"" + level + "\"; the house has ground and cellar");
    static const std::filesystem::path kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    Font font;
    if (eh::Outcome loaded = font.load(kFontFile); !loaded) return loaded;
    return Plan(scene, *chosen, font).draw(png, walk_mesh);
}

}  // namespace plan
