/*
 * Builds the tutorial panels of the battle and of the map board. Each builder makes a root that
 * fills the safe area, puts a guide controller on it, assembles hidden panels from the shared
 * helpers, and stores them in the controller and their labels in the scene's language component.
 * Button presses go back to the battle's controller through a handle. One order matters
 * throughout: a panel is first made transparent to taps, and only then gets its button, because
 * the first step switches off every graphic already under it.
 */
#include "scenes/GuidePanels.h"

#include <functional>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/KitWidgets.h"
#include "scenes/SceneKit.h"
#include "screens/GuideController.h"
#include "screens/GuideMapController.h"
#include "screens/HeroInfoTable.h"
#include "screens/StartCallGuide.h"
#include "text/LanguageIndexScene.h"
#include "text/LanguagePlayScene.h"
#include "text/TxtTrans.h"

using namespace qm;
using namespace qm::ui;

namespace scenes {

// Searches depth first: the root itself, then each child's whole subtree before the next child, so
// with duplicate names the first branch wins. A null root gives null, which lets callers pass a
// table that doesn't exist.
GameObject* findDeep(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (Transform* c : root->transform()->children())
        if (GameObject* found = findDeep(c->gameObject(), name)) return found;
    return nullptr;
}

namespace {

namespace colour = kit::colour;
using kit::Bit;
using kit::rgb;

// The pointer's paper and its ink: the game's cream plaque with a gold rim,
// bright on the green map and on the wooden tables alike.
constexpr Vector4 kPaper = colour::cream;
constexpr Vector4 kRim = rgb("#e0a82e");
constexpr Vector4 kArrow = rgb("#ffcf3f");
// Used for the arrows and for the distance between tip and bubble, so changing it moves the
// bubbles along with the arrows.
constexpr float kArrowSize = 56;

// Nothing of `root` stops a tap, except what is a button's own picture.
void letTapsThrough(GameObject* root) {
    // The true argument takes in hidden objects too, such as the up arrow that makePointer has
    // already switched off. Only graphics that exist at this moment are changed, so a button added
    // later still takes presses.
    for (Graphic* g : root->GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
}

// A shaft and five stacked bars that narrow toward the point. Boxes are fractions of the icon as
// left, bottom, width and height, with y counted upward. Each bar is centred on 0.5: the second
// starts at 0.14 and is 0.72 wide, and 0.14 + 0.36 = 0.5. Neighbouring bars overlap or touch, so
// no gap shows between them.
GameObject* arrowDown(GameObject* parent, const std::string& name, Vector2 size) {
    const Vector4 c = kArrow;
    // The game's up arrow turned over: the point at the bottom.
    return kit::drawIcon(parent, name, size,
                         {{0.36f, 0.52f, 0.28f, 0.44f, c, 0.2f}, {0.06f, 0.48f, 0.88f, 0.12f, c, 0.3f},
                          {0.14f, 0.38f, 0.72f, 0.12f, c, 0.2f}, {0.23f, 0.28f, 0.54f, 0.12f, c, 0.2f},
                          {0.32f, 0.18f, 0.36f, 0.12f, c, 0.2f}, {0.41f, 0.04f, 0.18f, 0.14f, c, 0.4f}});
}
GameObject* arrowUp(GameObject* parent, const std::string& name, Vector2 size) {
    GameObject* holder = createUIObject(name, parent);
    // The pivot is the middle of the top edge, so the arrow's tip lies on the given position and
    // the rest hangs below it.
    kit::place(holder, {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, size);
    kit::upArrowIcon(holder, size, kArrow);
    return holder;
}
// The same shape lying on its side: the shaft is on the left and five upright bars shrink in
// height from 0.88 to 0.18 toward the right, each centred on half the height.
GameObject* arrowRight(GameObject* parent, const std::string& name, Vector2 size) {
    const Vector4 c = kArrow;
    return kit::drawIcon(parent, name, size,
                         {{0.04f, 0.36f, 0.44f, 0.28f, c, 0.2f}, {0.4f, 0.06f, 0.12f, 0.88f, c, 0.3f},
                          {0.5f, 0.14f, 0.12f, 0.72f, c, 0.2f}, {0.6f, 0.23f, 0.12f, 0.54f, c, 0.2f},
                          {0.7f, 0.32f, 0.12f, 0.36f, c, 0.2f}, {0.8f, 0.41f, 0.14f, 0.18f, c, 0.4f}});
}

// The game's plaque filling `holder`; gives its face.
GameObject* filledPlaque(GameObject* holder, const std::string& name, Vector4 face, Vector4 rim, float corner,
                         float border, float lip) {
    // The plaque gives back its inner face, so the part that has to stretch over the holder is the
    // face's parent. Content goes on the returned face.
    GameObject* f = kit::makePlaque(holder, name, face, rim, corner, border, lip);
    f->transform()->parent()->gameObject()->GetComponent<RectTransform>()->fillParent();
    return f;
}

// A bubble of paper with a rim; gives its face.
GameObject* bubble(GameObject* parent, Vector2 size) {
    GameObject* holder = createUIObject("Bubble", parent);
    // The pivot is the middle of the bottom edge, so the bubble starts 56 - 2 = 54 above the tip
    // and overlaps the arrow by 2, which hides the seam.
    kit::place(holder, {0.5f, 0.5f}, {0.5f, 0}, {0, kArrowSize - 2}, size);
    return filledPlaque(holder, "Paper", kPaper, kRim, 22, 5, 5);
}

// A pointer: the tip at its own position, the arrow and the bubble beside
// it (see guidePointer). Gives the bubble's face.
GameObject* makePointer(GameObject* parent, const std::string& name, Vector2 bubbleSize, GameObject** pointerOut) {
    // The pointer object is only a 2 by 2 mark. Moving it moves the arrow and the bubble together,
    // since both are its children.
    GameObject* pointer = createUIObject(name, parent);
    kit::place(pointer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2, 2});
    GameObject* down = arrowDown(pointer, "ArrowDown", {kArrowSize, kArrowSize});
    // With the pivot at the bottom middle, the arrow's point touches the pointer's position.
    kit::place(down, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {kArrowSize, kArrowSize});
    GameObject* up = arrowUp(pointer, "ArrowUp", {kArrowSize, kArrowSize});
    // Both arrows exist from the start, but only the downward one shows, matching the bubble's
    // place above the tip.
    up->SetActive(false);
    GameObject* face = bubble(pointer, bubbleSize);
    *pointerOut = pointer;
    // Two results: the face is for adding text and buttons, while the pointer handed out through
    // the argument is what gets shown, hidden and moved.
    return face;
}

Label* words(GameObject* face, const std::string& name, const std::string& text, float size) {
    return kit::addLabel(face, name, text, size, colour::ink);
}

// A region of a face: from `bottom` to `top` (fractions of its height).
GameObject* band(GameObject* face, const std::string& name, float bottom, float top) {
    GameObject* part = createUIObject(name, face);
    auto* rt = part->GetComponent<RectTransform>();
    rt->setAnchors({0.04f, bottom}, {0.96f, top});
    // With no extra size the anchors alone decide the area, so a band from 0.5 to 0.96 of a face
    // 100 high is 46 high and follows the face if its size changes.
    rt->sizeDelta = {0, 0};
    return part;
}

// Call this after letTapsThrough on the same panel, or the button loses the raycast target that
// catches its press. The caption is an output: it receives the button's label, so the language
// component can reach it.
GameObject* nextButton(GameObject* face, const std::string& name, Handle<Label>& caption, std::function<void()> onClick) {
    GameObject* b = kit::makeButton(face, name, name + "Text", "<b>" + kit::trimmed(TxtTrans::g001_NextLine) + "</b>",
                                    {150, 56}, kit::lookOf(colour::leaf, colour::leafDark, 26, 20), std::move(onClick));
    kit::place(b, {0.5f, 0}, {0.5f, 0}, {0, 14}, {150, 56});
    // The path repeats the label name given to makeButton above, so the two must change together.
    // If nothing is found, the caption keeps its old value.
    if (Transform* t = b->transform()->Find("Face/" + name + "Text")) caption = t->gameObject()->GetComponent<Label>();
    return b;
}

// A short callout under a top-bar control: an up arrow from `tip` (offset
// from the given top corner) to a bubble hanging `drop` further down and
// `shift` sideways, so that neighbours' bubbles and shafts stay apart and
// clear of the screen's edges and the skills down the right.
void callout(GameObject* parent, const std::string& name, Vector2 corner, Vector2 tip, float drop, float shift,
             const std::string& text, Handle<Label>& label) {
    GameObject* root = createUIObject(name, parent);
    // The root's top edge sits at the tip, and the shaft, arrow head and bubble are all placed
    // from it. Moving a callout therefore means changing only its tip.
    kit::place(root, corner, {0.5f, 1}, tip, {2, 2});
    GameObject* shaft = createUIObject("Shaft", root);
    // The shaft begins 20 below the tip, behind the arrow head, which is 44 high and made
    // afterwards so that it covers the joint.
    kit::place(shaft, {0.5f, 0.5f}, {0.5f, 1}, {0, -20}, {12, drop});
    kit::addPanel(shaft, kArrow, 6);
    GameObject* up = arrowUp(root, "ArrowUp", {44, 44});
    kit::place(up, {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, {44, 44});
    GameObject* holder = createUIObject("Bubble", root);
    // The bubble's top meets the shaft's lower end, 20 + drop below the tip. The sideways shift
    // moves only the bubble, so the shaft stays under its control.
    kit::place(holder, {0.5f, 0.5f}, {0.5f, 1}, {shift, -20 - drop}, {200, 78});
    GameObject* face = filledPlaque(holder, "Paper", kPaper, kRim, 18, 4, 4);
    label = words(face, "Text", text, 21);
}

}  // namespace

// The language component must exist, as its fields are filled without a test. The strike button
// may be null.
GuideController* buildBattleGuide(GameObject* safeArea, LanguagePlayScene* lang, GameObject* strikeSkillButton) {
    GameObject* root = createUIObject("Guide", safeArea);
    root->GetComponent<RectTransform>()->fillParent();
    auto* guide = root->AddComponent<GuideController>();
    root->AddComponent<StartCallGuide>();
    // The button callbacks hold this handle and test it on each press, so a press after the guide
    // is gone does nothing.
    const Handle<GuideController> g(guide);

    // The waiting line, under the map's name.
    GameObject* wait = createUIObject("guidePanel0", root);
    kit::place(wait, {0.5f, 1}, {0.5f, 1}, {0, -88}, {560, 52});
    GameObject* waitFace = filledPlaque(wait, "Paper", kPaper, kRim, 20, 4, 4);
    // One label with two holders, the guide and the language component. Whoever replaces it must
    // set both.
    guide->textGuide0 = words(waitFace, "textGuide0", TxtTrans::g05_Wait3Sec, 24);
    lang->g05_Wait3Sec = guide->textGuide0;
    letTapsThrough(wait);
    wait->SetActive(false);
    guide->guidePanel0 = wait;

    // Where the enemies come from, and the Mother Tree.
    GameObject* p1 = nullptr;
    // The face takes the words and the button, while p1 receives the whole pointer, which is the
    // object stored in the guide.
    GameObject* face1 = makePointer(root, "guidePanel1", {320, 150}, &p1);
    // The words keep to the upper half because the button needs the lower: it reaches 14 + 56 = 70
    // from the bottom, and half of a 150 high bubble is 75.
    lang->g06_EnemyAppear = words(band(face1, "Words", 0.5f, 0.96f), "g06_EnemyAppear", TxtTrans::g06_EnemyAppear, 26);
    letTapsThrough(p1);
    nextButton(face1, "g00_Next1", lang->g00_Next1, [g] {
        if (g) g->press_Next_Panel1();
    });
    p1->SetActive(false);
    guide->guidePanel1 = p1;

    GameObject* p2 = nullptr;
    GameObject* face2 = makePointer(root, "guidePanel2", {440, 200}, &p2);
    lang->g07_MotherTreeHere =
        words(band(face2, "Words", 0.38f, 0.97f), "g07_MotherTreeHere", TxtTrans::g07_MotherTreeHere, 24);
    // Has to stay ahead of nextButton, which adds graphics that must still catch taps.
    letTapsThrough(p2);
    nextButton(face2, "g00_Next2", lang->g00_Next2, [g] {
        if (g) g->press_Next_Panel2();
    });
    p2->SetActive(false);
    guide->guidePanel2 = p2;

    // The moving pointer of the guided steps.
    GameObject* p = nullptr;
    GameObject* face = makePointer(root, "guidePanel", {400, 124}, &p);
    // This pointer has no button, so its text goes straight on the face without a band.
    guide->textGuide = words(face, "textGuide", TxtTrans::g08_TapEmptyCell, 24);
    lang->g_TextGuidePress = guide->textGuide;
    // No button follows here, so a tap on the bubble passes through to whatever lies under it.
    letTapsThrough(p);
    p->SetActive(false);
    guide->guidePanel = p;

    // The top bar: the counters at the top left, play/pause and speed at the top right.
    GameObject* bar = createUIObject("guidePanel3", root);
    // The bar fills the screen area so that the callouts can be anchored to its top corners.
    bar->GetComponent<RectTransform>()->fillParent();
    // The two left callouts need different drops. This bubble spans about 11 to 211 across and the
    // next 159 to 359, so at one height they would overlap. With drops of 20 and 116 the second
    // starts below the first, and its shaft, at about 213 to 225, passes just right of this
    // bubble.
    callout(bar, "Waves", {0, 1}, {81, -72}, 20, 30, TxtTrans::g17_Attackwaves, lang->g17_Attackwaves);
    callout(bar, "Crystals", {0, 1}, {219, -72}, 116, 40, TxtTrans::g16_CrystalGained, lang->g16_CrystalGained);
    // The same arrangement mirrored, with x counted back from the right corner: the speed bubble
    // hangs lower, and its shaft near -136 passes to the right of the play/pause bubble, which
    // ends at -169.
    callout(bar, "Speed", {1, 1}, {-136, -86}, 116, -110, TxtTrans::g14_ChangeSpeed, lang->g14_ChangeSpeed);
    callout(bar, "PlayPause", {1, 1}, {-219, -86}, 20, -50, TxtTrans::g15_PlayPause, lang->g15_PlayPause);
    letTapsThrough(bar);
    GameObject* barNext = createUIObject("Next", bar);
    // A holder without a picture of its own gives the button a place in the middle of the screen,
    // since nextButton always puts its button at the bottom middle of its parent.
    kit::place(barNext, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {150, 84});
    nextButton(barNext, "g00_Next3", lang->g00_Next3, [g] {
        if (g) g->pressNestTopBarGuide();
    });
    bar->SetActive(false);
    guide->guidePanel3 = bar;

    // The camera's gestures.
    GameObject* touches = createUIObject("guidePanelTouches", root);
    kit::place(touches, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300});
    GameObject* tFace = filledPlaque(touches, "Paper", kPaper, kRim, 26, 6, 6);
    // The two bands meet at 0.62 and end at 0.3 from the bottom. On a panel 300 high that leaves
    // about 90 for the button, which reaches 14 + 60 = 74.
    GameObject* zoom = band(tFace, "Zoom", 0.62f, 0.96f);
    GameObject* rotate = band(tFace, "Rotate", 0.3f, 0.62f);
    // Two fingertips and one: the gestures at a glance.
    const Vector4 tip = colour::leafDark;
    GameObject* two = kit::drawIcon(zoom, "TwoFingers", {64, 56},
                                    {{0.0f, 0.3f, 0.38f, 0.44f, tip}, {0.58f, 0.3f, 0.38f, 0.44f, tip}});
    kit::place(two, {0, 0.5f}, {0, 0.5f}, {8, 0}, {64, 56});
    GameObject* one = kit::drawIcon(rotate, "OneFinger", {64, 56}, {{0.3f, 0.3f, 0.38f, 0.44f, tip}});
    kit::place(one, {0, 0.5f}, {0, 0.5f}, {8, 0}, {64, 56});
    GameObject* zoomWords = band(zoom, "Words", 0, 1);
    // Replaces the side margins set by band: the words begin 16% in, about 88 of 552, clear of the
    // fingertip icon that ends at 8 + 64 = 72.
    zoomWords->GetComponent<RectTransform>()->setAnchors({0.16f, 0}, {1, 1});
    lang->g18_Drag2Zoom = words(zoomWords, "g18_Drag2Zoom", TxtTrans::g18_Drag2Zoom, 24);
    GameObject* rotateWords = band(rotate, "Words", 0, 1);
    rotateWords->GetComponent<RectTransform>()->setAnchors({0.16f, 0}, {1, 1});
    lang->g19_Drag2Rotate = words(rotateWords, "g19_Drag2Rotate", TxtTrans::g19_Drag2Rotate, 24);
    // Placed between the words and the button on purpose: the icons and the paper let taps pass,
    // the button below does not.
    letTapsThrough(touches);
    GameObject* go = kit::makeButton(tFace, "BtnContinuePlaying", "g20_ContinuePlaying",
                                     "<b>" + kit::trimmed(TxtTrans::g20_ContinuePlaying) + "</b>", {320, 60},
                                     kit::lookOf(colour::leaf, colour::leafDark, 26, 20), [g] {
                                         if (g) g->press_Finish_Panel3();
                                     });
    kit::place(go, {0.5f, 0}, {0.5f, 0}, {0, 14}, {320, 60});
    // The last part of this path is the label name passed to makeButton; without a match the
    // language field stays as it was.
    if (Transform* t = go->transform()->Find("Face/g20_ContinuePlaying"))
        lang->g20_ContinuePlaying = t->gameObject()->GetComponent<Label>();
    touches->SetActive(false);
    guide->guidePanelTouches = touches;

    // The strike skill's hint: the bubble to the left of the button, the
    // arrow's tip on its left edge.
    GameObject* teemo = createUIObject("guidePanelTeemo", root);
    // Here the tip is on the right, so the arrow and the bubble use right-edge pivots and extend
    // to the left of the position.
    kit::place(teemo, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {2, 2});
    GameObject* right = arrowRight(teemo, "ArrowRight", {kArrowSize, kArrowSize});
    kit::place(right, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {kArrowSize, kArrowSize});
    GameObject* tHolder = createUIObject("Bubble", teemo);
    // The bubble ends 54 left of the tip, again overlapping the arrow by 2.
    kit::place(tHolder, {0.5f, 0.5f}, {1, 0.5f}, {-kArrowSize + 2, 0}, {360, 110});
    GameObject* tBubble = filledPlaque(tHolder, "Paper", kPaper, kRim, 22, 5, 5);
    lang->g21_UseMotherSkill = words(tBubble, "g21_UseMotherSkill", TxtTrans::g21_UseMotherSkill, 24);
    letTapsThrough(teemo);
    teemo->SetActive(false);
    guide->guidePanelTeemo = teemo;
    // Keeps the button's rectangle rather than the button object; with no button the guide's field
    // is left alone.
    if (strikeSkillButton) guide->strikeSkillButton = strikeSkillButton->GetComponent<RectTransform>();
    return guide;
}

// Every argument after the safe area may be null: the matching fields then stay empty. The
// underscore in words_ keeps the parameter from hiding the helper function words, which is called
// below.
GuideMapController* buildMapGuide(GameObject* safeArea, LanguageIndexScene* words_, HeroInfoTable* sheet,
                                  GameObject* heroTable, GameObject* skillTable) {
    GameObject* root = createUIObject("MapGuide", safeArea);
    root->GetComponent<RectTransform>()->fillParent();
    GameObject* pointer = nullptr;
    GameObject* face = makePointer(root, "guidePanel", {420, 170}, &pointer);
    auto* guide = root->AddComponent<GuideMapController>();
    guide->guidePanel = pointer;

    // Four texts share one bubble. The first two take the upper and lower halves and can be seen
    // together, while the other two each cover nearly the full height and would print over
    // anything else shown.
    Label* welcome = words(band(face, "textWelcome", 0.52f, 0.97f), "g01_WelcomeGuide", TxtTrans::g01_WelcomeGuide, 24);
    Label* info = words(band(face, "textInfoHero", 0.05f, 0.5f), "g02_HeihaIs", TxtTrans::g02_HeihaIs, 22);
    Label* choose = words(band(face, "textHeroGuide", 0.03f, 0.97f), "g03_Choose5Defenders",
                          TxtTrans::g03_Choose5Defenders, 24);
    Label* skills = words(band(face, "textTeemoSkillGuide", 0.03f, 0.97f), "g04_UseMotherTree",
                          TxtTrans::g04_UseMotherTree, 24);
    // The guide gets each label's parent band, so switching a text on or off acts on the band,
    // while the language component below gets the label itself.
    guide->textWelcome = welcome->transform()->parent()->gameObject();
    guide->textInfoHero = info->transform()->parent()->gameObject();
    guide->textHeroGuide = choose->transform()->parent()->gameObject();
    guide->textTeemoSkillGuide = skills->transform()->parent()->gameObject();
    if (words_) {
        words_->g01_WelcomeGuide = welcome;
        words_->g02_HeihaIs = info;
        words_->g03_Choose5Defenders = choose;
        words_->g04_UseMotherTree = skills;
    }
    letTapsThrough(pointer);
    pointer->SetActive(false);

    guide->panelHeroInfo = sheet;
    const auto rectOf = [](GameObject* o) { return o ? o->GetComponent<RectTransform>() : nullptr; };
    // These are lookups by object name: the close button's name is set in buildHeroInfoSheet, and
    // a rename there would leave this field null without any error.
    if (sheet) guide->buttonOKInfoHero = rectOf(findDeep(sheet->gameObject(), "BtnCloseInfo"));
    guide->buttonOKHeroSelect = rectOf(findDeep(heroTable, "BtnOKHeroSelect"));
    guide->buttonOKTeemoSkillSelect = rectOf(findDeep(skillTable, "BtnOKSkill"));
    return guide;
}

}  // namespace scenes
