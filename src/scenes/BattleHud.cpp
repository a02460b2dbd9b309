/*
 * Assembles the battle screen's interface in code and hands its widgets to the controllers that
 * drive them. buildHud makes the canvas and the controllers, then calls one builder after another;
 * the builders create objects under the safe area and store handles to them in the UI, top bar,
 * skill, grid and language components. Small layout components added on the way redo their work in
 * LateUpdate, because rows, buttons and texts change after the build. Build order matters: later
 * siblings are drawn over earlier ones, so panels and popups come after the bars.
 */
#include "scenes/BattleHud.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "battle/GamePlayController.h"
#include "battle/GridController.h"
#include "battle/HeroButton.h"
#include "battle/skill_timo_controller.h"
#include "camera/InteractUserMap.h"
#include "core/GS.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BattlePopups.h"
#include "scenes/GuidePanels.h"
#include "scenes/HeroInfoSheet.h"
#include "scenes/SkillShopScreen.h"
#include "scenes/KitWidgets.h"
#include "scenes/SceneKit.h"
#include "screens/CoinUpdateValue.h"
#include "screens/GiftItem.h"
#include "screens/HeroButtonFace.h"
#include "screens/HeroInfoTable.h"
#include "screens/TeemoSkillTable.h"
#include "screens/NextWavePreview.h"
#include "screens/TopbarUIController.h"
#include "screens/UIController.h"
#include "text/LanguagePlayScene.h"
#include "text/TxtTrans.h"

using namespace qm;
using namespace qm::ui;

namespace scenes {
namespace {

namespace colour = kit::colour;
using kit::rgb;

using kit::addBadge;
using kit::addLine;
using kit::Bit;
using kit::call;
using kit::coinIcon;
using kit::drawIcon;
using kit::flagIcon;
using kit::heartIcon;
using kit::IconButton;
using kit::Line;
using kit::lookOf;
using kit::makeCounter;
using kit::makeIconButton;
using kit::makePopup;
using kit::mushroomIcon;
using kit::upArrowIcon;

// Lays the three counters out from the top-left corner. The language component shares the wave and
// mushroom labels with the UIController, so those two handles are copied only after the counters
// have been made.
void buildCounters(GameObject* safeArea, UIController* ui, LanguagePlayScene* lang) {
    // Narrow enough to leave the map's name room in the middle on a 4 : 3 screen.
    Line line({0, 1}, {16, -16}, Line::Axis::Across, 8);
    // With the 8-unit gaps the row takes 130 + 8 + 130 + 8 + 102 = 378 units and, starting 16 in,
    // ends 394 from the left edge. Widening a counter eats into the space for the map's name.
    const Vector2 size{130, 50}, lives{102, 50};
    line.add(makeCounter(safeArea, "Wave", "wave", flagIcon, size, ui->wave), size);
    line.add(makeCounter(safeArea, "Mushroom", "txtMushroom", mushroomIcon, size, ui->txtMushroom), size);
    line.add(makeCounter(safeArea, "Lives", "txtLives", heartIcon, lives, ui->txtLives), lives);
    lang->WavesTopBar = ui->wave;
    lang->CrystalsTopBar = ui->txtMushroom;
}

// The map's name sits between the counters and the buttons; on a screen too
// narrow for the three side by side (a phone held upright) it hangs under
// the buttons on the right instead, clear of the next wave's preview under
// the counters, and goes back up when the screen is turned.
class NameClearOfTopRow : public Component {
public:
    // The counters and the buttons the name must not cover, on the same canvas.
    std::vector<Handle<RectTransform>> neighbours;
    float drop = 68;        // below the buttons' row
    float rightMargin = 20; // as the buttons keep from the edge

