// What the player does to the cells: building on an empty cell, upgrading
// to the top level, selling for the row's price, the two panels and their
// affordability colours, and a full tree paying out, handing its main cell
// to the defender hidden under it and being parked outside the grid.
#include "battle/BattleTestSupport.h"

#include "battle/HeroButton.h"
#include "battle/ItemModel.h"
#include "battle/dieMushroom.h"
#include "map/MapItem.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace battletest;
using Type = GridItemModel::Type;
using qm::GameObject;
namespace ui = qm::ui;

// (6, 7) is an empty cell of the fixture level, (7, 2) the tower's corner.
constexpr int kCol = 6, kRow = 7;

// Tests begin in one of two ways: start() gives a battle with no panels wired here, startWired()
// gives the same level with the panels in place before the map hands over. Either way a test
// chooses a cell with select() and then calls the grid's own actions, which work on that
// selection. Checks on destroyed objects and refreshed colours come after at least one frame.
class GridCells : public BattleTest {
protected:
    // The HUD's panels as the play scene wires them.
    struct Panels {
        // These are plain pointers to scene objects, null until wire() fills them in.
        ui::RectTransform* add = nullptr;
        ui::RectTransform* upgrade = nullptr;
        ui::RectTransform *upgradeBtn = nullptr, *sellBtn = nullptr, *maxBtn = nullptr, *infoBtn = nullptr;
        ui::Label* sellPrice = nullptr;
        ui::Label* upgradePrice = nullptr;
    };
    // A null parent makes a root object, as for the canvas.
    static ui::RectTransform* rect(const char* name, GameObject* parent) {
        return ui::createUIObject(name, parent)->GetComponent<ui::RectTransform>();
    }
    // Wired before the map hands over, as the HUD is built with the scene.
    Panels wire() {
        Panels p;
        GameObject* canvas = ui::createUIObject("Canvas", nullptr);
        p.add = rect("AddHeroPanel", canvas);
        p.upgrade = rect("UpgradeHeroPanel", canvas);
        p.upgradeBtn = rect("Upgrade", p.upgrade->gameObject());
        p.upgradeBtn->gameObject()->AddComponent<ui::Image>();
        p.upgradePrice = rect("Price", p.upgradeBtn->gameObject())->gameObject()->AddComponent<ui::Label>();
        p.sellBtn = rect("Sell", p.upgrade->gameObject());
        p.maxBtn = rect("Max", p.upgrade->gameObject());
        p.infoBtn = rect("Info", p.upgrade->gameObject());
        p.sellPrice = rect("SellPrice", p.upgrade->gameObject())->gameObject()->AddComponent<ui::Label>();
        // The build buttons are copies of this prototype, named "heroBtn" plus the defender's id
        // and placed under the add panel. The border is the image on the button itself, while icon
        // and price sit on children, so a copy has to refer to its own children and not to the
        // prototype's.
        GameObject* proto = ui::createUIObject("HeroButtonPrototype", canvas);
        proto->AddComponent<ui::Image>();
        proto->AddComponent<ui::Button>();
        auto* button = proto->AddComponent<HeroButton>();
        button->borderImage = proto->GetComponent<ui::Image>();
        button->iconHero = rect("Icon", proto)->gameObject()->AddComponent<ui::Image>();
        button->priceTxt = rect("Price", proto)->gameObject()->AddComponent<ui::Label>();
        // Switched off so that the prototype is not itself a button on the screen.
        proto->SetActive(false);

        // The instance is used unchecked, so wire() may only run once the battle world is built.
        GridController& grid = *GridController::instance;
        grid.addHeroPanel = p.add;
        grid.upgradeHeroPanel = p.upgrade;
        grid.heroButton = proto;
        grid.upgradeBtn = p.upgradeBtn;
        grid.sellBtn = p.sellBtn;
        grid.maxBtn = p.maxBtn;
        grid.infoBtn = p.infoBtn;
        grid.sellPrice = p.sellPrice;
        return p;
    }
    // The battle world with its panels; the map hands over in the first frames.
    GridController& startWired(Panels& p) {
        // start() cannot be used here: it runs the frames up to the hand-over, and the panels
        // would come too late for the build buttons. It is also start() that notes the time of the
        // first announcement, so since() has no useful zero in a test that begins this way.
        KvUserMap::Instance().currentWorldLevel = 0;
        KvUserMap::Instance().currentMapLevel = 0;
        world_ = scenes::buildBattleWorld();
        p = wire();
        for (int i = 0; i < 5 && !Map::ins->isBuilt(); ++i) frames(1);
        return *GridController::instance;
    }
    // Searches direct children only, by name, and gives null when the defender has no button, so
    // callers assert the result first.
    static HeroButton* buildButton(const Panels& p, int id) {
        for (qm::Transform* child : p.add->transform()->children())
            if (child->gameObject()->name == "heroBtn" + std::to_string(id))
                return child->gameObject()->GetComponent<HeroButton>();
        return nullptr;
    }
    // The red channel alone decides: white has 1, and anything under 0.9 counts as grey.
    static bool grey(const ui::Image* image) { return image->color.r < 0.9f; }
};

