/*
 * Places pointer panels beside map cells and buttons, and drives the battle tutorial as a chain of
 * steps kept in GS::guideStep. Once startGuide has armed it, guide1MonsterAppear waits, reads the
 * cell positions and opens the first panel; the two next buttons then lead to showGuideBuildHero,
 * which sets step 1. From there the checkGuide hooks and guide1Monster2rdWave test the step before
 * acting, so a call out of turn does nothing, until press_Finish_Panel3 ends the tutorial.
 * ShowGuideTeemoSkill stands beside this chain with a one-time flag of its own.
 */
#include "screens/GuideController.h"

#include <algorithm>

#include "battle/BattleScreens.h"
#include "battle/GridController.h"
#include "battle/ItemModel.h"
#include "core/CanvasSwitcher.h"
#include "core/GS.h"
#include "map/GridItemModel.h"
#include "map/Map.h"
#include "platform/Log.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"
#include "text/TxtTrans.h"

using namespace qm;

// ---------------------------------------------------------------- the pointer

namespace guidePointer {
namespace {

constexpr float kMargin = 8;
// The HUD's own strips a bubble keeps clear of: the counters and buttons
// along the top, the Mother Tree's skills down the right edge.
constexpr float kTopStrip = 88;
constexpr float kRightStrip = 124;

ui::RectTransform* rectOf(GameObject* o) { return o ? o->GetComponent<ui::RectTransform>() : nullptr; }
ui::RectTransform* child(GameObject* pointer, const char* name) {
    Transform* t = pointer->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<ui::RectTransform>() : nullptr;
}

}  // namespace

// Subtracting the rect's centre makes the result count from the middle of the parent, the origin
// pointAt measures its limits from. Without a parent the screen point comes back unchanged.
Vector2 toCentred(const ui::RectTransform* parent, Vector2 screenPoint) {
    if (!parent) return screenPoint;
    return parent->screenToLocal(screenPoint) - parent->rect().center();
}

void pointAt(GameObject* pointer, Vector2 tip) { pointAt(pointer, tip, Side::Either); }

// A pointer with missing parts counts as fitting, since there is nothing to measure. A topStrip of
// 0 lets the bubble rise to within kMargin of the parent's top edge.
bool fitsAbove(GameObject* pointer, Vector2 tip, float topStrip) {
    ui::RectTransform* self = rectOf(pointer);
    ui::RectTransform* bubble = child(pointer, "Bubble");
    ui::RectTransform* down = child(pointer, "ArrowDown");
    ui::RectTransform* area = self ? self->parentRect() : nullptr;
    if (!bubble || !down || !area) return true;
    return tip.y + down->size().y + bubble->size().y + kMargin <= area->rect().size().y * 0.5f - topStrip;
}

void pointAt(GameObject* pointer, Vector2 tip, Side side) {
    ui::RectTransform* self = rectOf(pointer);
    if (!self) return;
    // Set before the parts are looked up, so a pointer without a bubble or arrows still moves to
    // the tip.
    self->anchoredPosition = tip;
    ui::RectTransform* bubble = child(pointer, "Bubble");
    ui::RectTransform* down = child(pointer, "ArrowDown");
    ui::RectTransform* up = child(pointer, "ArrowUp");
    ui::RectTransform* area = self->parentRect();
    if (!bubble || !down || !up || !area) return;

    // Either goes below only when the bubble fails above and fits below; with room on neither side
    // it stays above. With half.y 360, an arrow of 40 and a bubble of 120, a tip at y 104 still
    // goes above: 104 + 40 + 120 + 8 = 272 = 360 - 88.
    const Vector2 half = area->rect().size() * 0.5f;
    const Vector2 b = bubble->size();
    const float arrow = down->size().y;
    // Above the tip when the bubble fits there, else below it.
    const bool above = side == Side::Above ||
                       (side == Side::Either &&
                        (tip.y + arrow + b.y + kMargin <= half.y - kTopStrip || tip.y - arrow - b.y - kMargin < -half.y));
    down->gameObject()->SetActive(above);
    up->gameObject()->SetActive(!above);
    ui::RectTransform* shown = above ? down : up;
    // The pivot sits on the edge that touches the tip, so at position zero the arrow extends away
    // from the target and not over it.
    shown->pivot = {0.5f, above ? 0.f : 1.f};
    shown->anchoredPosition = {0, 0};
    // Sideways the bubble slides to stay on the screen; the arrow stays on the tip.
    float dx = 0;
    // With half.x 640 and a bubble 300 wide, a tip at x 600 gives right = 750 against a limit of
    // 640 - 124 = 516, so dx is -234. If both sides overflow, the right one is tested last and
    // wins.
    const float left = tip.x - b.x * 0.5f, right = tip.x + b.x * 0.5f;
    if (left < -half.x + kMargin) dx = -half.x + kMargin - left;
    if (right > half.x - kRightStrip) dx = half.x - kRightStrip - right;
    bubble->pivot = {0.5f, above ? 0.f : 1.f};
    // The 2 units tuck the bubble's edge over the arrow's base so no gap shows between them.
    bubble->anchoredPosition = {dx, above ? arrow - 2 : -arrow + 2};
}

void pointAtElement(GameObject* pointer, const ui::RectTransform* target) {
    ui::RectTransform* self = rectOf(pointer);
    if (!self || !target) return;
    ui::RectTransform* area = self->parentRect();
    const ui::Rect r = target->screenRect();
    // Onto its top edge from above when the bubble fits there (over the
    // HUD's top strip if need be: a button's neighbours below it, like the
    // upgrade's defender and sell button, matter more), else onto its
    // bottom edge from below.
    const Vector2 top = toCentred(area, {r.center().x, r.yMax()});
    // The side is passed on explicitly, because Either would test again with kTopStrip and could
    // refuse a tip that fits only over the strip. Below is the fallback and is not tested for
    // room.
    if (fitsAbove(pointer, top, kTopStrip) || fitsAbove(pointer, top, 0)) pointAt(pointer, top, Side::Above);
    else pointAt(pointer, toCentred(area, {r.center().x, r.y}), Side::Below);
}

}  // namespace guidePointer