    // Starts from the row position every frame and moves the name down only if it would be crowded
    // there, so nothing has to signal a screen turn. A position set from elsewhere after the first
    // run is overwritten.
    void LateUpdate() override {
        auto* rt = GetComponent<RectTransform>();
        if (!rt) return;
        if (!placed_) {
            // Taken on the first run rather than at construction, since the component is added to
            // a header that has been placed already and that place is the one to return to.
            inRow_ = rt->anchoredPosition;
            placed_ = true;
        }
        // Judged where the name stands in the top row, so a moved name
        // doesn't see itself clear and climb back.
        rt->anchoredPosition = inRow_;
        const Rect there = rt->canvasRect();
        bool crowded = false;
        for (const auto& n : neighbours)
            if (n && n->gameObject()->activeInHierarchy() && n->canvasRect().overlaps(there)) crowded = true;
        // Neighbours that are destroyed or hidden were passed over above, so with none of them in
        // the way the name keeps its place in the row.
        if (!crowded) return;
        const auto* parent = transform()->parent() ? transform()->parent()->gameObject()->GetComponent<RectTransform>()
                                                   : nullptr;
        const float room = parent ? parent->rect().width : there.width;
        // The sum takes x as the distance from the parent's middle to the name's middle. In a
        // 720-wide parent the 200-wide name gets 360 - 20 - 100 = 240, which puts its right edge
        // at 340, 20 short of the parent's edge.
        rt->anchoredPosition = {room / 2 - rightMargin - there.width / 2, inRow_.y - drop};
    }

private:
    bool placed_ = false;
    Vector2 inRow_{0, 0};
};

// The line starts at the top-right corner and runs leftwards (the -1), so the first button added
// is the outermost: options, then speed, then play/pause. They take 66 + 12 + 76 + 12 + 66 = 232
// units, reaching 252 in from the edge.
void buildTopBar(GameObject* safeArea, TopbarUIController* bar) {
    Line line({1, 1}, {-20, -14}, Line::Axis::Across, 12, -1);
    const float s = 66;

    kit::ButtonLook wood = lookOf(colour::wood, colour::woodDark, 28, 22);
    // The options: three bars, the sign every phone game uses for its menu.
    IconButton options = makeIconButton(safeArea, "BtnOptions", s, colour::wood, colour::woodDark,
                                        call(bar, &TopbarUIController::press_Options));
    line.add(options.button, {s, s});
    // Each piece is x, y, width and height as fractions of the icon's box, with y going up, then
    // its colour. Here the bars are a fifth of the box tall and start at 0, 0.4 and 0.8 of its
    // height.
    drawIcon(options.face, "Bars", {32, 28},
             {{0.0f, 0.0f, 1.0f, 0.2f, colour::cream}, {0.0f, 0.4f, 1.0f, 0.2f, colour::cream},
              {0.0f, 0.8f, 1.0f, 0.2f, colour::cream}});

    GameObject* speed = kit::makeButton(safeArea, "BtnSpeed", "btn_speed", "<b>x1</b>", {s + 10, s}, wood,
                                        call(bar, &TopbarUIController::press_Speed));
    line.add(speed, {s + 10, s});
    // The label is found by its path under the button. The last part must stay the same as the
    // label name given to makeButton above, or the lookup finds nothing to take the Label from.
    bar->btn_speed = speed->transform()->Find("Face/btn_speed")->gameObject()->GetComponent<Label>();

    // press_PlayPause takes an argument, so this button has a lambda of its own. It holds a Handle
    // and tests it at each press, so a press after the controller is destroyed does nothing.
    IconButton play = makeIconButton(safeArea, "BtnPlayPause", s, colour::wood, colour::woodDark,
                                     [h = Handle<TopbarUIController>(bar)] {
                                         if (h) h->press_PlayPause(false);
                                     });
    line.add(play.button, {s, s});
    // While playing: the two bars that pause.
    bar->sp_Play = drawIcon(play.face, "sp_Play", {30, 30},
                            {{0.12f, 0.05f, 0.28f, 0.9f, colour::cream, 0.3f},
                             {0.6f, 0.05f, 0.28f, 0.9f, colour::cream, 0.3f}});
    // While paused: the arrow that plays on.
    bar->sp_Pause = drawIcon(play.face, "sp_Pause", {30, 30},
                             {{0.12f, 0.05f, 0.2f, 0.9f, colour::cream, 0.3f},
                              {0.3f, 0.15f, 0.2f, 0.7f, colour::cream, 0.3f},
                              {0.48f, 0.27f, 0.2f, 0.46f, colour::cream, 0.3f},
                              {0.66f, 0.38f, 0.2f, 0.24f, colour::cream, 0.3f}});
    // Both pictures lie on the same face, so one of them has to start hidden; the button opens
    // with the pause bars showing.
    bar->sp_Pause->SetActive(false);
}

// ---- the Mother Tree's skills ----

struct SkillLook {
    const char* name;
    Vector4 face, lip;
    // Pointers to members let one table row name both the method to call and the label field to
    // fill, so a single loop can build every skill button.
    void (skill_timo_controller::*press)();
    Handle<Label> skill_timo_controller::*count;
};

// The order of the table is the skill numbering: row i gets icon i + 1, the label text_skill_(i +
// 1) and slot i of Add_skill. Moving a row changes those but not its handler or count field, which
// are named in the row itself. BtnLightning is also looked up by name in buildHud for the guide.
void buildSkillBar(GameObject* safeArea, skill_timo_controller* skills) {
    const std::array<SkillLook, 5> looks{{
        {"BtnShield", rgb("#5aa9e6"), rgb("#2f6fa8"), &skill_timo_controller::press_skill_1,
         &skill_timo_controller::text_skill_1},
        {"BtnBlueBuff", rgb("#3f6fe0"), rgb("#22409a"), &skill_timo_controller::press_skill_2,
         &skill_timo_controller::text_skill_2},
        {"BtnStorm", rgb("#8aa3ad"), rgb("#55666e"), &skill_timo_controller::press_skill_3,
         &skill_timo_controller::text_skill_3},
        {"BtnPoison", rgb("#7fb833"), rgb("#4b7a1a"), &skill_timo_controller::press_skill_4,
         &skill_timo_controller::text_skill_4},
        {"BtnLightning", rgb("#f0b429"), rgb("#a8700f"), &skill_timo_controller::press_skill_5,
         &skill_timo_controller::text_skill_5},
    }};
    // A column down the right edge, clear of the grid from 4 : 3 to 19.5 : 9.
    GameObject* bar = createUIObject("SkillBar", safeArea);
    const float s = 78, gap = 12;
    // Room for five buttons, four gaps and 12 units of margin on each side: 78 + 24 = 102 wide and
    // 390 + 48 + 24 = 462 tall. The 5 and the 4 have to follow the number of rows in the table.
    const Vector2 size{s + 24, 5 * s + 4 * gap + 24};
    kit::place(bar, {1, 0.5f}, {1, 0.5f}, {-12, -30}, size);
    // The backing takes no raycasts, so a tap between two buttons goes on to whatever lies behind
    // the bar.
    kit::addPanel(bar, rgb("#1d2b1e90"), 28)->raycastTarget = false;
    Line line({0.5f, 1}, {0, -12}, Line::Axis::Down, gap);
    for (size_t i = 0; i < looks.size(); ++i) {
        const SkillLook& l = looks[i];
        IconButton b = makeIconButton(bar, l.name, s, l.face, l.lip, call(skills, l.press));
        line.add(b.button, {s, s});
        drawSkillIcon(b.face, static_cast<int>(i) + 1);
        // Stores the badge's label in the controller field the row points at, text_skill_3 for
        // BtnStorm for instance.
        skills->*l.count = addBadge(b.button, "text_skill_" + std::to_string(i + 1), {1, 0}, 34, colour::forest);
        // The buy marker: a green plus, shown while the count is used up.
        GameObject* marker = createUIObject("Add_skill", b.button);
        kit::place(marker, {1, 1}, {0.5f, 0.5f}, {-6, -6}, {32, 32});
        // Without raycasts the marker can't swallow a tap, which still reaches the skill button it
        // sits on.
        kit::addPanel(marker, colour::cream, 16)->raycastTarget = false;
        drawIcon(marker, "Plus", {24, 24},
                 {{0.38f, 0.05f, 0.24f, 0.9f, colour::leafDark, 0.3f}, {0.05f, 0.38f, 0.9f, 0.24f, colour::leafDark, 0.3f}});
        marker->SetActive(false);
        // Every slot is filled, also for skills whose marker stays hidden, and the slot index is
        // one less than the skill's number.
        skills->Add_skill[i] = marker;
    }
    // These are set whether the skill controller came with the world or was made by buildHud, and
    // they replace whatever templates it held before.
    skills->skill_1_shield = Templates::load("Effects/timo_skill/skill_1_shield");
    skills->skill_2_BuffHero = Templates::load("Effects/timo_skill/skill_2_BuffHero");
    skills->skill_3_wind = Templates::load("Effects/timo_skill/skill_3_wind");
    skills->skill_4_poison = Templates::load("Effects/timo_skill/skill_4_poison");
    skills->skill_5_atk = Templates::load("Effects/timo_skill/skill_5_atk");
}

// ---- the panels beside a cell ----

// Keeps the build panel's defender buttons in one row, however many the
// battle puts in, and the panel just wide enough for them.
class BuildPanelRow : public Component {
public:
    // The same 96 by 124 as in makeHeroButtonPrototype. The row sets each button to this size, so
    // a change to the prototype's size alone would not show in the panel.
    float buttonWidth = 96, buttonHeight = 124, gap = 10, padding = 14;
    // Recounts the buttons every frame, so adding, removing or hiding one needs no call here.
    // Children without a HeroButton, such as the close button, are neither counted nor moved.
    void LateUpdate() override {
        auto* panel = GetComponent<RectTransform>();
        if (!panel) return;
        std::vector<GameObject*> buttons;
        for (Transform* child : transform()->children())
            if (child->gameObject()->activeSelf() && child->gameObject()->GetComponent<HeroButton>())
                buttons.push_back(child->gameObject());
        // An empty panel is sized as if it held one button; counting zero would shrink it to -10 +
        // 28 = 18 units.
        const float n = static_cast<float>(std::max<size_t>(buttons.size(), 1));
        // Four buttons give 4 × 96 + 3 × 10 + 2 × 14 = 442 units of width; the height is 124 + 28
        // = 152 however many there are.
        panel->sizeDelta = {n * buttonWidth + (n - 1) * gap + 2 * padding, buttonHeight + 2 * padding};
        Line line({0, 0.5f}, {padding, 0}, Line::Axis::Across, gap);
        for (GameObject* b : buttons) line.add(b, {buttonWidth, buttonHeight});
    }
};

// The battle greys a button by the colour of its own picture; the face on it
// follows, so the whole button dims.
class DimWithButton : public Component {
public:
    // The undimmed colour. It is kept apart because the image's own colour is overwritten every
    // frame.
    Vector4 base{1, 1, 1, 1};
    void LateUpdate() override {
        auto* face = GetComponent<Image>();
        Transform* parent = transform()->parent();
        auto* picture = parent ? parent->gameObject()->GetComponent<Image>() : nullptr;
        // Multiplying from base, not from the face's present colour, keeps the dimming from
        // building up frame after frame and brings the full colour back once the picture is white
        // again. The alpha stays base's, so a fading picture does not fade the face.
        if (face && picture) face->color = {base.r * picture->color.r, base.g * picture->color.g,
                                            base.b * picture->color.b, base.a};
    }
};

// Lays the upgrade panel's buttons out for the selected cell each time it opens.
class UpgradePanelLayout : public Component {
public:
    // Hooking the panel's activation means that whoever shows it need not ask for the layout. With
    // no grid controller around, the buttons stay at the offsets they were built with.
    void OnEnable() override {
        if (GridController::instance) GridController::instance->resizeUpgradePanel();
    }
};

// Makes the panel for choosing a defender, without any defenders in it. The grid controller
// receives the panel and a prototype button, and BuildPanelRow sizes and orders the buttons that
// end up inside.
void buildAddPanel(GameObject* safeArea, GridController* grid) {
    GameObject* panel = createUIObject("addHeroPanel", safeArea);
    // The pivot is the middle of the bottom edge, so when BuildPanelRow changes the width the
    // panel grows evenly to both sides of the point it was put at.
    kit::place(panel, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {140, 152});
    kit::addPanel(panel, rgb("#3b2a16d8"), 22);
    panel->AddComponent<BuildPanelRow>();
    IconButton close = makeIconButton(panel, "BtnCloseAdd", 40, colour::berry, colour::berryDark,
                                      call(grid, &GridController::pressCloseAddPanel));
    // Centred near the panel's top-right corner and anchored to it, so the button follows the
    // corner as the row gets wider or narrower.
    kit::place(close.button, {1, 1}, {0.5f, 0.5f}, {-4, -4}, {40, 40});
    kit::addLabel(close.face, "Cross", "<b>\xC3\x97</b>", 30, colour::cream);
    panel->SetActive(false);
    grid->addHeroPanel = panel->GetComponent<RectTransform>();
    // The top bar's counters and buttons stay in view above an open panel.
    grid->panelTopMargin = 100;

    // The prototype waits under a hidden holder, so it is never seen or tapped itself.
    GameObject* holder = createUIObject("Prototypes", safeArea);
    // Only the holder is switched off. The prototype's own active flag stays on, and that is the
    // flag BuildPanelRow tests on the buttons it lays out.
    holder->SetActive(false);
    grid->heroButton = makeHeroButtonPrototype(holder);
}

// The panel has no picture of its own and works as a point that the buttons stand around: upgrade
// and max 120 above, sell 90 below, info 110 to the right. These are starting places;
// UpgradePanelLayout asks the grid to arrange them when the panel opens.
void buildUpgradePanel(GameObject* safeArea, GridController* grid) {
    GameObject* panel = createUIObject("upgradeHeroPanel", safeArea);
    kit::place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    const float s = 84;

    // The upgrade button's own picture is its pale rim, which the battle
    // greys while the purse can't pay; the green face dims with it.
    IconButton up = makeIconButton(panel, "upgradeBtn", s, colour::leaf, colour::cream,
                                   call(grid, &GridController::upgradeHero));
    // The base must be the same leaf green the face was made with, since DimWithButton replaces
    // the face's colour with a product of it.
    up.face->AddComponent<DimWithButton>()->base = colour::leaf;
    kit::place(up.button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {s, s});
    GameObject* arrowBox = createUIObject("Arrow", up.face);
    kit::place(arrowBox, {0.5f, 1}, {0.5f, 1}, {0, -6}, {40, 40});
    upArrowIcon(arrowBox, {40, 40}, colour::cream);
    GameObject* priceBox = createUIObject("PriceBox", up.button);
    kit::place(priceBox, {0.5f, 0}, {0.5f, 0.5f}, {0, 8}, {78, 30});
    kit::addPanel(priceBox, rgb("#1d2b1ee0"), 15)->raycastTarget = false;
    kit::addLabel(priceBox, "Price", "0", 22, colour::gold);

    // The empty handler makes this a sign rather than a button: nothing happens when it is
    // pressed.
    IconButton max = makeIconButton(panel, "maxBtn", s, colour::gold, rgb("#b8860f"), {});
    // The same place and size as the upgrade button, so one can stand in for the other by
    // switching them on and off. Max is the one that starts hidden.
    kit::place(max.button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {s, s});
    // A crown: the top level.
    drawIcon(max.face, "Crown", {46, 40},
             {{0.05f, 0.05f, 0.9f, 0.3f, colour::woodDark, 0.3f}, {0.05f, 0.3f, 0.2f, 0.6f, colour::woodDark, 0.4f},
              {0.4f, 0.3f, 0.2f, 0.7f, colour::woodDark, 0.4f}, {0.75f, 0.3f, 0.2f, 0.6f, colour::woodDark, 0.4f}});
    max.button->SetActive(false);

    IconButton sell = makeIconButton(panel, "sellBtn", s, colour::berry, colour::berryDark,
                                     call(grid, &GridController::sellHero));
    kit::place(sell.button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90}, {s, s});
    GameObject* coinBox = createUIObject("MushroomBox", sell.face);
    kit::place(coinBox, {0.5f, 1}, {0.5f, 1}, {0, -8}, {36, 36});
    mushroomIcon(coinBox, {36, 36}, colour::gold);
    GameObject* refundBox = createUIObject("RefundBox", sell.button);
    kit::place(refundBox, {0.5f, 0}, {0.5f, 0.5f}, {0, 8}, {78, 30});
    kit::addPanel(refundBox, rgb("#1d2b1ee0"), 15)->raycastTarget = false;
    grid->sellPrice = kit::addLabel(refundBox, "sellPrice", "0", 22, colour::gold);

