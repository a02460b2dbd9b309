// Building a level's map: the Tiled file read, the road, trees, towers,
// Mother Tree, hidden defender and empty cells placed with their records,
// the battle controller's hand-over and the parking ring laid out. It runs
// once as the play scene opens, inside one frame.
#include "battle/GamePlayController.h"
#include "battle/GridController.h"
#include "map/Map.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Template.h"

#include <benchmark/benchmark.h>

namespace {

// The test fixture's level: 20 road tiles, 8 trees of every footprint, a
// tower, the Mother Tree, a hidden defender and about 80 empty cells.
const char* const kFixtureAssets = QM_DEFAULT_ASSETS_DIR "/../tests/fixtures/maps";

void BM_BuildMap(benchmark::State& state) {
    qm::Log::setEcho(false);
    qm::Resources::setRoot(kFixtureAssets);
    Map::STATIC_MAP_WORLD = 0;
    Map::STATIC_MAP_INDEX = 0;
    int cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qm::Engine::reset();
        qm::GameObject::Create("GridController")->AddComponent<GridController>();
        qm::GameObject::Create("GamePlayController")->AddComponent<GamePlayController>()->TimoHP =
            qm::GameObject::Create("TimoHP");
        Map* map = qm::GameObject::Create("Map")->AddComponent<Map>();
        state.ResumeTiming();
        map->InitBaseMap();
        cells = map->Items->childCount();
    }
    qm::Engine::reset();
    state.counters["itemsAndMarkers"] = cells;
}
BENCHMARK(BM_BuildMap)->Unit(benchmark::kMicrosecond);

} // namespace
