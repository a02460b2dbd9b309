// One engine tick of the play scene, idle and in full battle: what a
// 1000x simulator has to fit into 16.7 us. The world is the battle's shape
// without its game code: a 15 x 10 grid of 13.333-unit cells, trees,
// defenders' range spheres on the attack layer and a crowd of monsters
// walking the road, with the battle's layer matrix (the attack layer meets
// layer 0 only).
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace qm;

namespace {

constexpr float kCell = 13.333f;
constexpr int kAttackLayer = 6;

// Counts the monsters in range the way a defender's list does.
class InRange : public Component {
public:
    int count = 0;
    void OnTriggerEnter(Collider*) override { ++count; }
    void OnTriggerExit(Collider*) override { --count; }
};

Vector3 cellCentre(int col, int row) {
    return {(static_cast<float>(col) - 7) * kCell, 0, (static_cast<float>(row) - 4.5f) * kCell};
}

struct PlayScene {
    std::vector<GameObject*> monsters;

    explicit PlayScene(int monsterCount) {
        Log::setEcho(false);
        Engine::reset();
        Physics::resetLayerCollisions();
        for (int a = 0; a < 32; ++a)
            for (int b = a; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, true);
        Physics::IgnoreLayerCollision(0, kAttackLayer, false);

        GameObject* map = GameObject::Create("Map");
        // 60 cells that can be built on, as tap targets.
        for (int i = 0; i < 60; ++i) {
            GameObject* cell = GameObject::Create("cell", map->transform());
            cell->transform()->setLocalPosition(cellCentre(i % 15, (i / 15) * 2 + 1));
            cell->AddComponent<BoxCollider>()->size = {kCell, 1, kCell};
        }
        // 30 trees.
        for (int i = 0; i < 30; ++i) {
            GameObject* tree = GameObject::Create("tree", map->transform());
            tree->tag = "item";
            tree->transform()->setLocalPosition(cellCentre((i * 4) % 15, (i / 15) * 8 + 0) + Vector3(0, 5, 0));
            tree->AddComponent<BoxCollider>()->size = {8, 10, 8};
        }
        // 30 defenders' range spheres of 2 to 2.5 cells (the defenders' 128 to
        // 160 table units).
        for (int d = 0; d < 30; ++d) {
            GameObject* hero = GameObject::Create("hero", map->transform());
            hero->transform()->setLocalPosition(cellCentre(d % 15, (d / 15) * 2 + 1 + (d % 2) * 4));
            GameObject* range = GameObject::Create("range", hero->transform());
            range->layer = kAttackLayer;
            auto* sphere = range->AddComponent<SphereCollider>();
            sphere->isTrigger = true;
            sphere->radius = kCell * (2 + 0.25f * static_cast<float>(d % 3));
            range->AddComponent<InRange>();
        }
        for (int m = 0; m < monsterCount; ++m) {
            GameObject* monster = GameObject::Create("monster");
            GameObject* dummy = GameObject::Create("Dummy3D", monster->transform());
            dummy->tag = "enemy";
            auto* body = dummy->AddComponent<CapsuleCollider>();
            body->isTrigger = true;
            body->radius = 3;
            body->height = 10;
            body->center = {0, 5, 0};
            monsters.push_back(monster);
        }
        walk(0);
        Engine::step(Engine::kFixedStep);
    }
    ~PlayScene() {
        Engine::reset();
        Physics::resetLayerCollisions();
    }

    // The crowd strung along a winding road across the map.
    void walk(float t) {
        for (size_t i = 0; i < monsters.size(); ++i) {
            const float s = t + static_cast<float>(i) * 1.9f;
            monsters[i]->transform()->setPosition({std::fmod(s, 200.0f) - 100, 0, 55 * std::sin(s * 0.04f)});
        }
    }
};

void BM_IdleTick(benchmark::State& state) {
    PlayScene scene(0);
    for (auto _ : state) Engine::step(Engine::kFixedStep);
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

// The whole tick: the crowd moves (as the monsters' Update would), then the engine steps.
void BM_BattleTick(benchmark::State& state) {
    PlayScene scene(100);
    float t = 0;
    for (auto _ : state) {
        scene.walk(t += 0.3f);
        Engine::step(Engine::kFixedStep);
    }
    state.counters["contacts"] = Physics::contactCount();
}
BENCHMARK(BM_BattleTick)->Unit(benchmark::kMicrosecond);

// The contacts pass alone for the same crowd.
void BM_BattlePhysics(benchmark::State& state) {
    PlayScene scene(100);
    float t = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.walk(t += 0.3f);
        state.ResumeTiming();
        Physics::step();
    }
    state.counters["contacts"] = Physics::contactCount();
}
BENCHMARK(BM_BattlePhysics)->Unit(benchmark::kMicrosecond);

} // namespace