    IconButton info = makeIconButton(panel, "infoBtn", 64, rgb("#3f8fd0"), rgb("#22579a"),
                                     call(grid, &GridController::ShowHeroInfo));
    kit::place(info.button, {0.5f, 0.5f}, {0.5f, 0.5f}, {110, 0}, {64, 64});
    drawIcon(info.face, "Letter", {12, 34},
             {{0.05f, 0.78f, 0.9f, 0.22f, colour::cream}, {0.1f, 0.0f, 0.8f, 0.62f, colour::cream, 0.3f}});

    // The grid gets rects rather than buttons because it is the one that arranges them.
    grid->upgradeHeroPanel = panel->GetComponent<RectTransform>();
    grid->upgradeBtn = up.button->GetComponent<RectTransform>();
    grid->maxBtn = max.button->GetComponent<RectTransform>();
    grid->sellBtn = sell.button->GetComponent<RectTransform>();
    grid->infoBtn = info.button->GetComponent<RectTransform>();
    // Added once the grid holds all the button rects, because OnEnable asks the grid to lay out
    // those very buttons.
    panel->AddComponent<UpgradePanelLayout>();
    panel->SetActive(false);
}

// ---- popups ----

// Keeps a popup's rows one under another from `top`, closing up over a row
// that has nothing to show (a coin line the result does not pay).
class StackedRows : public Component {
public:
    float top = 0, gap = 10;
    // When set, the plaque around the face shrinks or grows to the rows
    // shown, keeping this much room under the last one (the face sits 8
    // units inside the plaque's top and 18 inside its lipped bottom).
    float fitBottom = 0;
    // Goes through the children in order, so rows appear in the order they were created. Positions
    // count down from the face's top edge: y starts at top, which is negative, and drops by each
    // shown row's height plus the gap.
    void LateUpdate() override {
        float y = top;
        for (Transform* t : transform()->children()) {
            GameObject* row = t->gameObject();
            auto* rt = row->GetComponent<RectTransform>();
            // The ribbon belongs to the plaque's edge and keeps its place. A row that shows
            // nothing is skipped before y moves, so it leaves no gap behind.
            if (!rt || row->name == "Ribbon" || !shows(t)) continue;
            rt->anchoredPosition = {rt->anchoredPosition.x, y};
            y -= rt->sizeDelta.y + gap;
        }
        Transform* plaque = transform()->parent();
        auto* prt = plaque ? plaque->gameObject()->GetComponent<RectTransform>() : nullptr;
        // Takes back the gap added after the last row, then adds the room below it and the face's
        // insets, 8 + 18 = 26. One 50-unit row with top -100, gap 18 and fitBottom 24 leaves y at
        // -168, so the plaque becomes 168 - 18 + 24 + 26 = 200 tall.
        if (fitBottom > 0 && prt) prt->sizeDelta = {prt->sizeDelta.x, -y - gap + fitBottom + 26};
    }

private:
    // Also treats a row as empty when its single child is switched off, so code that holds only
    // the label can hide the whole line. A row with several children, or with none, shows as long
    // as it is active itself.
    static bool shows(Transform* row) {
        if (!row->gameObject()->activeSelf()) return false;
        const auto& inside = row->children();
        return !(inside.size() == 1 && !inside.front()->gameObject()->activeSelf());
    }
};

// A popup: a veil over everything and a paper plaque in the middle; gives the plaque's face.

GameObject* addStars(GameObject* parent, Line& line, UIController* ui) {
    GameObject* row = createUIObject("Stars", parent);
    // Three 84-unit slots and two 12-unit gaps: 3 × 84 + 2 × 12 = 276.
    line.add(row, {276, 84});
    Line across({0, 0.5f}, {0, 0}, Line::Axis::Across, 12);
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = createUIObject("Slot" + std::to_string(i), row);
        across.add(slot, {84, 84});
        // A radius of 42, half the slot, makes a round disc. It stays visible when the star over
        // it is off, marking a star not won.
        kit::addPanel(slot, rgb("#c9b48a"), 42)->raycastTarget = false;
        GameObject* star = drawIcon(slot, "iconStar" + std::to_string(i), {84, 84},
                                    {{0.04f, 0.04f, 0.92f, 0.92f, rgb("#e8a91e")},
                                     {0.14f, 0.14f, 0.72f, 0.72f, colour::gold},
                                     {0.3f, 0.45f, 0.4f, 0.3f, rgb("#fff3b0")}});
        star->SetActive(false);
        // Pushed from left to right, so iconStar[0] is the leftmost star.
        ui->iconStar.push_back(star);
    }
    return row;
}