// ---------------------------------------------------------------- the battle's guide

namespace {

void show(const Handle<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void setText(const Handle<ui::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

bool onTutorialMap() {
    const KvUserMap& progress = KvUserMap::Instance();
    return progress.currentWorldLevel == 0 && progress.currentMapLevel == 0;
}

}  // namespace

void GuideController::Awake() { instance = this; }

void GuideController::OnDestroy() {
    // Cleared only while it still names this controller, so a later one that has taken over in
    // Awake keeps its place.
    if (instance.get() == this) instance = nullptr;
}

// An early return leaves both waiting flags as they were, false at first, and then
// guide1MonsterAppear and ShowGuideTeemoSkill do nothing. The tutorial needs exactly one chosen
// defender.
void GuideController::startGuide() {
    if (GS::guideStep != 0) return;
    Log::info("startGuide");
    if (!onTutorialMap()) return;
    if (HeroManage::Instance().heroList.size() != 1) return;
    isWaitingGuide = true;
    isWaitingForFirstBoss = true;
    if (textGuide0) textGuide0->text = TxtTrans::g05_Wait3Sec;
    show(guidePanel0, true);
}

void GuideController::guide1MonsterAppear() {
    if (!isWaitingGuide) return;
    // Dropped before the coroutine starts, so further monsters appearing during its wait don't
    // start a second one.
    isWaitingGuide = false;
    StartCoroutine(guide1MonsterAppearAction());
}

Routine GuideController::guide1MonsterAppearAction() {
    // Real seconds: the first soldiers are on the road by then.
    co_await realSeconds(2);
    // Must come before the first showAtCell: the later steps also reuse these stored positions and
    // don't read the grid again.
    getPosGridCell();
    show(guidePanel0, false);
    // posCellFlag already includes one VEC_CellH_HALF from getPosGridCell, so this tip lies two of
    // them from the cell's own position.
    showAtCell(guidePanel1, posCellFlag + Map::VEC_CellH_HALF);
    BattleScreens::get().pauseGame();
}

void GuideController::getPosGridCell() {
    GridController* grid = GridController::instance;
    // Without a map or a grid the positions keep their earlier values, zero at first, and the
    // caller carries on with those.
    if (!Map::ins || !grid) {
        Log::info("Map.I == null");
        return;
    }
    // An object standing on the cell gives the position; a cell without one falls back to its
    // anchor, so the pointer can name an empty cell too.
    const auto at = [grid](int col, int row) {
        const GridItemModel* r = grid->cellAt(col, row);
        if (r && r->refObject) return r->refObject->transform()->position();
        return GridController::cellAnchor(col, row);
    };
    posCellHero = at(kHeroCol, kHeroRow);
    posCellTree = at(kTreeCol, kTreeRow);
    posCellFlag = at(kFlagCol, kFlagRow) + Map::VEC_CellH_HALF;
    posCellTeemo = at(kTeemoCol, kTeemoRow);
}

void GuideController::LateUpdate() {
    // A panel the pointer names may still be moving or growing (the build
    // panel lays out its buttons); the pointer follows it.
    if (pointerTarget_ && guidePanel && guidePanel->activeSelf() && pointerTarget_->gameObject()->activeInHierarchy())
        guidePointer::pointAtElement(guidePanel.get(), pointerTarget_.get());
}

// An empty target stops the following but leaves the pointer where it last stood.
void GuideController::pointAtElement(const Handle<ui::RectTransform>& target) {
    pointerTarget_ = target;
    if (target && guidePanel) guidePointer::pointAtElement(guidePanel.get(), target.get());
}

void GuideController::showAtCell(const Handle<GameObject>& panel, Vector3 world) {
    if (!panel) return;
    // Forgets the followed button, or the next LateUpdate would pull the pointer from the cell
    // back to it. Other panels leave the target alone.
    if (panel.get() == guidePanel.get()) pointerTarget_.reset();
    // Placed before it is activated, so it doesn't appear at its old spot first. Without a canvas
    // switcher it still shows, at its last position.
    if (CanvasSwitcher* canvas = CanvasSwitcher::ins.get()) guidePointer::pointAt(panel.get(), canvas->getCanvasPos(world, true));
    panel->SetActive(true);
}

void GuideController::press_Next_Panel1() {
    SoundManager::playButtonCommon();
    show(guidePanel1, false);
    showAtCell(guidePanel2, posCellTeemo + Map::VEC_CellH_HALF);
}

void GuideController::press_Next_Panel2() {
    SoundManager::playButtonCommon();
    show(guidePanel2, false);
    showGuideBuildHero();
}

void GuideController::showGuideBuildHero() {
    // The game stays paused: taps on the map still work.
    setText(textGuide, TxtTrans::g08_TapEmptyCell);
    showAtCell(guidePanel, posCellHero);
    // From here the chain moves on by the player's own actions: checkGuide1 answers to step 1
    // only.
    GS::guideStep = 1;
}

void GuideController::checkGuide1() {
    if (GS::guideStep != 1) return;
    GridController* grid = GridController::instance;
    setText(textGuide, TxtTrans::g09_SelectADefender);
    // Stored as the followed target, since this panel can still change its layout after the call.
    // The step advances even when there is no grid.
    if (grid) pointAtElement(grid->addHeroPanel);
    GS::guideStep = 2;
}

void GuideController::checkGuideDestroyTree() {
    if (GS::guideStep != 2) return;
    setText(textGuide, TxtTrans::g10_SelectATree);
    // Goes through showAtCell because the pointer was following the build panel until now.
    showAtCell(guidePanel, posCellTree);
    GS::guideStep = 3;
}

void GuideController::checkGuide3(const GridItemModel& itemtree) {
    if (GS::guideStep != 3) return;
    BattleScreens::get().showGame(false);
    show(guidePanel, false);
    setText(textGuide0, TxtTrans::g11_PleaseWait);
    show(guidePanel0, true);
    // Full at once: the defender's next hit clears it.
    if (GameObject* tree = itemtree.refObject.get())
        if (auto* item = tree->GetComponent<ItemModel>()) item->changeHP(4);
    // Step 4 is the wait for guide1Monster2rdWave; until that hook comes, the waiting panel stays
    // up.
    GS::guideStep = 4;
}

void GuideController::guide1Monster2rdWave() {
    if (GS::guideStep != 4) return;
    StartCoroutine(IE_showUpgradeGuide());
}

Routine GuideController::IE_showUpgradeGuide() {
    co_await seconds(1.5);
    // The step stays 4 during the wait, so a repeated hook can start this routine twice. The
    // second to wake finds step 5 or later and stops here.
    if (GS::guideStep != 4) co_return;
    show(guidePanel0, false);
    setText(textGuide, TxtTrans::g12_SelectDefenderToUpgrade);
    showAtCell(guidePanel, posCellHero);
    BattleScreens::get().pauseGame();
    GS::guideStep = 5;
}

void GuideController::checkGuide5() {
    if (GS::guideStep != 5) return;
    GridController* grid = GridController::instance;
    setText(textGuide, TxtTrans::g13_UpgradeDefender);
    // Follows the upgrade button as checkGuide1 follows the build panel; step 6 then waits for
    // checkGuide6.
    if (grid) pointAtElement(grid->upgradeBtn);
    GS::guideStep = 6;
}

void GuideController::checkGuide6() {
    if (GS::guideStep != 6) return;
    show(guidePanel, false);
    // The step stays 6 through the top bar and gesture panels, which are led by their buttons,
    // until press_Finish_Panel3 calls GS::FinishGuide.
    show(guidePanel3, true);
}

void GuideController::pressNestTopBarGuide() {
    SoundManager::playButtonCommon();
    show(guidePanel3, false);
    show(guidePanelTouches, true);
}

void GuideController::press_Finish_Panel3() {
    GS::FinishGuide();
    show(guidePanelTouches, false);
    BattleScreens::get().showGame(false);
    SoundManager::playButtonCommon();
}

void GuideController::ShowGuideTeemoSkill() {
    if (!isWaitingForFirstBoss) return;
    // Dropped before the count is tested, so the first call uses up the one chance even when
    // teemoSkillNum[0] is 1 or less.
    isWaitingForFirstBoss = false;
    if (HeroManage::Instance().teemoSkillNum[0] > 1) StartCoroutine(guideTeemoAction());
}

Routine GuideController::guideTeemoAction() {
    co_await seconds(1.5);
    BattleScreens& screens = BattleScreens::get();
    if (screens.isHeroInfoShowing()) screens.heroInfoPressClose();
    if (guidePanelTeemo && strikeSkillButton) {
        // The arrow's tip on the button's left edge, the bubble to its left.
        auto* panel = guidePanelTeemo->GetComponent<ui::RectTransform>();
        const ui::Rect r = strikeSkillButton->screenRect();
        // The button's screen rect is converted to the panel's own parent. If the panel or the
        // button is not set, placing is skipped but the game is still paused below.
        if (panel) panel->anchoredPosition = guidePointer::toCentred(panel->parentRect(), {r.x, r.center().y});
    }
    show(guidePanelTeemo, true);
    screens.pauseGame();
}

void GuideController::hideGuidePanelTeemo() { show(guidePanelTeemo, false); }