// The price is 100, so the purses are exactly enough, one short, and more than enough with 150
// left over.
TEST_F(GridCells, BuildingTakesTheExactPriceAndOneShortBuildsNothing) {
    const struct {
        int purse;
        bool built;
    } cases[] = {{100, true}, {99, false}, {250, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.purse);
        // Each purse plays in a fresh world. The events must be cleared as well, or the third case
        // would count the first case's "built" event and find two.
        qm::Engine::reset();
        events.clear();
        GridController& grid = start();
        GridItemModel* before = grid.cellAt(kCol, kRow);
        ASSERT_NE(before, nullptr);
        ASSERT_EQ(before->type, Type::NONE);
        // A handle turns false once its object is destroyed, which a raw pointer could not show
        // after the frame below.
        qm::Handle<GameObject> marker = before->refObject.get();
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->name, "-1");

        grid.CurrentMushroom(c.purse);
        select(kCol, kRow);
        grid.handleButtonHero(40011);
        frames(1);
        const GridItemModel* cell = grid.cellAt(kCol, kRow);
        // A refused build must leave everything as it was: purse, cell type, marker and defender
        // list.
        if (!c.built) {
            EXPECT_EQ(grid.CurrentMushroom(), c.purse);
            EXPECT_EQ(cell->type, Type::NONE);
            EXPECT_TRUE(marker);
            EXPECT_TRUE(grid.heroList.empty());
            continue;
        }
        EXPECT_EQ(grid.CurrentMushroom(), c.purse - 100);
        EXPECT_EQ(cell->type, Type::HERO);
        EXPECT_EQ(cell->id, 40011);
        EXPECT_EQ(cell->level, 1);
        EXPECT_EQ(cell->atkrange, 128);
        EXPECT_FALSE(marker);  // the empty-cell marker is gone
        GameObject* hero = cell->refObject.get();
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->name, "40011");
        const qm::Vector3 pos = hero->transform()->position();
        // Column 0 is centred at x = -93.33 and row 0 at z = 60, with 13.33 between cells and z
        // falling as rows grow. Cell (6, 7) is therefore near x = -13.33, z = -33.33.
        EXPECT_NEAR(pos.x, -93.3333f + 13.3333f * kCol, 1e-3f);
        EXPECT_NEAR(pos.y, 0.01f, 1e-4f);
        EXPECT_NEAR(pos.z, 60 - 13.3333f * kRow, 1e-3f);
        ASSERT_NE(hero->GetComponent<MapItem>(), nullptr);
        EXPECT_EQ(hero->GetComponent<MapItem>()->col, kCol);
        EXPECT_EQ(hero->GetComponent<MapItem>()->row, kRow);
        ASSERT_EQ(grid.heroList.size(), 1u);
        // The list and the cell must refer to the same object, not to two copies of the defender.
        EXPECT_EQ(grid.heroList[0]->gameObject(), hero);
        EXPECT_EQ(count("built"), 1u);
    }
}

TEST_F(GridCells, OnlyAnEmptyCellTakesADefender) {
    GridController& grid = start();
    // Ten times the price, so only the type of the cell can be the reason for the refusal.
    grid.CurrentMushroom(1000);
    select(7, 2);  // the tower
    grid.handleButtonHero(40011);
    EXPECT_EQ(grid.cellAt(7, 2)->type, Type::TOWER);
    EXPECT_EQ(grid.CurrentMushroom(), 1000);
}

