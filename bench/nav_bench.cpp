// The walk mesh of a house-sized scene: about 300 boxes over a ground floor and a cellar joined by stairs,
// rooms with doorways and furniture, at the real house's coordinates. Baked once at scene load.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/core/scene.h"
#include "platform/nav/navigation.h"
#include "platform/nav/walk_mesh_geometry.h"
#include "platform/nav/walk_mesh_input.h"
#include "platform/physics/collider.h"

namespace {

using eh::Vec3;

constexpr float kFloor = 318.18f;
constexpr float kCellar = 315.4f;
constexpr float kX0 = 427, kX1 = 448, kZ0 = 1008, kZ1 = 1027;
constexpr int kBoxes = 300;

class House {
  public:
    House() : scene_("bench"), root_(&scene_.create("House")) {
        root_->add<eh::WalkMeshGeometry>();
        // Cellar and ground floor, with a hole over the stairs in the south-west corner.
        box({kX0, kCellar - 0.2f, kZ0}, {kX1, kCellar, kZ1});
        box({kX0 + 1.4f, kFloor - 0.2f, kZ0}, {kX1, kFloor, kZ1});
        box({kX0, kFloor - 0.2f, kZ0 + 5.0f}, {kX0 + 1.4f, kFloor, kZ1});
        box({kX0, kFloor + 2.8f, kZ0}, {kX1, kFloor + 3.0f, kZ1});
        for (float y : {kCellar, kFloor}) {
            box({kX0 - 0.2f, y, kZ0 - 0.2f}, {kX1 + 0.2f, y + 2.6f, kZ0});
            box({kX0 - 0.2f, y, kZ1}, {kX1 + 0.2f, y + 2.6f, kZ1 + 0.2f});
            box({kX0 - 0.2f, y, kZ0}, {kX0, y + 2.6f, kZ1});
            box({kX1, y, kZ0}, {kX1 + 0.2f, y + 2.6f, kZ1});
        }
        for (int i = 1; i <= 16; ++i)
            box({kX0, kCellar, kZ0 + 0.3f * static_cast<float>(i - 1)},
                {kX0 + 1.4f, kCellar + 0.17f * static_cast<float>(i), kZ0 + 5.0f});
        // Four by three rooms on the ground floor, every wall with a doorway in its middle.
        const float xs[] = {kX0, 432.25f, 437.5f, 442.75f, kX1};
        const float zs[] = {kZ0, 1014.33f, 1020.66f, kZ1};
        for (int line = 1; line <= 2; ++line)
            for (int room = 0; room < 4; ++room) wall(xs[room], zs[line], xs[room + 1], zs[line]);
        for (int line = 1; line <= 3; ++line)
            for (int room = 0; room < 3; ++room) wall(xs[line], zs[room], xs[line], zs[room + 1]);
        // Furniture scattered over both floors until the house has its boxes.
        while (count_ < kBoxes) {
            float x = uniform(kX0 + 2.0f, kX1 - 1.5f), z = uniform(kZ0 + 0.5f, kZ1 - 1.5f);
            float y = count_ % 3 == 0 ? kCellar : kFloor;
            box({x, y, z}, {x + uniform(0.3f, 1.2f), y + uniform(0.4f, 2.0f), z + uniform(0.3f, 1.2f)});
        }
    }
    const eh::Scene& scene() const { return scene_; }
    eh::Scene& scene() { return scene_; }

  private:
    void box(Vec3 lo, Vec3 hi) {
        eh::SceneObject& o = scene_.create("Box" + std::to_string(count_++), root_);
        o.setPosition((lo + hi) * 0.5f);
        Vec3 size = hi - lo;
        o.add<eh::BoxCollider>().size = {size.x, size.y, size.z};
    }
    // A wall from one point to another with a 1-wide doorway halfway.
    void wall(float x0, float z0, float x1, float z1) {
        Vec3 a{x0, kFloor, z0}, b{x1, kFloor, z1};
        Vec3 mid = (a + b) * 0.5f, along = glm::normalize(b - a), across{along.z, 0, -along.x};
        auto piece = [&](Vec3 from, Vec3 to) {
            Vec3 lo = glm::min(from, to) - across * 0.1f, hi = glm::max(from, to) + across * 0.1f;
            box(glm::min(lo, hi), glm::max(lo, hi) + Vec3{0, 2.6f, 0});
        };
        piece(a, mid - along * 0.5f);
        piece(mid + along * 0.5f, b);
    }
    // The same furniture every run.
    float uniform(float lo, float hi) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    }

    eh::Scene scene_;
    eh::SceneObject* root_;
    int count_ = 0;
    std::uint32_t seed_ = 12345u;
};

void BM_GatherHouseGeometry(benchmark::State& state) {
    House house;
    for (auto _ : state) benchmark::DoNotOptimize(eh::walkMeshInput(house.scene()));
}
BENCHMARK(BM_GatherHouseGeometry)->Unit(benchmark::kMillisecond);

void BM_BakeHouse(benchmark::State& state) {
    House house;
    eh::WalkMeshInput input = eh::walkMeshInput(house.scene());
    eh::Navigation nav;
    for (auto _ : state)
        if (eh::Outcome baked = nav.bake(input, eh::WalkMeshSettings{}); !baked)
            state.SkipWithError(baked.why().c_str());
    state.counters["triangles"] = static_cast<double>(input.triangles.size() / 3);
    state.counters["walkTriangles"] = static_cast<double>(nav.walkMeshTriangles().triangles.size() / 3);
}
BENCHMARK(BM_BakeHouse)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
