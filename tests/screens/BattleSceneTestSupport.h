#pragma once
// The play scene as a player meets it: the chosen map built under the map
// camera with the battle's screen on top, and fingers tapping the map's
// cells and the screen's buttons through Input.
#include "battle/BattleLayers.h"
#include "battle/GridController.h"
#include "core/Names.h"
#include "map/Map.h"
#include "map/MapItem.h"
#include "platform/Camera.h"
#include "platform/Analytics.h"
#include "platform/Physics.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"

#include "scenes/SceneTestSupport.h"

#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <type_traits>

namespace qm::test {

class BattleSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The player's profile and roster come from the fresh store too.
        KvUserInfo::resetForTests();
        HeroManage::resetForTests();
        // The screens' analytics events stay in memory, for the tests to read.
        events = std::make_shared<RecordingAnalytics>();
        Analytics::setService(events);
    }
    void TearDown() override {
        Analytics::resetService();
        SceneTest::TearDown();
    }
    // The names of the analytics events sent so far.
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events->events) names.push_back(e.name);
        return names;
    }
    std::shared_ptr<RecordingAnalytics> events;
    // Opens the play scene on a map and lets the map builder hand the level over.
    void openBattle(int world = 0, int map = 0) {
        KvUserMap::Instance().currentWorldLevel = world;
        KvUserMap::Instance().currentMapLevel = map;
        open(sceneName::play);
        frames(3);
        ASSERT_NE(GridController::instance, nullptr);
        ASSERT_TRUE(Map::ins && Map::ins->isBuilt());
    }
    // An object by its path from a root object, found even while hidden.
    static GameObject* findAny(const std::string& path) {
        const size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    static GridController& grid() { return *GridController::instance; }

    // Where a world point shows on the screen (pixels, bottom-left origin).
    static Vector2 onScreen(Vector3 world) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The screen point of a cell of the given type whose object a finger there
    // touches first, in the middle of the screen, clear of the HUD's corners.
    static std::optional<Vector2> pointOnCell(GridItemModel::Type type, int* colOut = nullptr, int* rowOut = nullptr) {
        std::optional<Vector2> best;
        float bestDistance = 1e9f;
        const Vector2 centre{640, 360};
        for (int col = 0; col < Map::COL; ++col)
            for (int row = 0; row < Map::ROW; ++row) {
                const GridItemModel* r = grid().cellAt(col, row);
                if (!r || r->type != type) continue;
                const Vector3 anchor = GridController::cellAnchor(col, row);
                const Vector2 at = onScreen(anchor + Vector3(0, 0.5f, 0));
                if (at.x < 320 || at.x > 960 || at.y < 170 || at.y > 560) continue;
                if (!touches(at, col, row)) continue;
                const float d = glm::distance(at, centre);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = at;
                    if (colOut) *colOut = col;
                    if (rowOut) *rowOut = row;
                }
            }
        return best;
    }
    // Whether a finger at a screen point lands on the cell (col, row).
    static bool touches(Vector2 at, int col, int row) {
        const auto hit = Physics::Raycast(Camera::main()->ScreenPointToRay({at.x, at.y, 0}), 1000,
                                          battle_layers::kTapMask);
        if (!hit || !hit->collider) return false;
        GameObject* o = hit->collider->gameObject();
        const MapItem* item = o->GetComponent<MapItem>();
        if (!item && o->transform()->parent()) item = o->transform()->parent()->gameObject()->GetComponent<MapItem>();
        return item && item->col == col && item->row == row;
    }
};

inline bool showing(const GameObject* o) { return o && o->activeInHierarchy(); }
template <class T>
bool showing(const Handle<T>& h) {
    if constexpr (std::is_same_v<T, GameObject>) return h && h->activeInHierarchy();
    else return h && h->gameObject()->activeInHierarchy();
}

} // namespace qm::test
