/*
 * Puts together the objects of the battle scene for the world stored in KvUserMap, and returns the
 * camera handler and the map builder. The world number picks the sky and the ground template,
 * while the terrain layers cover the whole run of worlds. The builder leaves here with its layers,
 * ground renderer and a callback that later passes the level to the battle controller.
 */
#include "scenes/MapView.h"

#include <string>

#include "battle/GridController.h"
#include "camera/InteractUserMap.h"
#include "data/ItemData.h"
#include "data/MapLevelData.h"
#include "map/Map.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "scenes/MapCameraRig.h"
#include "scenes/SceneKit.h"
#include "storage/KvUserMap.h"

using namespace qm;

namespace scenes {
namespace {

std::string groundPath(int world) { return "Map/Ground/" + std::to_string(world); }

// Each world's ground look is the first part of its island, so the builder's
// per-world colour and the island's own always agree.
std::vector<Map::TerrainLayer> terrainLayers() {
    std::vector<Map::TerrainLayer> layers;
    // Worlds count up from 0 and the first missing path ends the list: with grounds 0, 1 and 3,
    // only two layers come out.
    for (int world = 0; Resources::resolve(groundPath(world)); ++world) {
        Map::TerrainLayer layer{groundPath(world), {1, 1, 1, 1}};
        if (auto ground = Templates::load(layer.name))
            for (const auto& c : ground->root().components)
                if (auto* mesh = dynamic_cast<const MeshRenderer*>(c.get()); mesh && !mesh->parts.empty())
                    layer.color = mesh->parts.front().color;
        // Pushed even when no colour was found (it stays white), so layer i still belongs to world
        // i.
        layers.push_back(layer);
    }
    return layers;
}

// Spring's clear blue, autumn's warm haze.
Vector4 skyOf(int world) { return world == 1 ? kit::rgb("#f2d6b0") : kit::rgb("#9bd6f5"); }

} // namespace

MapView buildMapView() {
    const int world = KvUserMap::Instance().currentWorldLevel;

    MapView view;
    MapCameraLook look;
    look.sky = skyOf(world);
    view.camera = makeMapCameraRig(look);
    kit::makeSun({0.4f, -0.9f, 0.5f});

    GameObject* tables = GameObject::Create("Tables");
    tables->AddComponent<ItemData>();
    tables->AddComponent<MapLevelData>();
    GameObject::Create("GridController")->AddComponent<GridController>();

    GameObject* ground = Instantiate(groundPath(world));
    GameObject* builder = GameObject::Create("Map");
    view.map = builder->AddComponent<Map>();
    view.map->listLayersTerrain = terrainLayers();
    if (ground) view.map->terrainMap = ground->GetComponent<MeshRenderer>();
    // The battle takes the level over once the map stands.
    view.map->onHandOver = [](const MapHandOver& level) {
        // Looked up at hand-over rather than captured here; without a controller the level is
        // dropped.
        if (GridController* grid = GridController::instance) grid->GenData(level);
    };
    return view;
}

} // namespace scenes