// Adds a row with a coin and a number, and hands the number's label back through the reference so
// the win and fail screens can each keep their own.
GameObject* addCoinTotal(GameObject* parent, Line& line, const std::string& labelName, Handle<Label>& label,
                         float height = 48) {
    GameObject* row = createUIObject("Coins", parent);
    line.add(row, {200, height});
    GameObject* iconBox = createUIObject("CoinBox", row);
    kit::place(iconBox, {0, 0.5f}, {0, 0.5f}, {30, 0}, {44, 44});
    coinIcon(iconBox, {44, 44});
    GameObject* text = createUIObject("Text", row);
    auto* rt = text->GetComponent<RectTransform>();
    rt->fillParent();
    // Moves only the left edge of the text: the coin spans 30 to 74, so starting at 84 leaves 10
    // units between them.
    rt->setOffsetMin({84, 0});
    label = kit::addLabel(text, labelName, "0", 34, colour::ink, TextAnchor::MiddleLeft);
    // Coins spent or earned while the screen shows (the skill shop, rating) show at once.
    label->gameObject()->AddComponent<CoinUpdateValue>();
    return row;
}

// The win screen's gift row: its title at the left, then the gifts the
// screen copies in, side by side.
class GiftRow : public Component {
public:
    float titleWidth = 200, entry = 76, gap = 10;
    void LateUpdate() override {
        // The first gift starts one gap after the title, at 210. With the 66-unit entries the win
        // panel asks for, the next ones start at 286 and 362. The title has no GiftItem and is
        // left alone.
        Line across({0, 0.5f}, {titleWidth + gap, 0}, Line::Axis::Across, gap);
        for (Transform* child : transform()->children())
            if (child->gameObject()->GetComponent<GiftItem>() && child->gameObject()->activeSelf())
                across.add(child->gameObject(), {entry, entry});
    }
};

