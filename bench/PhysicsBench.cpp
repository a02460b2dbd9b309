// The contacts pass at battle scale: monsters walking through defenders'
// range spheres with every layer meeting every other (no battle matrix), so
// the grid and the narrow phase carry all of it.
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace qm;

namespace {

// Counts contacts so the messages cost what a defender's list costs.
class RangeList : public Component {
public:
    int inRange = 0;
    void OnTriggerEnter(Collider*) override { ++inRange; }
    void OnTriggerExit(Collider*) override { --inRange; }
};

struct Battle {
    std::vector<GameObject*> monsters;

    Battle(int monsterCount, int defenderCount) {
        Log::setEcho(false);
        Engine::reset();
        // Defenders on a 15 × 10 grid of 13.333-unit cells, ranges of 2 to 4 cells.
        for (int d = 0; d < defenderCount; ++d) {
            GameObject* hero = GameObject::Create("hero");
            hero->transform()->setPosition({-93.333f + 13.333f * static_cast<float>(d % 15), 0,
                                            60 - 13.333f * static_cast<float>(1 + (d * 7) % 8)});
            auto* range = hero->AddComponent<SphereCollider>();
            range->isTrigger = true;
            range->radius = 13.333f * static_cast<float>(2 + d % 3);
            hero->AddComponent<RangeList>();
            GameObject* model = GameObject::Create("Dummy3D", hero->transform());
            model->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
        }
        for (int m = 0; m < monsterCount; ++m) {
            GameObject* monster = GameObject::Create("monster");
            GameObject* model = GameObject::Create("Dummy3D", monster->transform());
            // Solid: only the defenders' ranges are triggers, so monsters
            // walking in a crowd don't touch each other.
            auto* body = model->AddComponent<CapsuleCollider>();
            body->radius = 3;
            body->height = 10;
            body->center = {0, 5, 0};
            monsters.push_back(monster);
        }
        place(0);
    }
    ~Battle() { Engine::reset(); }

    // Monsters strung along a winding road across the map.
    void place(float t) {
        for (size_t i = 0; i < monsters.size(); ++i) {
            const float s = t + static_cast<float>(i) * 2.5f;
            monsters[i]->transform()->setPosition({std::fmod(s, 190.0f) - 95, 0, 50 * std::sin(s * 0.05f)});
        }
    }
};

void BM_ContactsPass(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    float t = 0;
    for (auto _ : state) {
        battle.place(t += 0.5f);
        Physics::step();
    }
    state.counters["contacts"] = Physics::contactCount();
}
BENCHMARK(BM_ContactsPass)->Args({100, 30})->Args({200, 60})->Unit(benchmark::kMicrosecond);

void BM_TapRay(benchmark::State& state) {
    Battle battle(100, 30);
    const Ray ray({0, 150, -150}, {0.1f, -1, 1});
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(ray, 1000, ~(1 << 6)));
}
BENCHMARK(BM_TapRay)->Unit(benchmark::kMicrosecond);

} // namespace
