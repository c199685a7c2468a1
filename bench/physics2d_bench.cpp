// 500 dynamic circles dropped into a box, one fixed step per iteration: through the engine (a
// runtime frame of one fixed step: transforms read and written, shapes checked, triggers
// collected) against the same scene in plain Box2D. The scene is dropped anew every 300 steps,
// outside the timing, so the figures cover falling, piling and settling alike.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "RatioReporter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace {

constexpr int COUNT = 500;
constexpr int STEPS_PER_DROP = 300;
constexpr float STEP = 0.02f;
constexpr float UNITS = 100;  // pixels per metre, the engine's default
constexpr float RADIUS = 8;   // pixels
constexpr float BOX = 600;    // inner width and height, pixels
constexpr float WALL = 20;

// Where ball i starts: a grid of 25 columns, each row shifted a little so the pile is not a stack.
engine::Vector2 Start(int i) {
    int col = i % 25, row = i / 25;
    return {-BOX / 2 + 20 + col * 22.5f + (row % 2) * 5.0f, -BOX / 2 + 40 + row * 25.0f};
}

struct Wall {
    float x, y, w, h;
};
const Wall WALLS[] = {{0, -BOX / 2 - WALL / 2, BOX + 2 * WALL, WALL},
                      {0, BOX / 2 + WALL / 2, BOX + 2 * WALL, WALL},
                      {-BOX / 2 - WALL / 2, 0, WALL, BOX},
                      {BOX / 2 + WALL / 2, 0, WALL, BOX}};

class EngineScene {
public:
    EngineScene() {
        runtime = std::make_unique<engine::Runtime>();
        engine::Physics2D::SetUnitsPerMeter(UNITS);
        for (const Wall& w : WALLS) {
            auto* go = engine::GameObject::Create("wall");
            go->transform()->SetPosition({w.x, w.y, 0});
            go->AddComponent<engine::BoxCollider2D>()->SetSize({w.w, w.h});
        }
        for (int i = 0; i < COUNT; ++i) {
            auto* go = engine::GameObject::Create("ball");
            go->transform()->SetPosition(Start(i));
            go->AddComponent<engine::Rigidbody2D>();
            go->AddComponent<engine::CircleCollider2D>()->SetRadius(RADIUS);
        }
        runtime->Tick(0);  // starts
    }
    void Step() { runtime->Tick(STEP); }
    std::unique_ptr<engine::Runtime> runtime;
};

class PlainScene {
public:
    PlainScene() : world(b2Vec2(0, -9.81f)) {
        const float m = 1 / UNITS;
        for (const Wall& w : WALLS) {
            b2BodyDef def;
            def.position.Set(w.x * m, w.y * m);
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(w.w * m / 2, w.h * m / 2);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
        }
        for (int i = 0; i < COUNT; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            engine::Vector2 p = Start(i);
            def.position.Set(p.x * m, p.y * m);
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = RADIUS * m;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
            // A mass of 1, as the engine's bodies have by default.
            b2MassData md;
            body->GetMassData(&md);
            md.I *= 1 / md.mass;
            md.mass = 1;
            body->SetMassData(&md);
        }
    }
    void Step() { world.Step(STEP, 8, 3); }
    b2World world;
};

template <class Scene>
void RunScene(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    int steps = 0;
    for (auto _ : state) {
        if (steps == STEPS_PER_DROP) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<Scene>();
            steps = 0;
            state.ResumeTiming();
        }
        scene->Step();
        ++steps;
    }
    state.counters["bodies"] = COUNT;
}

void BM_EngineStep500Circles(benchmark::State& state) { RunScene<EngineScene>(state); }
void BM_PlainBox2DStep500Circles(benchmark::State& state) { RunScene<PlainScene>(state); }

}  // namespace

BENCHMARK(BM_EngineStep500Circles)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_PlainBox2DStep500Circles)->Unit(benchmark::kMicrosecond)->Iterations(3000);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("engine / plain Box2D (500 circles, per step)", "BM_EngineStep500Circles",
                        "BM_PlainBox2DStep500Circles");
    benchmark::Shutdown();
    return 0;
}