// Keeps a one-line text on one line: a cheer longer than its box in some
// language gets a smaller size instead of a second line over the row below.
class FitOneLine : public Component {
public:
    float baseSize = 28;
    void LateUpdate() override {
        auto* label = GetComponent<Label>();
        auto* rt = GetComponent<RectTransform>();
        // Works only when the text differs from the one last fitted, so measuring is not repeated
        // every frame. A change of the box's width alone does not bring a new fit.
        if (!label || !rt || label->text == fitted_) return;
        fitted_ = label->text;
        // Back to the full size before measuring; otherwise a short text would inherit the small
        // size of the long one before it.
        label->fontSize = baseSize;
        const float want = label->preferredSize().x, room = rt->rect().width - 8;
        // Shrinks in proportion to the excess. In a 520-wide box the room is 512, so a text that
        // wants 640 at size 28 gets 28 × 512 / 640 = 22.4. Texts that fit are never enlarged.
        if (want > room && want > 0) label->fontSize = baseSize * room / want;
    }

private:
    std::string fitted_;
};

// A caption button on a row, with its label handed to the language component.
GameObject* rowButton(GameObject* row, Line& across, const std::string& name, const char* labelName,
                      const std::string& text, Vector2 size, const kit::ButtonLook& look, std::function<void()> onClick,
                      Handle<Label>* langLabel) {
    GameObject* b = kit::makeButton(row, name, labelName, "<b>" + kit::trimmed(text) + "</b>", size, look,
                                    std::move(onClick));
    across.add(b, size);
    // With a null langLabel the caption keeps the text it was built with, as on the two menu
    // buttons.
    if (langLabel) *langLabel = captionOf(b, labelName);
    return b;
}