TEST_F(GridCells, UpgradingClimbsToTheTopLevelWhereTheMaxButtonShows) {
    Panels p;
    GridController& grid = startWired(p);
    // Exactly 100 to build plus 120 and 180 for the two upgrades. The purse goes 300, 180, 0, so
    // the last upgrade also proves that an exact price is enough.
    grid.CurrentMushroom(400);
    select(kCol, kRow);
    grid.handleButtonHero(40011);  // 100
    // This local hides the fixture's at(), so events in this test are checked through count().
    const qm::Vector3 at = grid.getPosObject();

    grid.refreshUpgradePanel(false, at);
    EXPECT_TRUE(p.upgrade->gameObject()->activeSelf());
    EXPECT_TRUE(p.upgradeBtn->gameObject()->activeSelf());
    EXPECT_FALSE(p.maxBtn->gameObject()->activeSelf());
    EXPECT_EQ(p.upgradePrice->text, "120");
    EXPECT_EQ(p.sellPrice->text, "60");
    EXPECT_TRUE(world_.play->heroSelectingSky->activeSelf());

    grid.upgradeHero();  // 120 -> level 2
    frames(1);
    EXPECT_FALSE(p.upgrade->gameObject()->activeSelf());
    EXPECT_EQ(grid.CurrentMushroom(), 180);
    EXPECT_EQ(grid.cellAt(kCol, kRow)->id, 40012);
    EXPECT_EQ(grid.cellAt(kCol, kRow)->level, 2);
    EXPECT_EQ(grid.cellAt(kCol, kRow)->atkrange, 136);
    // Still one entry: the level 2 defender takes the old one's place in the list and is not added
    // beside it.
    ASSERT_EQ(grid.heroList.size(), 1u);
    EXPECT_EQ(grid.heroList[0]->gameObject()->name, "40012");

    // A successful upgrade closes the panel, so it is opened again to read the prices of the new
    // level.
    grid.refreshUpgradePanel(false, at);
    EXPECT_EQ(p.upgradePrice->text, "180");
    grid.upgradeHero();  // 180 -> level 3, purse empty
    frames(1);
    EXPECT_EQ(grid.CurrentMushroom(), 0);
    EXPECT_EQ(grid.cellAt(kCol, kRow)->id, 40013);
    EXPECT_EQ(grid.cellAt(kCol, kRow)->level, 3);

    grid.refreshUpgradePanel(false, at);
    EXPECT_FALSE(p.upgradeBtn->gameObject()->activeSelf());
    EXPECT_TRUE(p.maxBtn->gameObject()->activeSelf());
    EXPECT_EQ(p.sellPrice->text, "240");
    // No fourth level, whatever the purse.
    grid.CurrentMushroom(10000);
    grid.upgradeHero();
    EXPECT_EQ(grid.cellAt(kCol, kRow)->id, 40013);
    EXPECT_EQ(grid.CurrentMushroom(), 10000);
    // Only the two paid upgrades are recorded; the refused third one leaves no event.
    EXPECT_EQ(count("upgraded"), 2u);
}

TEST_F(GridCells, AnUpgradeTheWalletCannotCoverLeavesTheDefenderAsItIs) {
    GridController& grid = start();
    // Building takes 100 and leaves 119, one short of the upgrade's 120.
    grid.CurrentMushroom(219);
    select(kCol, kRow);
    grid.handleButtonHero(40011);
    grid.upgradeHero();  // needs 120, 119 left
    EXPECT_EQ(grid.cellAt(kCol, kRow)->id, 40011);
    EXPECT_EQ(grid.CurrentMushroom(), 119);
}

