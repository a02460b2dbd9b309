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

#include <filesystem>
#include <string>

namespace {

// The test fixture's level: 20 road tiles, 8 trees of every footprint, a
// tower, the Mother Tree, a hidden defender and about 80 empty cells.
const char* const kFixtureAssets = QM_DEFAULT_ASSETS_DIR "/../tests/fixtures/maps";

// Builds the level (world, map) under the assets root and reports the count
// of placed items and markers.
void buildMapLoop(benchmark::State& state, const char* assetsRoot, int world, int mapIndex) {
    qm::Log::setEcho(false);
    qm::Resources::setRoot(assetsRoot);
    Map::STATIC_MAP_WORLD = world;
    Map::STATIC_MAP_INDEX = mapIndex;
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

void BM_BuildMap(benchmark::State& state) { buildMapLoop(state, kFixtureAssets, 0, 0); }
BENCHMARK(BM_BuildMap)->Unit(benchmark::kMicrosecond);

// The largest shipped level (by file size: the most road, paths and trees),
// built with the real models.
void BM_BuildLargestShippedMap(benchmark::State& state) {
    namespace fs = std::filesystem;
    int bestWorld = 0, bestMap = 0;
    std::uintmax_t bestSize = 0;
    for (int w = 0; w < 2; ++w) {
        for (int m = 0; m < 20; ++m) {
            std::error_code ec;
            auto size = fs::file_size(fs::path(QM_DEFAULT_ASSETS_DIR) / "Map" / std::to_string(w) /
                                          (std::to_string(m) + ".json"),
                                      ec);
            if (!ec && size > bestSize) {
                bestSize = size;
                bestWorld = w;
                bestMap = m;
            }
        }
    }
    state.SetLabel("Map/" + std::to_string(bestWorld) + "/" + std::to_string(bestMap));
    buildMapLoop(state, QM_DEFAULT_ASSETS_DIR, bestWorld, bestMap);
}
BENCHMARK(BM_BuildLargestShippedMap)->Unit(benchmark::kMicrosecond);

} // namespace
