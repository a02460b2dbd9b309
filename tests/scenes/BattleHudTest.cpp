// The battle's top row on every shape of screen: the map's name never covers
// the counters, the buttons or the next wave's preview beside it.
#include "core/Names.h"
#include "platform/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include "scenes/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace qm;

class BattleHud : public test::SceneTest {
protected:
    static ui::Rect rectOf(const char* name) {
        GameObject* safeArea = GameObject::Find("PlayCanvas/SafeArea");
        Transform* o = safeArea ? safeArea->transform()->Find(name) : nullptr;
        EXPECT_NE(o, nullptr) << name;
        return o ? o->gameObject()->GetComponent<ui::RectTransform>()->screenRect() : ui::Rect{};
    }
};

TEST_F(BattleHud, TheMapsNameStaysInTheTopRowWhereThereIsRoomAndHangsBelowItWhereThereIsNot) {
    struct Case {
        int w, h;
        bool inTopRow;
    };
    // Wide phones, a tablet, the phone build's page held sideways, and upright.
    for (const Case c : {Case{1280, 720, true}, Case{1560, 720, true}, Case{1024, 768, true}, Case{844, 390, true},
                         Case{390, 844, false}, Case{720, 1280, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        useScreen(c.w, c.h);
        open(sceneName::play);
        frames(1);
        const ui::Rect name = rectOf("MapTopBar");
        // With the next wave's preview too, shown under the counters while a wave is announced.
        for (const char* neighbour : {"Wave", "Mushroom", "Lives", "BtnPlayPause", "BtnSpeed", "BtnOptions", "NextWave"})
            EXPECT_FALSE(name.overlaps(rectOf(neighbour))) << neighbour;
        // Screen y grows upwards: in the top row the name's top is level
        // with the counters' (within its own hanging offset).
        const ui::Rect lives = rectOf("Lives");
        EXPECT_EQ(name.yMax() > lives.y, c.inTopRow) << "name top " << name.yMax() << ", counters bottom " << lives.y;
        EXPECT_GT(name.y, 0.0f) << "still on the screen";
        EXPECT_GE(name.x, 0.0f) << "still on the screen";
        EXPECT_LE(name.xMax(), static_cast<float>(c.w)) << "still on the screen";
    }
}

} // namespace