TEST_F(GridCells, SellingPaysTheRowsPriceAndEmptiesTheCell) {
    GridController& grid = start();
    // The build empties the purse, so the 60 found after the sale is the sale price alone.
    grid.CurrentMushroom(100);
    select(kCol, kRow);
    grid.handleButtonHero(40011);
    frames(1);
    qm::Handle<GameObject> hero = grid.cellAt(kCol, kRow)->refObject.get();
    grid.sellHero();
    frames(1);
    EXPECT_EQ(grid.CurrentMushroom(), 60);
    EXPECT_FALSE(hero);
    EXPECT_TRUE(grid.heroList.empty());
    const GridItemModel* cell = grid.cellAt(kCol, kRow);
    EXPECT_EQ(cell->type, Type::NONE);
    // A sold cell gets a marker named "-1" again, just like a cell that was empty from the start.
    ASSERT_TRUE(cell->refObject);
    EXPECT_EQ(cell->refObject->name, "-1");
    // The "+60" floats a cell above where the defender stood.
    bool floating = false;
    // The floating text's template sets no tag, so it is found among the untagged objects and
    // picked out by its component.
    for (GameObject* o : qm::GameObject::FindGameObjectsWithTag("Untagged"))
        if (auto* text = o->GetComponent<dieMushroom>()) {
            floating = true;
            EXPECT_EQ(text->text->text, "+60");
            EXPECT_NEAR(o->transform()->position().y, 0.01f + 13.3333f, 1e-3f);
        }
    EXPECT_TRUE(floating);
    EXPECT_EQ(at("sold", 0)->fields["price"], 60);
}

TEST_F(GridCells, SellingTheTowerEmptiesAllFourOfItsCells) {
    GridController& grid = start();
    // The purse is read first because the level's own starting amount is in it; the sale must add
    // 60 once, not once per cell.
    const int purse = grid.CurrentMushroom();
    select(7, 2);
    grid.sellHero();
    frames(1);
    EXPECT_EQ(grid.CurrentMushroom(), purse + 60);
    for (auto [c, r] : {std::pair{7, 2}, {8, 2}, {7, 3}, {8, 3}}) {
        // Column and row as one number in a failure message: cell (8, 3) shows as 83.
        SCOPED_TRACE(c * 10 + r);
        EXPECT_EQ(grid.cellAt(c, r)->type, Type::NONE);
        EXPECT_TRUE(grid.cellAt(c, r)->refObject);
    }
}

TEST_F(GridCells, TheBuildButtonsGreyTheFrameThePurseFallsShortAndWhitenWhenItCovers) {
    // Chosen before the world is built, because the build buttons are made from the chosen
    // defenders by the time startWired() returns. Added later, this one would have no button,
    // which is the mismatch the next test provokes.
    HeroManage::Instance().addOwnHero(40021);
    HeroManage::Instance().addUseHero(40021);  // no row in this level's table: costs 0
    Panels p;
    GridController& grid = startWired(p);
    HeroButton* b = buildButton(p, 40011);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(buildButton(p, 40021), nullptr);
    EXPECT_EQ(b->iconHero->sprite, "avartar/40011");
    EXPECT_EQ(b->priceTxt->text, "100");
    // The copy must have its own icon, or colouring one button would colour the prototype's icon
    // instead.
    EXPECT_NE(b->iconHero.get(), grid.heroButton->GetComponent<HeroButton>()->iconHero.get());
    EXPECT_FALSE(p.add->gameObject()->activeSelf());

    grid.ShowAddHeroPanel({0, 0, 0});
    EXPECT_TRUE(p.add->gameObject()->activeSelf());
    // The purse still holds the level's starting amount, which covers the price of 100.
    EXPECT_FALSE(grey(b->borderImage.get()));
    // One short of the price. The colour is read only after a frame has passed, since the panel
    // follows the purse frame by frame.
    grid.CurrentMushroom(99);
    frames(1);
    EXPECT_TRUE(grey(b->borderImage.get()));
    EXPECT_TRUE(grey(b->iconHero.get()));
    grid.CurrentMushroom(100);
    frames(1);
    EXPECT_FALSE(grey(b->borderImage.get()));

    // The button builds on the selected cell.
    select(kCol, kRow);
    // Goes through the button's click handler, which must both build on the selected cell and
    // close the panel. The purse holds exactly the price.
    b->gameObject()->GetComponent<ui::Button>()->Click();
    EXPECT_EQ(grid.cellAt(kCol, kRow)->id, 40011);
    EXPECT_FALSE(p.add->gameObject()->activeSelf());
}