// Fills the win popup from top to bottom. The order of the calls is the order on screen, since
// StackedRows follows the children, and it closes the gaps left by gifts or coin lines that are
// not shown.
void buildWinPanel(GameObject* safeArea, UIController* ui, TopbarUIController* bar, LanguagePlayScene* lang) {
    // Short enough for the ribbon to stay on a 19.5 : 9 screen's canvas.
    GameObject* face = makePopup(safeArea, "panelWin", {580, 530});
    // The face's parent is the plaque and the plaque's parent is the whole popup, which is the
    // object to show or hide; hiding only the face would leave the veil up.
    ui->panelWin = face->parentObject()->parentObject();
    lang->w01_Victory = kit::makeHeader(face, "Ribbon", "w01_Victory", "<b>" + TxtTrans::w01_Victory + "</b>", {320, 64}, 36);
    // Below the title ribbon, which hangs over the plaque's top edge.
    Line line({0.5f, 1}, {0, -84}, Line::Axis::Down, 8);
    auto* rows = face->AddComponent<StackedRows>();
    // Top and gap repeat the line's numbers, so StackedRows moves rows only when one above them is
    // hidden. Change them together.
    rows->top = -84;
    rows->gap = 8;
    rows->fitBottom = 18;
    addStars(face, line, ui);
    ui->congratulationText = addLine(face, line, "congratulationText", "", 28, colour::ink, 520, 36);
    ui->congratulationText->gameObject()->AddComponent<FitOneLine>()->baseSize = 28;
    // One label with two owners: the result screen and the language component both write to the
    // cheer.
    lang->w12_Glory = ui->congratulationText;

    // The gifts: shown only when the win gives some.
    GameObject* gifts = createUIObject("giftList", face);
    line.add(gifts, {520, 68});
    gifts->AddComponent<GiftRow>()->entry = 66;
    GameObject* giftTitle = createUIObject("Title", gifts);
    kit::place(giftTitle, {0, 0.5f}, {0, 0.5f}, {0, 0}, {200, 68});
    lang->w05_GiftsForYourVictory = kit::addLabel(giftTitle, "w05_GiftsForYourVictory", TxtTrans::w05_GiftsForYourVictory,
                                                  22, colour::ink, TextAnchor::MiddleRight);
    gifts->SetActive(false);
    ui->giftList = gifts;
    GameObject* holder = createUIObject("GiftPrototype", safeArea);
    // Hidden by its holder, as the defender button's prototype is, so it is not seen outside the
    // win panel's row.
    holder->SetActive(false);
    ui->giftIconSprite = buildGiftEntry(holder);

    ui->nuGiftCoinWin = addLine(face, line, "nuGiftCoinWin", "", 26, colour::leafDark, 520, 30);
    lang->txtWinGiftCoin = ui->nuGiftCoinWin;
    addCoinTotal(face, line, "nuCoinWin", ui->nuCoinWin, 44);

    GameObject* buttons = createUIObject("Buttons", face);
    line.add(buttons, {520, 66});
    // The two buttons and their gap take 210 + 20 + 250 = 480 units, so starting 240 left of the
    // middle centres them.
    Line across({0.5f, 0.5f}, {-240, 0}, Line::Axis::Across, 20);
    rowButton(buttons, across, "BtnMenuWin", "o05_Menu", TxtTrans::o05_Menu, {210, 64},
              lookOf(colour::wood, colour::woodDark), call(ui, &UIController::pressCloseWin), nullptr);
    ui->BtnNextWin = rowButton(buttons, across, "BtnNextWin", "btnNextWin", TxtTrans::g001_NextLine, {250, 64},
                               lookOf(colour::leaf, colour::leafDark), call(ui, &UIController::pressNextMap),
                               &lang->btnNextWin);

    GameObject* extras = createUIObject("Extras", face);
    line.add(extras, {520, 54});
    Line across2({0.5f, 0.5f}, {-240, 0}, Line::Axis::Across, 20);
    GameObject* share = rowButton(extras, across2, "BtnShareWin", "b02_Share", TxtTrans::b02_Share, {230, 52},
                                  lookOf(rgb("#3f8fd0"), rgb("#22579a"), 26),
                                  [h = Handle<TopbarUIController>(bar)] {
                                      if (h) h->press_Share(true);
                                  },
                                  nullptr);
    GameObject* rateWin = rowButton(extras, across2, "BtnRateWin", "btnRateWin", TxtTrans::r01_Ratebtn, {230, 52},
                                    lookOf(colour::gold, rgb("#b8860f"), 26),
                                    call(bar, &TopbarUIController::pressOptionRateGame), nullptr);
    // The gold face gets a dark caption. captionOf may come back empty, hence the test.
    if (Label* l = captionOf(rateWin, "btnRateWin")) l->color = colour::ink;

    // The share hint: a note beside the share button with its OK.
    GameObject* hint = createUIObject("panelGuideShare", share);
    // Beside the plaque, to the left of the share button, clear of the screen's rows.
    kit::place(hint, {0, 0.5f}, {1, 0.5f}, {-62, 24}, {240, 150});
    kit::addPanel(hint, colour::woodDark, 20);
    GameObject* hintFace = createUIObject("Face", hint);
    hintFace->GetComponent<RectTransform>()->fillParent(4);
    kit::addPanel(hintFace, colour::cream, 17)->raycastTarget = false;
    GameObject* hintText = createUIObject("Text", hintFace);
    kit::place(hintText, {0.5f, 1}, {0.5f, 1}, {0, -6}, {230, 84});
    lang->w06_ShareGet2Coins = kit::addLabel(hintText, "w06_ShareGet2Coins", TxtTrans::w06_ShareGet2Coins, 21, colour::ink);
    GameObject* ok = kit::makeButton(hintFace, "BtnOKGuideShare", "b03_OK", "<b>" + kit::trimmed(TxtTrans::b03_OK) + "</b>",
                                     {120, 46}, lookOf(colour::leaf, colour::leafDark, 24),
                                     call(bar, &TopbarUIController::pressOKguideShare));
    kit::place(ok, {0.5f, 0}, {0.5f, 0}, {0, 8}, {120, 46});
    hint->SetActive(false);
    ui->panelGuideShare = hint;
    // Both controllers hold the same note, so when one hides it the other finds it hidden too. Its
    // OK button goes to the top bar's controller.
    bar->panelGuideShare = hint;
}

