// Taps on the battle map, made with a finger through Input on the real play
// scene, reach the battle by what stands on the tapped cell.
#include "camera/InteractUserMap.h"

#include "battle/GamePlayController.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"

#include "screens/BattleSceneTestSupport.h"

#include <functional>
#include <string>

namespace {

using namespace qm;
using Type = GridItemModel::Type;
using TapRouting = test::BattleSceneTest;
using test::showing;

// Plays taps on an open battle and reads the outcome from the grid, its panels and the focus
// marker. pointOnCell finds a screen point over a cell of the wanted kind and reports its column
// and row, tapAt presses there, and the checks then look at that same cell. The small helpers here
// go through the controllers' static instances, so they can be used only once openBattle has run.
// Further cases take a defender from building to selling, tap a soldier and then empty space, and
// press a button that lies over the map.
bool signShown() {
    GameObject* sign = GameObject::Find("block(Clone)");
    return sign && sign->activeInHierarchy();
}

bool addPanelOpen() { return test::showing(GridController::instance->addHeroPanel); }
bool upgradePanelOpen() { return test::showing(GridController::instance->upgradeHeroPanel); }
GameObject* focusMarker() { return GamePlayController::instance->locationTarget.get(); }

TEST_F(TapRouting, EachKindOfCellAnswersATapItsOwnWay) {
    openBattle(0, 19);
    // The rows run in order on one battle, and what a tap leaves behind stays for the next. The
    // tree row sets the target that the road row expects to be cleared, and it expects the build
    // panel opened by the row before it to be gone. Moving the road row ahead of the tree row
    // would leave it nothing to clear.
    struct Case {
        const char* name;
        Type type;
        std::function<void(int col, int row)> check;
    };
    const Case cases[] = {
        {"empty cell opens the build panel", Type::NONE,
         [](int, int) {
             EXPECT_TRUE(addPanelOpen());
             EXPECT_FALSE(upgradePanelOpen());
         }},
        {"a tree becomes the focus target", Type::ITEM,
         [](int col, int row) {
             const GridItemModel* r = GridController::instance->cellAt(col, row);
             EXPECT_EQ(GridController::instance->atkTarget.get(), r->refObject.get());
             EXPECT_TRUE(focusMarker()->activeInHierarchy());
             EXPECT_FALSE(addPanelOpen());
         }},
        {"a tower opens the upgrade panel without an upgrade", Type::TOWER,
         [](int, int) {
             EXPECT_TRUE(upgradePanelOpen());
             EXPECT_FALSE(showing(GridController::instance->upgradeBtn));
             EXPECT_FALSE(showing(GridController::instance->maxBtn));
             EXPECT_TRUE(showing(GridController::instance->sellBtn));
         }},
        {"road clears the target and shows the forbidden sign", Type::PATH,
         [](int, int) {
             EXPECT_FALSE(GridController::instance->atkTarget);
             EXPECT_FALSE(focusMarker()->activeInHierarchy());
             EXPECT_TRUE(signShown());
         }},
        {"the Mother Tree only takes the selection", Type::TEEMO,
         [](int, int) {
             EXPECT_FALSE(addPanelOpen());
             EXPECT_FALSE(upgradePanelOpen());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int col = -1, row = -1;
        const auto at = pointOnCell(c.type, &col, &row);
        // The battle opened above must have every listed kind in view, since one missing kind ends
        // the whole test here and skips the remaining rows.
        ASSERT_TRUE(at.has_value()) << "no cell of this kind in view";
        tapAt(*at);
        EXPECT_EQ(grid().colSel, col);
        EXPECT_EQ(grid().rowSel, row);
        // The selection marker floats over the tapped cell's object.
        const GridItemModel* r = grid().cellAt(col, row);
        ASSERT_TRUE(InteractUserMap::ins->PointObj);
        // The marker's place is worked out from the object on the cell: 0.7 of a cell's height
        // straight above its position.
        const Vector3 over = r->refObject->transform()->position() + Vector3(0, 0.7f * Map::CELL_HEIGHT, 0);
        EXPECT_LT(glm::distance(InteractUserMap::ins->PointObj->position(), over), 0.01f);
        // This has to come before the 90 frames below, because the road row expects to see the
        // sign that has gone by the end of them. Waiting after every row also keeps a sign from
        // showing up in the next one.
        c.check(col, row);
        // The forbidden sign ends itself.
        frames(90);
        EXPECT_FALSE(signShown());
    }
}

TEST_F(TapRouting, BuildUpgradeAndSellADefenderWithTapsAlone) {
    openBattle(0, 4);
    grid().CurrentMushroom(5000);
    int col = -1, row = -1;
    const auto at = pointOnCell(Type::NONE, &col, &row);
    ASSERT_TRUE(at.has_value());
    // The same screen point serves all three taps on the cell, so the camera has to stay where it
    // is from building to selling.
    tapAt(*at);
    ASSERT_TRUE(addPanelOpen());
    frames(1);  // the panel takes its place beside the cell
    tap(findAny("PlayCanvas/SafeArea/addHeroPanel/heroBtn40011"));
    EXPECT_FALSE(addPanelOpen());
    ASSERT_EQ(grid().cellAt(col, row)->type, Type::HERO);
    EXPECT_EQ(grid().cellAt(col, row)->id, 40011);

    // The defender answers a tap on its cell with its upgrade panel.
    frames(2);
    tapAt(*at);
    ASSERT_TRUE(upgradePanelOpen());
    EXPECT_TRUE(showing(grid().upgradeBtn));
    frames(1);
    tap(grid().upgradeBtn->gameObject());
    // The upgrade replaces the defender in place: the cell keeps its column and row while the id
    // goes from 40011 to 40012.
    EXPECT_EQ(grid().cellAt(col, row)->id, 40012);
    EXPECT_FALSE(upgradePanelOpen());

    frames(2);
    tapAt(*at);
    ASSERT_TRUE(upgradePanelOpen());
    EXPECT_EQ(grid().sellPrice->text, std::to_string(grid().mapHeroInMap.at(40012)->sellPrice));
    // Read after the upgrade has been paid for, so that the difference checked below is the sale's
    // refund alone. The refund is the selling price of 40012, the upgraded defender, not that of
    // 40011.
    const int before = grid().CurrentMushroom();
    frames(1);
    tap(grid().sellBtn->gameObject());
    EXPECT_EQ(grid().CurrentMushroom(), before + grid().mapHeroInMap.at(40012)->sellPrice);
    EXPECT_EQ(grid().cellAt(col, row)->type, Type::NONE);
    EXPECT_FALSE(upgradePanelOpen());
}

// A soldier as a tap meets it: its touch volume "Dummy3D", tagged "enemy",
// under the soldier's object, standing on a cell of the map.
GameObject* soldierAt(Vector3 at) {
    GameObject* soldier = GameObject::Create("100011");
    soldier->transform()->setPosition(at);
    GameObject* body = GameObject::Create("Dummy3D", soldier->transform());
    body->tag = tagName::enemy;
    auto* volume = body->AddComponent<CapsuleCollider>();
    // With its centre 4 up and a height of 8, the volume reaches from the soldier's own position,
    // at 0, to 8 above it. The test below taps at a height of 4, the middle of it.
    volume->center = {0, 4, 0};
    volume->radius = 3;
    volume->height = 8;
    return soldier;
}

TEST_F(TapRouting, ATapOnASoldierMarksItAndATapOnNothingClearsTheMark) {
    openBattle(0, 0);
    int col = -1, row = -1;
    // Only the column and row are wanted here. The screen point is thrown away, because the tap
    // will aim at the soldier and not at the road under it.
    ASSERT_TRUE(pointOnCell(Type::PATH, &col, &row).has_value());
    GameObject* soldier = soldierAt(GridController::cellAnchor(col, row) + Vector3(0, 0, -Map::CELL_HEIGHT / 2));
    frames(1);
    tapAt(onScreen(soldier->transform()->position() + Vector3(0, 4, 0)));
    // The tap meets the child that carries the volume, but the target must be the soldier's own
    // object above it.
    EXPECT_EQ(grid().atkTarget.get(), soldier);
    EXPECT_TRUE(focusMarker()->activeInHierarchy());

    // A tap where no cell or soldier is: the mark goes and no sign appears.
    std::optional<Vector2> empty;
    // Searches in steps of 20 pixels, row by row from y = 560 downwards, and both loops stop at
    // the first point whose ray meets nothing in the tap layers within 1000 units. The tap is
    // therefore certain to miss cells and soldiers alike.
    for (float y = 560; y >= 170 && !empty; y -= 20)
        for (float x = 320; x <= 960 && !empty; x += 20)
            if (!Physics::Raycast(Camera::main()->ScreenPointToRay({x, y, 0}), 1000, battle_layers::kTapMask))
                empty = Vector2{x, y};
    ASSERT_TRUE(empty.has_value()) << "every point in view touches the map";
    tapAt(*empty);
    // The soldier marked above is still the target at this point, so this shows a real clearing. A
    // tap on road clears it as well, but shows the sign.
    EXPECT_FALSE(grid().atkTarget);
    EXPECT_FALSE(focusMarker()->activeInHierarchy());
    EXPECT_FALSE(signShown());
}

TEST_F(TapRouting, ATapThatStartsOnTheScreensButtonsLeavesTheMapAlone) {
    openBattle(0, 0);
    GameObject* skill = find("PlayCanvas/SafeArea/SkillBar/BtnStorm");
    ASSERT_NE(skill, nullptr);
    // The test compares with whatever was selected before the tap, so it does not depend on the
    // selection a new battle starts with.
    const int colBefore = grid().colSel, rowBefore = grid().rowSel;
    tap(skill);
    EXPECT_EQ(grid().colSel, colBefore);
    EXPECT_EQ(grid().rowSel, rowBefore);
    EXPECT_FALSE(addPanelOpen());
}

} // namespace
