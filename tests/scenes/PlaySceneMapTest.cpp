// The play scene opens the map the player picked: built on its world's
// ground, dressed for its season, under the map camera that the fingers move.
#include "battle/GridController.h"
#include "camera/InteractUserMap.h"
#include "core/Names.h"
#include "map/Map.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "storage/KvUserMap.h"

#include "scenes/SceneTestSupport.h"

namespace {

using namespace qm;
using PlayScene = test::SceneTest;

TEST_F(PlayScene, BuildsThePickedMapInItsSeasonUnderTheMapCamera) {
    struct Case {
        int world, map;
        const char* leaves;
    } cases[] = {{0, 0, "Model/Spring"}, {1, 5, "Model/Autumn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world * 100 + c.map);
        KvUserMap::Instance().currentWorldLevel = c.world;
        KvUserMap::Instance().currentMapLevel = c.map;
        open(sceneName::play);
        frames(3);
        ASSERT_NE(Map::ins, nullptr);
        ASSERT_TRUE(Map::ins->isBuilt());
        EXPECT_EQ(Map::STATIC_MAP_WORLD, c.world);
        EXPECT_EQ(Map::STATIC_MAP_INDEX, c.map);

        // Every cell of the built rows has its record, and the trees wear the world's leaves.
        for (int col = 0; col < Map::COL; ++col)
            for (int row = 1; row <= Map::ROW - 2; ++row) EXPECT_NE(GridController::instance->cellAt(col, row), nullptr);
        ASSERT_TRUE(Map::ins->Items);
        int trees = 0;
        for (Transform* item : Map::ins->Items->children())
            if (Transform* look = item->Find(c.leaves)) {
                EXPECT_TRUE(look->gameObject()->activeInHierarchy()) << item->gameObject()->name;
                ++trees;
            }
        EXPECT_GT(trees, 0);

        // The ground takes the world's look the builder gives it.
        ASSERT_TRUE(Map::ins->terrainMap);
        EXPECT_EQ(Map::ins->terrainMap->parts.front().color,
                  Map::ins->listLayersTerrain.at(static_cast<size_t>(c.world)).color);

        ASSERT_NE(InteractUserMap::ins, nullptr);
        EXPECT_EQ(Camera::main(), InteractUserMap::ins->cameraMain->GetComponent<Camera>());
    }
}

TEST_F(PlayScene, OneFingerTurnsTheMapAndTheOptionsButtonStillTakesItsTap) {
    open(sceneName::play);
    Transform* pivot = InteractUserMap::ins->cameraDummy;
    const float yaw = pivot->localEulerAngles().y;
    Input::beginFrame();
    Input::feedTouch(0, TouchPhase::Began, {640, 300});
    Engine::step(Engine::kFixedStep);
    for (float x = 650; x <= 760; x += 10) {
        Input::beginFrame();
        Input::feedTouch(0, TouchPhase::Moved, {x, 300});
        Engine::step(Engine::kFixedStep);
    }
    Input::beginFrame();
    Input::feedTouch(0, TouchPhase::Ended, {760, 300});
    Engine::step(Engine::kFixedStep);
    EXPECT_NE(pivot->localEulerAngles().y, yaw);

    tap(find("PlayCanvas/SafeArea/BtnOptions"));
    frames(1);
    EXPECT_NE(find("PlayCanvas/SafeArea/popupOptions"), nullptr);
    EXPECT_EQ(activeScene(), sceneName::play);
}

} // namespace