// Built on the same plan as the win panel, with wider spacing. The gift line and the coin total
// come first and the shop button last, and StackedRows fits the plaque to the rows that show.
void buildFailPanel(GameObject* safeArea, UIController* ui, LanguagePlayScene* lang) {
    GameObject* face = makePopup(safeArea, "panelFail", {580, 470});
    ui->panelFail = face->parentObject()->parentObject();
    lang->w02_Fail = kit::makeHeader(face, "Ribbon", "w02_Fail", "<b>" + TxtTrans::w02_Fail + "</b>", {320, 64}, 36);
    Line line({0.5f, 1}, {0, -100}, Line::Axis::Down, 18);
    auto* rows = face->AddComponent<StackedRows>();
    rows->top = -100;
    rows->gap = 18;
    rows->fitBottom = 24;
    ui->nuGiftCoinFail = addLine(face, line, "nuGiftCoinFail", "", 24, colour::leafDark, 520, 64);
    lang->txtFailGiftCoin = ui->nuGiftCoinFail;
    addCoinTotal(face, line, "nuCoinFail", ui->nuCoinFail);
    GameObject* buttons = createUIObject("Buttons", face);
    line.add(buttons, {520, 72});
    // Here the pair takes 190 + 20 + 290 = 500, hence -250; the single 360-unit shop button below
    // starts at -180 for the same reason.
    Line across({0.5f, 0.5f}, {-250, 0}, Line::Axis::Across, 20);
    rowButton(buttons, across, "BtnMenuFail", "o05_Menu", TxtTrans::o05_Menu, {190, 70},
              lookOf(colour::wood, colour::woodDark), call(ui, &UIController::pressMenuFail), nullptr);
    ui->BtnReplayFail = rowButton(buttons, across, "BtnReplayFail", "w14_Replace", TxtTrans::w14_Replay, {290, 70},
                                  lookOf(colour::leaf, colour::leafDark, 26), call(ui, &UIController::pressReplayFail),
                                  &lang->w14_Replace);
    GameObject* shopRow = createUIObject("Shop", face);
    line.add(shopRow, {520, 64});
    Line across2({0.5f, 0.5f}, {-180, 0}, Line::Axis::Across, 0);
    rowButton(shopRow, across2, "BtnShopFail", "w13_BuyMoreSkills", TxtTrans::w13_BuyMoreSkills, {360, 62},
              lookOf(rgb("#3f8fd0"), rgb("#22579a"), 26), call(ui, &UIController::PressShopFail),
              &lang->w13_BuyMoreSkills);
}

// No row in this popup comes and goes, so it has no StackedRows and keeps the size and positions
// given here.
void buildGiftPanel(GameObject* safeArea, UIController* ui, LanguagePlayScene* lang) {
    GameObject* face = makePopup(safeArea, "panelAixiGift", {520, 380});
    ui->panelAixiGift = face->parentObject()->parentObject();
    Line line({0.5f, 1}, {0, -24}, Line::Axis::Down, 12);
    lang->w04_Congratulation =
        addLine(face, line, "w04_Congratulation", TxtTrans::w04_Congratulation, 26, colour::ink, 480, 80);
    GameObject* picture = createUIObject("Picture", face);
    line.add(picture, {110, 110});
    kit::addPanel(picture, colour::woodDark, 20)->raycastTarget = false;
    GameObject* pic = createUIObject("Icon", picture);
    pic->GetComponent<RectTransform>()->fillParent(5);
    kit::addPanel(pic, {1, 1, 1, 1}, 16)->raycastTarget = false;
    // The picture's path and the name looked up below carry the same hero number, so a different
    // gift means changing both.
    pic->GetComponent<Image>()->sprite = "avartar/40021";
    lang->w03_GiftDefender = addLine(face, line, "w03_GiftDefender", TxtTrans::w03_GiftDefender + GS::GetNameHero(40021),
                                     28, colour::leafDark, 480, 44);
    GameObject* ok = kit::makeButton(face, "BtnOKGift", "b03_OK", "<b>" + kit::trimmed(TxtTrans::b03_OK) + "</b>",
                                     {180, 66}, lookOf(colour::leaf, colour::leafDark),
                                     call(ui, &UIController::press_CloseGiftAixi));
    line.add(ok, {180, 66});
}

// ---- the world's markers ----

void placeWorldMarkers(GamePlayController* play, InteractUserMap* rig) {
    // The screen's range ring, with its dashed rim, replaces the world's plain one.
    if (play)
        if (GameObject* ring = Instantiate("Effects/world_effect/heroSelectingSky")) {
            // Hidden at once, because the new ring stands in the world from the moment it is
            // instantiated.
            ring->SetActive(false);
            // The old ring goes only when a new one exists, so if Instantiate gives nothing the
            // controller keeps a ring to show.
            if (play->heroSelectingSky) Destroy(play->heroSelectingSky.get());
            play->heroSelectingSky = ring;
        }
    // Unlike the ring, a marker the camera rig already has is kept; this only fills an empty
    // place.
    if (rig && !rig->PointObj)
        if (GameObject* marker = Instantiate("Effects/world_effect/PointObj")) {
            marker->SetActive(false);
            rig->PointObj = marker->transform();
        }
}

} // namespace