TEST_F(GridCells, APanelWhoseButtonsDoNotMatchTheChosenDefendersWarnsAndLeavesThemAlone) {
    Panels p;
    GridController& grid = startWired(p);
    grid.ShowAddHeroPanel({0, 0, 0});
    // The panel is open with its buttons already made, so this choice adds a defender that has no
    // button and the counts no longer agree.
    HeroManage::Instance().addOwnHero(40021);
    HeroManage::Instance().addUseHero(40021);
    qm::LogCapture log;
    frames(1);
    EXPECT_TRUE(log.has(qm::LogLevel::Warning, "if(addHeroPanel.gameObject.activeSelf): 3 Lists is not same count"));
}

TEST_F(GridCells, TheUpgradePanelLaysItsButtonsOutAwayFromTheEdges) {
    Panels p;
    GridController& grid = startWired(p);
    using V = qm::Vector2;
    // Upgrade normally sits above the cell and sell below. In rows 1 and 2 upgrade moves to the
    // side, and in rows 8 and 9 sell does. The side is right for column 5 and left for column 14,
    // so x changes sign: (5, 1) puts upgrade at 110, (14, 1) at -110. Rows 2 and 3, and 7 and 8,
    // pin the borders between the layouts.
    const struct {
        int col, row;
        V upgrade, sell, info;
    } cases[] = {
        {5, 1, {110, 0}, {0, -90}, {100, -80}},  {5, 2, {110, 0}, {0, -90}, {100, -80}},
        {5, 3, {0, 120}, {0, -90}, {110, 0}},    {5, 7, {0, 120}, {0, -90}, {110, 0}},
        {5, 8, {0, 120}, {110, 10}, {100, 90}},  {14, 1, {-110, 0}, {0, -90}, {-100, -80}},
        {14, 5, {0, 120}, {0, -90}, {-110, 0}},  {14, 9, {0, 120}, {-110, 10}, {-100, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col * 10 + c.row);
        select(c.col, c.row);
        // The layout is worked out from the selected cell, so the selection has to come first.
        grid.resizeUpgradePanel();
        EXPECT_EQ(p.upgradeBtn->anchoredPosition, c.upgrade);
        // The max button shares the upgrade button's place, since only one of the two shows at a
        // time.
        EXPECT_EQ(p.maxBtn->anchoredPosition, c.upgrade);
        EXPECT_EQ(p.sellBtn->anchoredPosition, c.sell);
        EXPECT_EQ(p.infoBtn->anchoredPosition, c.info);
    }
}

TEST_F(GridCells, AFullTreePaysHandsItsCellToTheHiddenDefenderAndIsParkedOutsideTheGrid) {
    GridController& grid = start();
    frames(1);  // the trees' bars
    GridItemModel* cell = grid.cellAt(2, 3);
    ASSERT_EQ(cell->type, Type::ITEM);
    ASSERT_TRUE(cell->hideHero);
    qm::Handle<GameObject> tree = cell->refObject.get();
    auto* item = tree->GetComponent<ItemModel>();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->healthController) << "the tree has its bar";
    const int purse = grid.CurrentMushroom();

    // The tree is full at 5000: 4999 pays nothing, and the single point after it pays the 50.
    item->damgeMonster(4999, 1, false);
    EXPECT_EQ(grid.CurrentMushroom(), purse);
    item->damgeMonster(1, 1, false);
    frames(1);
    EXPECT_EQ(grid.CurrentMushroom(), purse + 50);
    // Looked up again, so the checks do not rest on the pointer taken before the cell changed
    // hands.
    cell = grid.cellAt(2, 3);
    EXPECT_EQ(cell->type, Type::HERO);
    EXPECT_EQ(cell->id, 40011);
    EXPECT_EQ(cell->level, 1);
    ASSERT_TRUE(cell->refObject);
    EXPECT_TRUE(cell->refObject->activeInHierarchy());
    // The defender must be detached from the tree, or it would be carried along when the tree is
    // parked.
    EXPECT_EQ(cell->refObject->transform()->parent(), nullptr);
    EXPECT_EQ(grid.heroList.size(), 1u);
    // Its higher levels may be bought.
    EXPECT_TRUE(grid.mapHeroInMap.count(40012) && grid.mapHeroInMap.count(40013));

    // Parked beside the grid, out of every defender's reach and every tap.
    ASSERT_TRUE(tree);
    EXPECT_TRUE(item->isMovedBuff);
    const qm::Vector3 pos = tree->transform()->position();
    // The limits are the grid's outer edges, half a cell (6.67) beyond the outermost centres:
    // 93.33 + 6.67 = 100 across and 60 + 6.67 = 66.67 in depth. Being past either one is enough.
    EXPECT_TRUE(std::abs(pos.x) > 100 || std::abs(pos.z) > 66.7f) << pos.x << ", " << pos.z;
    EXPECT_TRUE(tree->GetComponents<qm::Collider>().empty());
    // A parked tree must not pay a second time, however hard it is hit.
    item->damgeMonster(100000, 1, false);
    EXPECT_EQ(grid.CurrentMushroom(), purse + 50);
    EXPECT_FALSE(grid.oldBuffedItem);
    EXPECT_EQ(at("tree_cleared", 0)->fields["defender"], true);
}

