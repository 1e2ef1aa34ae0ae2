// One headless frame (World::step at 60 frames a second) of a world full of moving colliders:
// every object has a behaviour that moves it a little each frame, a rigid body, a trigger
// collider (boxes and spheres in turn) and a renderer, and one camera watches the road.
// Objects sit along a road a little over a unit apart and sway sideways, so that neighbours
// overlap now and then and trigger messages flow at a steady rate per object.
//
// Aim: 1,000 colliders in under 1 ms a frame on one core, cost growing no faster than the
// number of colliders (see the BigO line and the per-collider counter).
//
// Figures (Release, shared container, load 7 to 11, old and new binaries alternately):
//   BM_Frame/1000        before 547-735 us   after 576-740 us
//   BM_PhysicsStep/1000  before 349-368 us   after 384-478 us
//   BM_Visibility/1000   before 67-99 us     after 0.1 us (no object here follows its visibility)
//   BM_VisibilityEveryFlagRead/1000: 42-53 us (the pass and every flag read, as the window does)
// The moving colliders' broad-phase boxes reach ahead of them (physics.cpp), which saves the
// gameplay frame a third of its physics; here every collider turns back and forth and sits among
// neighbours, so the longer boxes propose more pairs and the frame is up to a third dearer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::World;

constexpr float kFrame = 1.0f / 60.0f;

// Sways its object sideways; half of them through their rigid body's velocity, the other half
// by kinematic moves, which are the two ways the game moves things.
class Sway : public engine::Behaviour {
public:
    TILT_TYPE(Sway)
    Sway(float phase, bool kinematic) : phase_(phase), kinematic_(kinematic) {}
    void start() override {
        body_ = gameObject().getComponent<engine::Rigidbody>();
        home_ = transform().position();
    }
    void update() override {
        const float t = static_cast<float>(world().time().time) * 2.0f + phase_;
        if (kinematic_) {
            body_->movePosition(home_ + glm::vec3(0.8f * std::sin(t), 0, 0));
        } else {
            body_->velocity = {1.6f * std::cos(t), 0, 0};
        }
    }
    void onTriggerEnter(engine::Collider&) override { ++enters; }
    void onTriggerExit(engine::Collider&) override { ++exits; }

    static inline long enters = 0;
    static inline long exits = 0;

private:
    float phase_;
    bool kinematic_;
    engine::Rigidbody* body_ = nullptr;
    glm::vec3 home_{0.0f};
};

std::unique_ptr<World> makeWorld(int colliders) {
    auto w = std::make_unique<World>();
    GameObject* cam = w->createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 6, -10};
    cam->transform().setLocalEulerAngles({20, 0, 0});
    cam->addComponent<engine::Camera>()->farClipPlane = 300;

    // Ten lanes; rows 1.2 apart along the road; each object sways 0.8 to either side of its
    // lane, lanes 1.5 apart, so neighbouring lanes overlap for part of each sway.
    for (int i = 0; i < colliders; ++i) {
        GameObject* o = w->createObject("thing");
        const int lane = i % 10;
        const int row = i / 10;
        o->transform().localPosition = {(lane - 4.5f) * 1.5f, 0, row * 1.2f};
        const bool kinematic = i % 2 == 1;
        auto* body = o->addComponent<engine::Rigidbody>();
        body->isKinematic = kinematic;
        if (i % 3 == 0)
            o->addComponent<engine::SphereCollider>(0.5f, true);
        else
            o->addComponent<engine::BoxCollider>(glm::vec3(1.0f), true);
        o->addComponent<engine::MeshRenderer>();
        o->addComponent<Sway>(static_cast<float>(i) * 0.7f, kinematic);
    }
    w->runFrames(10);  // everything started and in the physics world
    return w;
}

// Every benchmark here at 100, 1,000 and 10,000 colliders, with the cost's growth fitted.
void byColliders(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}

void BM_Frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto w = makeWorld(n);
    Sway::enters = Sway::exits = 0;
    for (auto _ : state) w->step(kFrame);
    state.SetComplexityN(n);
    state.counters["colliders"] = w->physics().colliderCount();
    state.counters["contacts"] = w->physics().contactCount();
    state.counters["enters/frame"] =
        benchmark::Counter(static_cast<double>(Sway::enters), benchmark::Counter::kAvgIterations);
    state.counters["per_collider"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Apply(byColliders);

// The physics step alone, for the share of the frame it takes; free bodies turn back every
// second so that the overlaps stay as dense as in the frame above.
void BM_PhysicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto w = makeWorld(n);
    std::vector<engine::Rigidbody*> free;
    for (auto* b : w->findObjectsOfType<engine::Rigidbody>())
        if (!b->isKinematic) free.push_back(b);
    long steps = 0;
    for (auto _ : state) {
        if (++steps % 60 == 0)
            for (auto* b : free) b->velocity = -b->velocity;
        w->physics().step(kFrame);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_PhysicsStep)->Apply(byColliders);

// Visibility alone. The pass follows only objects whose behaviours handle leaving the view
// (none here), so this is the headless cost; the flags are worked out when read.
void BM_Visibility(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto w = makeWorld(n);
    for (auto _ : state) w->cameras().updateVisibility();
    state.SetComplexityN(n);
}
BENCHMARK(BM_Visibility)->Apply(byColliders);

// The pass and every renderer's flag read, as the window's renderer reads them each frame.
void BM_VisibilityEveryFlagRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto w = makeWorld(n);
    const std::vector<engine::MeshRenderer*> renderers =
        w->findObjectsOfType<engine::MeshRenderer>();
    long visible = 0;
    for (auto _ : state) {
        w->cameras().updateVisibility();
        for (const engine::MeshRenderer* r : renderers) visible += r->isVisible() ? 1 : 0;
    }
    state.SetComplexityN(n);
    state.counters["visible"] =
        benchmark::Counter(static_cast<double>(visible), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VisibilityEveryFlagRead)->Apply(byColliders);

}  // namespace