// Builds the button as layers, back to front: an invisible hit area, the border, the picture, a
// plate with an initial, then the price. Several children take their names from HeroButtonFace's
// constants, so that component and this function have to agree on them.
GameObject* makeHeroButtonPrototype(GameObject* parent) {
    // The battle copies it with Instantiate(original), which copies only the
    // kinds registered for copying (the interface's own are the engine's).
    ComponentRegistry::addCopyable<HeroButtonFace>();
    const Vector2 size{96, 124};
    GameObject* root = createUIObject("heroButton", parent);
    kit::place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    // Fully transparent, yet it covers the whole button and becomes the Button's target graphic
    // below. The picture layers over it take no raycasts, so a tap on them lands here.
    Image* hit = kit::addPanel(root, {0, 0, 0, 0}, 16);

    GameObject* border = createUIObject(HeroButtonFace::kBorder, root);
    border->GetComponent<RectTransform>()->fillParent();
    kit::addPanel(border, colour::cream, 16)->raycastTarget = false;

    GameObject* icon = createUIObject(HeroButtonFace::kIcon, root);
    auto* iconRect = icon->GetComponent<RectTransform>();
    iconRect->fillParent(6);
    // Raises the bottom edge to 34 after the even inset of 6, clearing the price tag, which spans
    // 5 to 33. What remains is a square of 96 - 12 = 84 by 124 - 34 - 6 = 84.
    iconRect->setOffsetMin({6, 34});
    kit::addPanel(icon, {1, 1, 1, 1}, 12)->raycastTarget = false;

    GameObject* plate = createUIObject(HeroButtonFace::kPlate, root);
    auto* plateRect = plate->GetComponent<RectTransform>();
    plateRect->fillParent(6);
    plateRect->setOffsetMin({6, 34});
    kit::addPanel(plate, colour::stone, 12)->raycastTarget = false;
    kit::addLabel(plate, "Initial", "?", 50, colour::cream);
    // The plate has the same rect as the picture and is drawn over it, so it must be off for the
    // picture to be seen.
    plate->SetActive(false);

    GameObject* tag = createUIObject("PriceTag", root);
    kit::place(tag, {0.5f, 0}, {0.5f, 0}, {0, 5}, {84, 28});
    kit::addPanel(tag, rgb("#1d2b1ee0"), 14)->raycastTarget = false;
    GameObject* priceBox = createUIObject("MushroomBox", tag);
    kit::place(priceBox, {0, 0.5f}, {0, 0.5f}, {4, 0}, {22, 22});
    mushroomIcon(priceBox, {22, 22});
    GameObject* price = createUIObject(HeroButtonFace::kPrice, root);
    // Set 10 right of the middle to make room for the mushroom; its right edge, 10 + 32 = 42,
    // meets that of the 84-wide tag.
    kit::place(price, {0.5f, 0}, {0.5f, 0}, {10, 5}, {64, 28});
    // The Label goes on the named object itself, not on a child, so finding the object by kPrice
    // gives the label as well.
    Label* priceLabel = price->AddComponent<Label>();
    priceLabel->font = TxtTrans::font;
    priceLabel->fontSize = 22;
    priceLabel->color = colour::gold;
    priceLabel->alignment = TextAnchor::MiddleCenter;
    priceLabel->text = "0";

    auto* button = root->AddComponent<Button>();
    button->targetGraphic = hit;
    auto* hero = root->AddComponent<HeroButton>();
    hero->iconHero = icon->GetComponent<Image>();
    hero->borderImage = border->GetComponent<Image>();
    hero->priceTxt = priceLabel;
    root->AddComponent<HeroButtonFace>();
    return root;
}

// Parts of the world may be absent. Without a skill controller a new one is made, without a grid
// the two cell panels are left out, and placeWorldMarkers checks the play controller and camera
// itself. The returned struct gives the caller the canvas, the safe area and the controllers.
BattleHud buildHud(const BattleWorld& world) {
    BattleHud hud;
    kit::ScreenCanvas screen = kit::makeScreenCanvas("PlayCanvas", 0);
    hud.canvas = screen.canvas;
    hud.safeArea = screen.safeArea;
    GameObject* controllers = GameObject::Create("BattleScreens");
    hud.ui = controllers->AddComponent<UIController>();
    hud.topbar = controllers->AddComponent<TopbarUIController>();
    hud.skills = world.skills ? world.skills : controllers->AddComponent<skill_timo_controller>();
    auto* lang = controllers->AddComponent<LanguagePlayScene>();
    // Read once, while the screen is being built; a later change of guideStep does not reach this
    // flag.
    lang->tutorialAhead = GS::guideStep == 0;
    auto* preview = controllers->AddComponent<NextWavePreview>();

    buildCounters(screen.safeArea, hud.ui, lang);
    buildWavePreview(screen.safeArea, preview);
    // The map's name starts empty. The skill controller and the language component share this one
    // label.
    hud.skills->LevelText = kit::makeHeader(screen.safeArea, "MapTopBar", "Title", "", {200, 56}, 30);
    lang->MapTopBar = hud.skills->LevelText;
    buildTopBar(screen.safeArea, hud.topbar);
    // Has to come after the counters and the top bar, because the neighbours are looked up by name
    // among the objects already built. A name that is not found is passed over, and the map's name
    // would then not avoid that widget.
    if (Transform* name = screen.safeArea->transform()->Find("MapTopBar")) {
        auto* clear = name->gameObject()->AddComponent<NameClearOfTopRow>();
        for (const char* n : {"Wave", "Mushroom", "Lives", "BtnPlayPause", "BtnSpeed", "BtnOptions"})
            if (Transform* t = screen.safeArea->transform()->Find(n))
                clear->neighbours.emplace_back(t->gameObject()->GetComponent<RectTransform>());
    }
    buildSkillBar(screen.safeArea, hud.skills);
    if (GridController* grid = world.grid) {
        buildAddPanel(screen.safeArea, grid);
        buildUpgradePanel(screen.safeArea, grid);
    }
    // The popups are made after the bars and the cell panels, so their veils cover them.
    buildOptionsPopup(screen.safeArea, hud.topbar, lang);
    buildWinPanel(screen.safeArea, hud.ui, hud.topbar, lang);
    buildFailPanel(screen.safeArea, hud.ui, lang);
    buildGiftPanel(screen.safeArea, hud.ui, lang);
    buildRatePopup(screen.safeArea, hud.ui, lang);
    // Over the result screens: the fail screen opens the shop.
    hud.ui->skillShop = buildTeemoSkillTable(screen.safeArea);
    hud.ui->heroInfoSheet = buildHeroInfoSheet(screen.safeArea);
    // The first map's tutorial, over everything it points at.
    buildBattleGuide(screen.safeArea, lang, findDeep(screen.safeArea, "BtnLightning"));
    placeWorldMarkers(world.play, world.view.camera);
    return hud;
}

} // namespace scenes