TEST_F(GridCells, AFullTwoByTwoTreeEmptiesAllFourCells) {
    GridController& grid = start();
    frames(1);
    GameObject* tree = grid.cellAt(0, 7)->refObject.get();
    ASSERT_NE(tree, nullptr);
    auto* item = tree->GetComponent<ItemModel>();
    ASSERT_NE(item, nullptr);
    const int purse = grid.CurrentMushroom();
    // One blow is enough to fill this tree, and its 230 is paid once for the whole tree, not for
    // each cell.
    item->damgeMonster(20000, 1, true);
    frames(1);
    EXPECT_EQ(grid.CurrentMushroom(), purse + 230);
    for (auto [c, r] : {std::pair{0, 7}, {1, 7}, {0, 8}, {1, 8}}) {
        SCOPED_TRACE(c * 10 + r);
        const GridItemModel* cell = grid.cellAt(c, r);
        EXPECT_EQ(cell->type, Type::NONE);
        ASSERT_TRUE(cell->refObject);
        EXPECT_EQ(cell->refObject->name, "-1");
    }
    EXPECT_TRUE(item->isMovedBuff);
}

} // namespace

TEST_F(GridCells, TheBuildPanelOpensAboveItsCellUnlessThatWouldCoverTheTopBarOrLeaveTheScreen) {
    Panels p;
    GridController& grid = startWired(p);
    // A 1280 x 720 parent centred on its pivot, the panel on its centre with
    // the pivot at its bottom middle, as the HUD builds them.
    ui::RectTransform* area = p.add->transform()->parent()->gameObject()->GetComponent<ui::RectTransform>();
    // Centred, this gives edges at x = -640 and 640 and y = -360 and 360. With its pivot at the
    // bottom middle, the panel reaches 70 to each side of the returned point and 152 above it. The
    // margin of 100 lowers the usable top to 260.
    area->sizeDelta = {1280, 720};
    p.add->pivot = {0.5f, 0};
    p.add->sizeDelta = {140, 152};
    grid.panelTopMargin = 100;
    // The panel stands 85 above the cell: from y = -100 it starts at -15 and ends at 137, under
    // 260. From y = 150 it would end at 150 + 85 + 152 = 387, so it goes below instead, to 150 -
    // 85 - 152 = -87. At x = -620 its left side would be at -690, so it is moved to -640 + 70 =
    // -570.
    struct Case {
        const char* where;
        qm::Vector2 cell, expected;
    } cases[] = {
        {"middle: above the cell", {0, -100}, {0, -15}},
        {"top rows: below the cell", {100, 150}, {100, 150 - 85 - 152}},
        {"left edge: pushed back inside", {-620, -100}, {-570, -15}},
        {"right edge: pushed back inside", {630, 150}, {570, 150 - 85 - 152}},
        {"bottom edge: kept above the screen's foot", {0, -400}, {0, -315}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const qm::Vector2 at = grid.addPanelPosition(c.cell);
        EXPECT_NEAR(at.x, c.expected.x, 0.01f);
        EXPECT_NEAR(at.y, c.expected.y, 0.01f);
    }
    // Without a parent rect to keep inside, the panel stands where the cell says.
    grid.panelTopMargin = 0;
    // Done last, because the cases above need the parent. The result is simply 350 + 85 = 435,
    // although a panel there would reach past the top of the former area.
    p.add->transform()->SetParent(nullptr);
    EXPECT_EQ(grid.addPanelPosition({100, 350}), qm::Vector2(100, 435));
}
