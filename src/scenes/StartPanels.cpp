/*
 * Builds the title screen's buttons and popups in code and connects them to the components that
 * run them. The build functions create objects under the parent they are given, bind clicks to
 * StartGame or to a panel's own controller, and store the panels and labels where those components
 * expect them. Captions mostly start empty and are filled through the stored labels. Many of these
 * are found by name after the button is made, so the name given to the kit and the name searched
 * for must agree.
 */
#include "scenes/StartPanels.h"

#include <string>

#include "core/GS.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/KitWidgets.h"
#include "scenes/PlayTimePanels.h"
#include "scenes/SceneKit.h"
#include "screens/SetPlayingTime.h"
#include "screens/StartGame.h"
#include "social/SharingController.h"
#include "sound/SoundManager.h"
#include "text/LanguageSetTime.h"
#include "text/LanguageShare.h"
#include "text/BtnLanguage.h"
#include "text/LanguageLabels.h"
#include "text/LanguageName.h"
#include "text/LanguageStartScene.h"
#include "text/SetTxtLang.h"
#include "text/TxtTrans.h"

namespace scenes::start {
namespace {

using namespace qm;
using namespace qm::ui;
namespace colour = kit::colour;
namespace lbl = languageLabels;

// Serves as the language button's face and as the gaps in globeIcon, so the globe looks cut out of
// the button. Both uses need the same value.
constexpr Vector4 sky = kit::rgb("#4aa3df");
constexpr Vector4 skyDark = kit::rgb("#2a6f9e");

// ---- the corner buttons' pictures ----

GameObject* speakerIcon(GameObject* parent, Vector2 size, bool on) {
    // Both pictures begin with the same two shapes, so the speaker does not jump when one button
    // replaces the other. The extra flag keeps this function from fitting cornerSlot's icon
    // parameter directly, hence the small lambdas that call it.
    if (on)
        return kit::drawIcon(parent, "Speaker", size,
                             {{0.12f, 0.37f, 0.2f, 0.26f, colour::cream, 0.2f},
                              {0.28f, 0.22f, 0.2f, 0.56f, colour::cream, 0.3f},
                              {0.56f, 0.38f, 0.08f, 0.24f, colour::cream, 0.5f},
                              {0.7f, 0.28f, 0.08f, 0.44f, colour::cream, 0.5f}});
    // Switched off: the speaker without its sound waves, and a bar across.
    return kit::drawIcon(parent, "Speaker", size,
                         {{0.12f, 0.37f, 0.2f, 0.26f, colour::cream, 0.2f},
                          {0.28f, 0.22f, 0.2f, 0.56f, colour::cream, 0.3f},
                          {0.56f, 0.45f, 0.3f, 0.1f, colour::berry, 0.5f}});
}

// The shapes rely on being painted in order. A smaller sky disc over the cream one leaves a rim, a
// narrower sky oval over a cream one leaves the curved lines, and two thin bars make the cross on
// top.
GameObject* globeIcon(GameObject* parent, Vector2 size) {
    return kit::drawIcon(parent, "Globe", size,
                         {{0.1f, 0.1f, 0.8f, 0.8f, colour::cream},
                          {0.16f, 0.16f, 0.68f, 0.68f, sky},
                          {0.33f, 0.16f, 0.34f, 0.68f, colour::cream},
                          {0.38f, 0.2f, 0.24f, 0.6f, sky},
                          {0.16f, 0.46f, 0.68f, 0.08f, colour::cream, 0.3f},
                          {0.46f, 0.16f, 0.08f, 0.68f, colour::cream, 0.3f}});
}

GameObject* clockIcon(GameObject* parent, Vector2 size) {
    return kit::drawIcon(parent, "Clock", size,
                         {{0.1f, 0.1f, 0.8f, 0.8f, colour::cream},
                          {0.17f, 0.17f, 0.66f, 0.66f, colour::paper},
                          {0.465f, 0.47f, 0.07f, 0.28f, colour::ink},
                          {0.47f, 0.465f, 0.24f, 0.07f, colour::ink},
                          {0.44f, 0.44f, 0.12f, 0.12f, colour::berry}});
}

// A round picture button with its caption underneath, `width` wide; gives
// the slot (button and caption), its caption label in `caption`.
GameObject* cornerSlot(GameObject* row, kit::Line& line, const std::string& name, const std::string& labelName,
                       Vector4 face, Vector4 lip, GameObject* (*icon)(GameObject*, Vector2), std::function<void()> onClick,
                       Handle<Label>& caption, float width = 140) {
    // The slot is the unit that callers show, hide or store, so the caption disappears together
    // with its button.
    GameObject* slot = createUIObject(name + "Slot", row);
    // Takes the next place on the caller's line and moves the line on, so the order of the calls
    // sets the order of the buttons.
    line.add(slot, {width, 150});
    kit::IconButton b = kit::makeIconButton(slot, name, 86, face, lip, std::move(onClick));
    kit::place(b.button, {0.5f, 1}, {0.5f, 1}, {0, 0}, {86, 86});
    icon(b.face, {60, 60});
    GameObject* text = createUIObject("Caption", slot);
    // Starts 4 below the 86-high button and ends at 148, just inside the slot's 150.
    kit::place(text, {0.5f, 1}, {0.5f, 1}, {0, -90}, {width, 58});
    Label* l = kit::addShadowedLabel(text, labelName, "", 22, colour::cream, {0, -2}, kit::rgb("#0d240ccc"),
                                     TextAnchor::UpperCenter);
    // A reference to a field of the text component, so the new label is registered there without a
    // search by name.
    caption = l;
    return slot;
}

// The title band across the top of a popup's plaque.
Label* popupTitle(GameObject* face, float width, const std::string& labelName) {
    // Anchored at the top edge but pivoted at its own middle, so the band straddles the border:
    // with an offset of -8 and a height of 72 it rises 28 above the edge and hangs 44 below.
    GameObject* band = kit::makePlaque(face, "TitleBand", colour::wood, colour::woodDark, 20, 0, 5);
    kit::place(band->parentObject(), {0.5f, 1}, {0.5f, 0.5f}, {0, -8}, {width, 72});
    return kit::addShadowedLabel(band, labelName, "", 34, colour::cream);
}

// Sits 22 above the bottom centre of the face. The caption is left empty, so callers must register
// the label called labelName for it to get its text.
GameObject* okButton(GameObject* face, const std::string& name, const std::string& labelName, Vector2 size,
                     std::function<void()> onClick) {
    GameObject* b = kit::makeButton(face, name, labelName, "", size, kit::lookOf(colour::leaf, colour::leafDark, 30),
                                    std::move(onClick));
    kit::place(b, {0.5f, 0}, {0.5f, 0}, {0, 22}, size);
    return b;
}

// One language of the popup: a wide wooden button with the language's own
// name and a round mark that fills on the chosen one.
BtnLanguage* languageButton(GameObject* face, const char* code, float y, std::function<void()> onClick,
                            Handle<Label>& caption) {
    const Vector2 size{440, 80};
    GameObject* plaqueFace = kit::makePlaque(face, std::string("BtnLang") + code, colour::wood, colour::woodDark, 24, 0, 6);
    GameObject* button = plaqueFace->parentObject();
    kit::place(button, {0.5f, 1}, {0.5f, 1}, {0, y}, size);
    Image* background = plaqueFace->GetComponent<Image>();
    // The face is taken out of hit testing, which leaves presses to the outer object that carries
    // the Button. It still serves as the button's targetGraphic.
    background->raycastTarget = false;
    auto* b = button->AddComponent<Button>();
    b->targetGraphic = background;
    b->onClick.AddListener(std::move(onClick));

    GameObject* text = createUIObject("Name", plaqueFace);
    text->GetComponent<RectTransform>()->fillParent();
    // Keeps the name clear of the mark, which is centred at 44 and 40 wide, so it ends at 64.
    text->GetComponent<RectTransform>()->setOffsetMin({80, 0});
    text->GetComponent<RectTransform>()->setOffsetMax({-24, 0});
    Label* name = kit::addLabel(text, std::string("lang") + code, "", 32, colour::cream, TextAnchor::MiddleLeft);
    // The label is also given to BtnLanguage below: one holder looks after its text, the other has
    // the colours for it.
    caption = name;

    GameObject* ring = createUIObject("Mark", plaqueFace);
    kit::place(ring, {0, 0.5f}, {0.5f, 0.5f}, {44, 0}, {40, 40});
    kit::addPanel(ring, colour::cream, 20)->raycastTarget = false;
    GameObject* hole = createUIObject("Hole", ring);
    // Three nested circles: the ring is 40 wide, the hole 30 and the dot 20, each with a radius of
    // half its width. The dot is a child of the ring, not of the hole, so its inset of 10 counts
    // from the ring's edge.
    hole->GetComponent<RectTransform>()->fillParent(5);
    kit::addPanel(hole, colour::woodDark, 15)->raycastTarget = false;
    GameObject* dot = createUIObject("CheckMark", ring);
    dot->GetComponent<RectTransform>()->fillParent(10);
    kit::addPanel(dot, colour::leaf, 10)->raycastTarget = false;

    auto* lang = button->AddComponent<BtnLanguage>();
    lang->langName = code;
    lang->background = background;
    lang->text = name;
    // The dot is an object of its own, so the mark can be filled or emptied without touching the
    // ring.
    lang->checkMark = dot;
    // Dark text for the chosen language and light text for the others, to suit the gold and wood
    // backgrounds set in buildLanguagePopup.
    lang->colorTextSelected = colour::ink;
    lang->colorTextDeselected = colour::cream;
    return lang;
}

// The label called `name` inside a button just made.
Label* labelIn(GameObject* root, const std::string& name) {
    // Passing true includes labels on inactive objects, so a panel that is already hidden can
    // still be wired. The name must match exactly, which passes over a shadow copy whose name has
    // a suffix. The first match wins, and a name that is not found gives null.
    for (Label* l : root->GetComponentsInChildren<Label>(true))
        if (l->gameObject()->name == name) return l;
    return nullptr;
}

} // namespace

void buildMenuRow(GameObject* column, StartGame* game, LanguageStartScene* texts) {
    const Vector2 size{240, 78};
    GameObject* rate = kit::makeButton(column, "BtnRate", "btnRate", "", size,
                                       kit::lookOf(colour::wood, colour::woodDark, 30, 30),
                                       kit::call(game, &StartGame::OnClickRateUs));
    // The centres are 256 apart and the buttons 240 wide, which leaves a gap of 16 around the
    // middle of the column.
    kit::place(rate, {0.5f, 0.5f}, {0.5f, 0.5f}, {-128, -234}, size);
    GameObject* share = kit::makeButton(column, "BtnShare", "btnShare", "", size,
                                        kit::lookOf(colour::leaf, colour::leafDark, 30, 30),
                                        kit::call(game, &StartGame::pressShare));
    kit::place(share, {0.5f, 0.5f}, {0.5f, 0.5f}, {128, -234}, size);
    // makeButton returns the button and not its caption, so the label is looked up by the name
    // passed above.
    texts->btnRate = labelIn(rate, "btnRate");
    texts->btnShare = labelIn(share, "btnShare");
}

void buildCornerButtons(GameObject* safeArea, StartGame* game, LanguageStartScene* texts) {
    GameObject* row = createUIObject("CornerButtons", safeArea);
    // Room for three slots of 140 and two gaps of 4, 428 in all. More objects than that are made,
    // but the sound buttons share one place, and so do the play-time button and the countdown.
    kit::place(row, {1, 1}, {1, 1}, {-18, -16}, {3 * 140 + 2 * 4, 150});
    // Starts at the right edge and runs leftwards, so the first slot added is the one in the
    // corner.
    kit::Line line({1, 1}, {0, 0}, kit::Line::Axis::Across, 4, -1);

    // The sound pair shares the corner: one of the two shows at a time.
    GameObject* soundOn = cornerSlot(row, line, "BtnSoundOn", "btnSoundOn", colour::leaf, colour::leafDark,
                                     [](GameObject* p, Vector2 s) { return speakerIcon(p, s, true); },
                                     kit::call(game, &StartGame::OnClickSoundOn), texts->btnSoundOn);
    // A second line with the same start puts the sound-off slot exactly over the sound-on one.
    // Adding it to the main line would push the later buttons one place further left.
    kit::Line same({1, 1}, {0, 0}, kit::Line::Axis::Across, 4, -1);
    // The picture lambdas capture nothing, which is what lets them convert to the plain function
    // pointer that cornerSlot takes.
    GameObject* soundOff = cornerSlot(row, same, "BtnSoundOff", "btnSoundOff", colour::stone, kit::rgb("#5d646b"),
                                      [](GameObject* p, Vector2 s) { return speakerIcon(p, s, false); },
                                      kit::call(game, &StartGame::OnClickSoundOff), texts->btnSoundOff);
    // Neither slot is hidden here. StartGame receives both and has to choose which one shows.
    game->btnSoundOn = soundOn;
    game->btnSoundOff = soundOff;

    cornerSlot(row, line, "BtnLanguage", "btnLang", sky, skyDark, globeIcon,
               kit::call(game, &StartGame::pressLanguage), texts->btnLang);
    // Copied before the play-time slot is added, while the line still points at that slot's place.
    // A copy taken afterwards would put the countdown one slot further left.
    kit::Line playtimeAt = line;
    game->btnSetTimeMenu = cornerSlot(row, line, "BtnPlaytime", "t01_PlaytimeBtn", colour::wood, colour::woodDark,
                                      clockIcon, kit::call(game, &StartGame::pressSetTime), texts->t01_PlaytimeBtn);

    // In the play-time button's place while a play or freeze period runs:
    // what is counting and the time left.
    GameObject* countdown = createUIObject("ObjTimeTextMenu", row);
    playtimeAt.add(countdown, {140, 150});
    GameObject* board = kit::makePlaque(countdown, "Board", colour::wood, colour::woodDark, 22, 0, 6);
    // The board is 36 wider than its slot, so it sticks out by 18 on both sides. The neighbouring
    // round button leaves 27 free in its own slot, so they do not touch.
    kit::place(board->parentObject(), {0.5f, 1}, {0.5f, 1}, {0, 0}, {176, 96});
    GameObject* caption = createUIObject("Caption", board);
    kit::place(caption, {0.5f, 1}, {0.5f, 1}, {0, -4}, {168, 36});
    Label* what = kit::addLabel(caption, "TextPlayFreezeTime", "", 20, colour::cream);
    GameObject* time = createUIObject("Time", board);
    kit::place(time, {0.5f, 0}, {0.5f, 0}, {0, 6}, {168, 44});
    Label* left = kit::addLabel(time, "textCountDown", "", 30, colour::gold);
    // The play-time button has this place at first; showing both at once would draw them over each
    // other.
    countdown->SetActive(false);
    game->ObjTimeTextMenu = countdown;
    // StartGame and the text component share these two labels, so a change to how one of them
    // writes affects what the other shows.
    game->textTimeMenuTxt = what;
    game->textTimeCountDownMenu = left;
    texts->TextPlayFreezeTime = what;
    texts->textCountDown = left;
}

void buildPlayTimeSettings(GameObject* safeArea, StartGame* game) {
    GameObject* panel = buildSetPlaytimePanel(safeArea);
    // The texts live on an object of their own, outside the panel, so switching the panel off does
    // not switch them off.
    auto* texts = GameObject::Create("PlayTimeTexts")->AddComponent<LanguageSetTime>();
    // Fills a field from a label's name. The panel comes finished from its own builder, so a label
    // renamed there leaves the field empty here without an error.
    const auto wire = [panel](LanguageSetTime::LabelRef& label, const std::string& name) { label = labelIn(panel, name); };
    // The one label whose name differs from its field, so it stays out of the list below.
    wire(texts->t04_playTimeTitle, "Title");
    // Pairs the address of each field with the label's name, letting the loop write into the
    // component itself. A new text needs one more pair.
    for (auto [ref, name] : {std::pair{&texts->t05_ThisFunction, "t05_ThisFunction"},
                             {&texts->t06_PlaytimeDot, "t06_PlaytimeDot"},
                             {&texts->t07_hour, "t07_hour"},
                             {&texts->t08_minPlay, "t08_minPlay"},
                             {&texts->t08_minFreeze, "t08_minFreeze"},
                             {&texts->t09_gameOnlyCheck, "t09_gameOnlyCheck"},
                             {&texts->t10_freezeTime, "t10_freezeTime"},
                             {&texts->t11_AfterPlaytime, "t11_AfterPlaytime"},
                             {&texts->t14_DontAskAgain, "t14_DontAskAgain"}})
        wire(*ref, name);
    // These two captions come from references that the settings component already holds, so no
    // name is searched for. Without that component they stay unset.
    if (auto* settings = panel->GetComponent<SetPlayingTime>()) {
        texts->t13_SetAndPlay = settings->textBtnSet;
        texts->t12_IgnoreAndPlay = settings->textBtnIgnore;
    }
    game->SetPlaytimePlanel = panel;
}

void buildPublisherLink(GameObject* safeArea, StartGame* game, LanguageStartScene* texts) {
    const Vector2 size{340, 50};
    GameObject* link = createUIObject("BtnPublisher", safeArea);
    kit::place(link, {1, 0}, {1, 0}, {-20, 10}, size);
    // Half the height as radius gives 25 and round ends. In the usual notation the last two hex
    // digits are the alpha: 99 is 153 of 255, or 60 percent.
    Image* pill = kit::addPanel(link, kit::rgb("#1d2b1e99"), size.y / 2);
    auto* b = link->AddComponent<Button>();
    b->targetGraphic = pill;
    b->onClick.AddListener(kit::call(game, &StartGame::pressLinkOmbrix));
    texts->btnPublisher = kit::addLabel(link, "btnPublisher", "", 21, colour::cream);
}

void buildShareHint(GameObject* column, StartGame* game, LanguageStartScene* texts) {
    const Vector2 size{280, 200};
    GameObject* face = kit::makePlaque(column, "PanelGuideShareMenu", colour::paper, colour::wood, 26, 6, 8);
    GameObject* hint = face->parentObject();
    // The pivot is at the left edge, so 262 is where the hint begins. In the same column the share
    // button ends at 128 + 120 = 248, which leaves 14 between them.
    kit::place(hint, {0.5f, 0.5f}, {0, 0.5f}, {262, -206}, size);

    GameObject* coin = createUIObject("CoinBox", face);
    kit::place(coin, {0, 1}, {0.5f, 0.5f}, {40, -48}, {46, 46});
    kit::coinIcon(coin, {46, 46});
    GameObject* text = createUIObject("Text", face);
    auto* rt = text->GetComponent<RectTransform>();
    rt->fillParent();
    // The coin reaches 63 from the left and the OK button 84 from the bottom; insets of 68 and 86
    // keep the text clear of both.
    rt->setOffsetMin({68, 86});
    rt->setOffsetMax({-12, -8});
    texts->w07_ShareToGet3Coins = kit::addLabel(text, "w07_ShareToGet3Coins", "", 26, colour::ink);

    GameObject* ok = okButton(face, "BtnOKGuideShare", "btnOKGuideShare", {150, 62},
                              kit::call(game, &StartGame::pressOKguideShare));
    texts->btnOKGuideShare = labelIn(ok, "btnOKGuideShare");
    // Built closed, after its labels are registered; StartGame reaches it through the field below.
    hint->SetActive(false);
    game->panelGuideShareMenu = hint;
}

void buildThankRatePanel(GameObject* safeArea, StartGame* game, LanguageStartScene* texts) {
    const Vector2 size{560, 380};
    GameObject* face = kit::makePopup(safeArea, "PanelThankRate", size);
    // The popup's root is two levels above the face. Hiding a lower level would leave the rest of
    // the popup on screen.
    GameObject* panel = face->parentObject()->parentObject();

    GameObject* thanks = createUIObject("Thanks", face);
    kit::place(thanks, {0.5f, 1}, {0.5f, 1}, {0, -30}, {500, 120});
    texts->txtThankRating = kit::addLabel(thanks, "txtThankRating", "", 36, colour::ink);

    GameObject* gift = createUIObject("Gift", face);
    kit::place(gift, {0.5f, 1}, {0.5f, 1}, {0, -160}, {300, 70});
    GameObject* coin = createUIObject("CoinBox", gift);
    kit::place(coin, {0, 0.5f}, {0, 0.5f}, {20, 0}, {62, 62});
    kit::coinIcon(coin, {62, 62});
    GameObject* amount = createUIObject("Amount", gift);
    amount->GetComponent<RectTransform>()->fillParent();
    // The coin ends at 20 + 62 = 82, so the amount starts 14 after it.
    amount->GetComponent<RectTransform>()->setOffsetMin({96, 0});
    texts->txtThankCoin = kit::addLabel(amount, "txtThankCoin", "", 36, colour::woodDark, TextAnchor::MiddleLeft);

    GameObject* ok = okButton(face, "BtnDoneThankRate", "btnDoneThankRate", {200, 76},
                              kit::call(game, &StartGame::pressDoneThankRate));
    texts->btnDoneThankRate = labelIn(ok, "btnDoneThankRate");
    panel->SetActive(false);
    game->panelThankRate = panel;
}

void buildSharing(GameObject* safeArea, StartGame* game, LanguageStartScene* screenTexts) {
    // A full-size holder for the sharing controller, its texts and both popups, so these
    // components are not on an object that closing a popup switches off.
    GameObject* root = createUIObject("Sharing", safeArea);
    root->GetComponent<RectTransform>()->fillParent();
    auto* sharing = root->AddComponent<SharingController>();
    // Lets the controller reach StartGame's guide method through a callback, without needing to
    // know StartGame.
    sharing->onShareStarting = kit::call(game, &StartGame::offShareGuideMenu);
    auto* texts = root->AddComponent<LanguageShare>();
    const Handle<SharingController> h(sharing);
    // Makes a click listener for one controller method. The handle and the method pointer are
    // captured by value because these locals are gone by the time of a click, and a click after
    // the controller has been destroyed does nothing.
    auto press = [h](void (SharingController::*method)()) {
        return [h, method] {
            if (h) (h.get()->*method)();
        };
    };

    // Thanks, the reward line (tap it to read why there is none) and, on a
    // desktop, where the picture went.
    const Vector2 size{600, 420};
    GameObject* face = kit::makePopup(root, "PopupShareResult", size);
    GameObject* result = face->parentObject()->parentObject();
    GameObject* thanks = createUIObject("Thanks", face);
    kit::place(thanks, {0.5f, 1}, {0.5f, 1}, {0, -28}, {540, 90});
    Label* textSharing = kit::addLabel(thanks, "textSharing", "", 34, colour::ink);
    GameObject* reward = createUIObject("BtnPlusCoin", face);
    kit::place(reward, {0.5f, 1}, {0.5f, 1}, {0, -128}, {520, 72});
    // The reward line is a button as a whole: its background panel is the target graphic, and the
    // coin and text are laid on top.
    auto* rewardButton = reward->AddComponent<Button>();
    rewardButton->targetGraphic = kit::addPanel(reward, kit::rgb("#f3dcae"), 20);
    rewardButton->onClick.AddListener(press(&SharingController::pressPlusCoin));
    GameObject* coin = createUIObject("CoinBox", reward);
    kit::place(coin, {0, 0.5f}, {0, 0.5f}, {16, 0}, {50, 50});
    kit::coinIcon(coin, {50, 50});
    GameObject* amount = createUIObject("Amount", reward);
    amount->GetComponent<RectTransform>()->fillParent();
    // Starts 10 after the coin, which ends at 66, and keeps 12 free on the right.
    amount->GetComponent<RectTransform>()->setOffsetMin({76, 0});
    amount->GetComponent<RectTransform>()->setOffsetMax({-12, 0});
    Label* plusCoin = kit::addLabel(amount, "plusCoinText", "", 28, colour::woodDark);
    GameObject* saved = createUIObject("SavedTo", face);
    kit::place(saved, {0.5f, 1}, {0.5f, 1}, {0, -208}, {540, 60});
    Label* savedTo = kit::addLabel(saved, "textSavedTo", "", 20, colour::ink);
    // Unlike most captions here, this one and the OK caption get their text at once. Their labels
    // are registered further down as well.
    GameObject* folder = kit::makeButton(face, "BtnOpenFolder", "btnOpenFolder", languageLabels::caption(TxtTrans::sp09_OpenFolder),
                                         {240, 72}, kit::lookOf(colour::wood, colour::woodDark, 26),
                                         press(&SharingController::pressOpenFolder));
    // Spans -250 to -10 around the centre, while the OK button spans 30 to 230, so neither covers
    // the other.
    kit::place(folder, {0.5f, 0}, {0.5f, 0}, {-130, 22}, {240, 72});
    GameObject* ok = kit::makeButton(face, "BtnOKShare", "btnOKShare", languageLabels::caption(TxtTrans::b03_OK),
                                     {200, 72}, kit::lookOf(colour::leaf, colour::leafDark, 30),
                                     press(&SharingController::pressOKSharePopup));
    kit::place(ok, {0.5f, 0}, {0.5f, 0}, {130, 22}, {200, 72});

    // The share that did not happen.
    GameObject* failFace = kit::makePopup(root, "PopupShareFail", {600, 320});
    GameObject* fail = failFace->parentObject()->parentObject();
    GameObject* message = createUIObject("Message", failFace);
    auto* rt = message->GetComponent<RectTransform>();
    rt->fillParent();
    // The OK button takes up the lowest 22 + 72 = 94, so 110 leaves 16 above it.
    rt->setOffsetMin({32, 110});
    rt->setOffsetMax({-32, -24});
    Label* failMess = kit::addLabel(message, "txtFailMess", "", 28, colour::ink);
    okButton(failFace, "BtnOKShareFail", "btnOKShareFail", {200, 72}, press(&SharingController::pressBtnOKFail));
    // The thanks and coin labels go to the text component here and to the controller below, so
    // both can write them. The path label goes to the controller alone.
    texts->txtFailMess = failMess;
    texts->txtThankSharing = textSharing;
    texts->txtGetCoins = plusCoin;
    // The popups' buttons are the title screen's, and switch with it.
    screenTexts->btnOpenFolder = labelIn(folder, "btnOpenFolder");
    screenTexts->btnOKShare = labelIn(ok, "btnOKShare");
    // okButton's result was not kept, so this search starts at the popup's root. That works as
    // long as the name stays unique inside this popup.
    screenTexts->btnOKShareFail = labelIn(fail, "btnOKShareFail");

    // The controller gets its popups and labels at the end, so it must not be asked to show a
    // result before this function has finished.
    sharing->popupShareResult = result;
    sharing->popupShareFail = fail;
    sharing->textSharing = textSharing;
    sharing->plusCoinText = plusCoin;
    sharing->textSavedTo = savedTo;
    sharing->btnOpenFolder = folder;
}

void buildLanguagePopup(GameObject* safeArea, StartGame* game, LanguageStartScene* texts) {
    const Vector2 size{620, 540};
    GameObject* face = kit::makePopup(safeArea, "PopupSetLang", size);
    GameObject* popup = face->parentObject()->parentObject();
    // Awake while it is built, so the popup is registered before it first opens.
    popup->SetActive(true);
    texts->setLangTitle = popupTitle(face, size.x * 0.7f, "setLangTitle");

    auto* lang = popup->AddComponent<SetTxtLang>();
    // The component reaches the stored language and the click sound through these functions. This
    // one reads the current value at every call and keeps no copy, so a language saved later is
    // seen. They have to be set before setFontStart below.
    lang->currentLanguage = [] { return GS::language; };
    lang->saveLanguage = [](const std::string& code) { GS::saveLanguage(code); };
    lang->playClick = [] { SoundManager::playButtonCommon(); };
    lang->colorSelectBG = colour::gold;
    lang->colorDeselectBG = colour::wood;
    // The same guard as for the sharing buttons: the listeners hold a handle, so they do nothing
    // once the component is gone.
    const Handle<SetTxtLang> h(lang);
    auto press = [h](void (SetTxtLang::*method)()) {
        return [h, method] {
            if (h) (h.get()->*method)();
        };
    };
    // The offsets go down by 92 for buttons 80 high, a gap of 12. Every button has its own code
    // and click method, so another language needs a row here, a method in SetTxtLang and a label
    // field in the texts.
    lang->listBtnLang = {
        languageButton(face, languageName::English, -104, press(&SetTxtLang::pressLangEng), texts->langEnglish),
        languageButton(face, languageName::Vietnamese, -196, press(&SetTxtLang::pressLangViet), texts->langVietnamese),
        languageButton(face, languageName::Japanese, -288, press(&SetTxtLang::pressLangJP), texts->langJapanese),
    };
    // The stored language's font, now that the popup knows where the language is kept.
    lang->setFontStart();

    // Closing belongs to StartGame, which holds the popup, while the language buttons above go to
    // SetTxtLang.
    GameObject* close = kit::makeButton(face, "BtnCloseLanguage", "btnCloseLang", "", {220, 76},
                                        kit::lookOf(colour::wood, colour::woodDark, 30),
                                        kit::call(game, &StartGame::press_ExitLang));
    kit::place(close, {0.5f, 0}, {0.5f, 0}, {0, 22}, {220, 76});
    texts->btnCloseLang = labelIn(close, "btnCloseLang");
    // Pairs with the switch-on near the top, so it has to stay after the components are added and
    // set up.
    popup->SetActive(false);
    game->popupSetlang = popup;
}

} // namespace scenes::start
