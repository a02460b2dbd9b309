/*
 * Assembles the battle's options menu, rating panel, gift entry and next-wave strip from kit
 * widgets, and hands the finished objects to the controllers that drive them. The two popup
 * builders work alike: they take a face from the kit, stack rows on it with a Line, bind each
 * button to a controller method and store its caption in the language component. Captions are
 * found again by child name, so the name given to a button and the one looked up must agree. The
 * gift entry goes from slot to button number to drawn icon through the small helpers near the top.
 * The builders dereference the controllers they are given, so those must exist first.
 */
#include "scenes/BattlePopups.h"

#include <string>

#include "core/GS.h"
#include "platform/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/KitWidgets.h"
#include "scenes/SceneKit.h"
#include "screens/GiftItem.h"
#include "screens/NextWavePreview.h"
#include "screens/RatePopup.h"
#include "screens/TopbarUIController.h"
#include "screens/UIController.h"
#include "text/LanguagePlayScene.h"
#include "text/TxtTrans.h"

using namespace qm;
using namespace qm::ui;

namespace scenes {
namespace {

namespace colour = kit::colour;
using kit::call;
using kit::drawIcon;
using kit::Line;
using kit::lookOf;
using kit::rgb;

std::string bold(const std::string& text) { return "<b>" + kit::trimmed(text) + "</b>"; }

} // namespace

// Finds the label by the path "Face/" plus its name, so labelName must be the one the button was
// made with. A null button, a missing child or a child without a Label all give null, and callers
// that go on to use the label check for that.
Label* captionOf(GameObject* button, const char* labelName) {
    Transform* t = button ? button->transform()->Find(std::string("Face/") + labelName) : nullptr;
    return t ? t->gameObject()->GetComponent<Label>() : nullptr;
}

// Takes a skill button number, not a slot; go through skillButtonOfSlot first. Shapes are placed
// in fractions of the 46 by 46 box, starting with left, bottom, width and height. The shield's top
// piece runs from 0.1 to 0.9 and its tip from 0.42 to 0.58, so both stay centred on 0.5.
void drawSkillIcon(GameObject* face, int button) {
    const Vector2 s{46, 46};
    const Vector4 white = colour::cream;
    switch (button) {
    case 1:  // shield: a crest narrowing to a point
        drawIcon(face, "Icon", s,
                 {{0.1f, 0.45f, 0.8f, 0.45f, white, 0.25f}, {0.18f, 0.28f, 0.64f, 0.2f, white, 0.3f},
                  {0.3f, 0.14f, 0.4f, 0.16f, white, 0.4f}, {0.42f, 0.04f, 0.16f, 0.12f, white}});
        break;
    // The arrow comes from a shared kit helper, so it is renamed to give the child the same name
    // as in the other cases.
    case 2: kit::upArrowIcon(face, s, white)->name = "Icon"; break;  // blue buff: power up
    case 3:  // storm: a funnel of winds
        drawIcon(face, "Icon", s,
                 {{0.02f, 0.78f, 0.96f, 0.14f, white}, {0.14f, 0.56f, 0.72f, 0.14f, white},
                  {0.3f, 0.34f, 0.46f, 0.14f, white}, {0.42f, 0.12f, 0.22f, 0.14f, white}});
        break;
    case 4:  // poison: bubbles
        drawIcon(face, "Icon", s,
                 {{0.05f, 0.05f, 0.5f, 0.5f, white}, {0.5f, 0.35f, 0.4f, 0.4f, white},
                  {0.2f, 0.62f, 0.3f, 0.3f, white}});
        break;
    // Button 5 lands here, and so does any number outside 1 to 4.
    default:  // lightning: a bolt, down from the upper right with a kink
        drawIcon(face, "Icon", s,
                 {{0.5f, 0.55f, 0.22f, 0.42f, white, 0.25f}, {0.22f, 0.44f, 0.5f, 0.16f, white, 0.3f},
                  {0.28f, 0.04f, 0.2f, 0.44f, white, 0.25f}});
        break;
    }
}

int skillButtonOfSlot(int slot) {
    // Slots 81001 lightning, 82001 blue buff, 83001 poison, 84001 storm, 85001 shield.
    static constexpr int buttons[5] = {5, 2, 4, 3, 1};
    // The range check comes before the table lookup. Slot 3 gives button 3, the storm, while -1 or
    // 5 falls back to button 5, the same as slot 0.
    return slot >= 0 && slot < 5 ? buttons[slot] : 5;
}

namespace {
// The skills' colours by slot, as on the skill bar.
Vector4 slotColour(int slot) {
    // The order must follow the table in skillButtonOfSlot, or a skill's icon would sit on another
    // skill's colour. Slot 4 is served by the default.
    switch (slot) {
    case 0: return rgb("#f0b429");
    case 1: return rgb("#3f6fe0");
    case 2: return rgb("#7fb833");
    case 3: return rgb("#8aa3ad");
    default: return rgb("#5aa9e6");
    }
}
} // namespace

void buildOptionsPopup(GameObject* safeArea, TopbarUIController* bar, LanguagePlayScene* lang) {
    GameObject* face = kit::makePopup(safeArea, "popupOptions", {460, 514});
    // The controller holds the object two levels above the face, so this depends on how makePopup
    // nests its layers; adding or removing one there would make it point at the wrong object.
    bar->popupOptions = face->parentObject()->parentObject();
    lang->o07_Options = kit::makeHeader(face, "Ribbon", "o07_Options", bold(TxtTrans::o07_Options), {300, 64}, 34);
    // Rows start 88 below the top. Six buttons of 58 with five gaps of 10 take 398, which ends at
    // 486 and leaves 28 of the face's 514. Another row needs a taller face.
    Line line({0.5f, 1}, {0, -88}, Line::Axis::Down, 10);
    const Vector2 size{360, 58};
    const kit::ButtonLook wood = lookOf(colour::wood, colour::woodDark, 28);

    GameObject* resume = kit::makeButton(face, "BtnResume", "o01_Resume", bold(TxtTrans::o01_Resume), size,
                                         lookOf(colour::leaf, colour::leafDark, 30),
                                         call(bar, &TopbarUIController::press_popupOptions_Resume));
    line.add(resume, size);
    lang->o01_Resume = captionOf(resume, "o01_Resume");

    // The caption depends on the sound setting at the moment of building, so it comes from the
    // controller's own helper instead of a fixed text.
    GameObject* sound = kit::makeButton(face, "BtnSound", "o06_Sound", TopbarUIController::soundLabel(GS::isSoundOn),
                                        size, wood, call(bar, &TopbarUIController::press_Sound));
    line.add(sound, size);
    bar->soundText = captionOf(sound, "o06_Sound");
    // The controller and the language component hold the same label, so text set through either
    // one replaces the other's.
    lang->o06_Sound = bar->soundText;

    GameObject* replay = kit::makeButton(face, "BtnReplay", "o02_ReplayMap", bold(TxtTrans::o02_ReplayMap), size, wood,
                                         call(bar, &TopbarUIController::pressReplayAsked));
    line.add(replay, size);
    lang->o02_ReplayMap = captionOf(replay, "o02_ReplayMap");

    GameObject* shop = kit::makeButton(face, "BtnSkillShop", "btn_MotherSkill", bold(TxtTrans::o08_MotherSkill), size,
                                       lookOf(rgb("#3f8fd0"), rgb("#22579a"), 28),
                                       call(bar, &TopbarUIController::press_popupOptions_GoToShop));
    line.add(shop, size);
    lang->btn_MotherSkill = captionOf(shop, "btn_MotherSkill");

    GameObject* rate = kit::makeButton(face, "BtnRateOptions", "btnRateGameOptions", bold(TxtTrans::r01_Ratebtn), size,
                                       lookOf(colour::gold, rgb("#b8860f"), 28),
                                       call(bar, &TopbarUIController::pressOptionRateGame));
    line.add(rate, size);
    lang->btnRateGameOptions = captionOf(rate, "btnRateGameOptions");
    if (Label* l = lang->btnRateGameOptions.get()) l->color = colour::ink;

    GameObject* menu = kit::makeButton(face, "BtnMenu", "o05_Menu", bold(TxtTrans::o05_Menu), size,
                                       lookOf(colour::berry, colour::berryDark, 28),
                                       call(bar, &TopbarUIController::pressMenuAsked));
    line.add(menu, size);
    lang->o05_Menu = captionOf(menu, "o05_Menu");
}

void buildRatePopup(GameObject* safeArea, UIController* ui, LanguagePlayScene* lang) {
    GameObject* face = kit::makePopup(safeArea, "panelRate", {540, 440});
    GameObject* root = face->parentObject()->parentObject();
    ui->panelRate = root;
    // The component goes on the popup's root and must exist before the buttons, whose callbacks
    // are bound to it.
    auto* rate = root->AddComponent<RatePopup>();
    Line line({0.5f, 1}, {0, -28}, Line::Axis::Down, 14);
    rate->textRate = kit::addLine(face, line, "txtIfYouLikeRate", TxtTrans::r03_RateGameHighStar, 28, colour::ink, 490, 140);
    rate->textPlusCoin = kit::addLine(face, line, "txtGiftRating", TxtTrans::r04_GiftForRating, 28, colour::leafDark, 490, 44);
    lang->txtIfYouLikeRate = rate->textRate;
    lang->txtGiftRating = rate->textPlusCoin;

    GameObject* buttons = createUIObject("Buttons", face);
    line.skip(8);
    // The buttons sit in one 150 high block and are placed by hand: Rate covers 0 to 68 and the
    // later button 80 to 140.
    line.add(buttons, {490, 150});
    GameObject* rateBtn = kit::makeButton(buttons, "RateButton", "btnRateGame", bold(TxtTrans::r01_Ratebtn), {300, 68},
                                          lookOf(colour::gold, rgb("#b8860f"), 30), call(rate, &RatePopup::Rate));
    kit::place(rateBtn, {0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 68});
    if (Label* l = captionOf(rateBtn, "btnRateGame")) l->color = colour::ink;
    GameObject* later = kit::makeButton(buttons, "RemindButton", "btnDoLater", bold(TxtTrans::r02_IDoItlater),
                                        {300, 60}, lookOf(colour::wood, colour::woodDark, 26),
                                        call(rate, &RatePopup::Close));
    kit::place(later, {0.5f, 1}, {0.5f, 1}, {0, -80}, {300, 60});
    GameObject* close = kit::makeButton(buttons, "CloseButton", "b04_Close", bold(TxtTrans::b04_Close), {240, 68},
                                        lookOf(colour::leaf, colour::leafDark, 30), call(rate, &RatePopup::Close));
    kit::place(close, {0.5f, 1}, {0.5f, 1}, {0, 0}, {240, 68});
    // Close shares the top centre spot with the Rate button, so it starts inactive; showing both
    // would make them overlap. RatePopup receives all three objects below.
    close->SetActive(false);
    rate->RateButton = rateBtn;
    rate->RemindButton = later;
    rate->CloseButton = close;
    lang->btnRateGame = captionOf(rateBtn, "btnRateGame");
    lang->btnDoLater = captionOf(later, "btnDoLater");
}

GameObject* buildGiftEntry(GameObject* holder) {
    ComponentRegistry::addCopyable<GiftItem>();
    GameObject* entry = createUIObject("giftIconSprite", holder);
    kit::place(entry, {0, 0.5f}, {0, 0.5f}, {0, 0}, {76, 76});
    // Taking the panels out of raycasts keeps the entry's decoration from catching touches.
    kit::addPanel(entry, rgb("#c9b48a"), 18)->raycastTarget = false;
    GameObject* icon = createUIObject(GiftItem::kIcon, entry);
    icon->GetComponent<RectTransform>()->fillParent(5);
    kit::addPanel(icon, {1, 1, 1, 1}, 14)->raycastTarget = false;
    // Builds one drawn picture per skill slot, all inactive, so at first only the plain icon panel
    // shows. Slot 2 gets the green panel and, through button 4, the poison bubbles. GiftItem's
    // name constants identify these children, so the slot number must stay as the suffix.
    for (int slot = 0; slot < 5; ++slot) {
        GameObject* drawn = createUIObject(GiftItem::kDrawn + std::to_string(slot), entry);
        drawn->GetComponent<RectTransform>()->fillParent(5);
        kit::addPanel(drawn, slotColour(slot), 14)->raycastTarget = false;
        GameObject* box = createUIObject("IconBox", drawn);
        // With an inset of 5 the panel is 66 square. Raising the 46 box by 4 leaves 6 above it and
        // 14 below, towards the badge.
        kit::place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {46, 46});
        drawSkillIcon(box, skillButtonOfSlot(slot));
        drawn->SetActive(false);
    }
    GameObject* badge = createUIObject("Badge", entry);
    // The badge is centred 8 in from the bottom right corner, so at 44 by 28 it sticks out 14 to
    // the right and 6 below the entry.
    kit::place(badge, {1, 0}, {0.5f, 0.5f}, {-8, 8}, {44, 28});
    kit::addPanel(badge, colour::forest, 14)->raycastTarget = false;
    kit::addLabel(badge, "numGift", "x1", 20, colour::cream);
    entry->AddComponent<GiftItem>();
    return entry;
}

void buildWavePreview(GameObject* safeArea, NextWavePreview* preview) {
    GameObject* panel = createUIObject("NextWave", safeArea);
    // Under the counters, clear of the map's name in the middle.
    kit::place(panel, {0, 1}, {0, 1}, {16, -76}, {400, 132});
    kit::addPanel(panel, rgb("#1d2b1ed0"), 18)->raycastTarget = false;
    GameObject* title = createUIObject("Title", panel);
    kit::place(title, {0, 1}, {0, 1}, {14, -6}, {372, 34});
    preview->title = kit::addLabel(title, "bt04_NextWave", "", 24, colour::gold, TextAnchor::MiddleLeft);
    GameObject* lines = createUIObject("Lines", panel);
    // The title ends at 6 + 34 = 40, just where the lines begin; their 86 ends at 126, leaving 6
    // of the panel's 132.
    kit::place(lines, {0, 1}, {0, 1}, {14, -40}, {372, 86});
    preview->lines = kit::addLabel(lines, "Lines", "", 21, colour::cream, TextAnchor::UpperLeft);
    preview->panel = panel;
    // Both labels start empty, so the strip stays hidden until it is activated through the panel
    // pointer stored in the preview.
    panel->SetActive(false);
}

} // namespace scenes
