// The title screen: a diorama of the Mother Tree on its floating island,
// the game's name, the Play button with Share and Rate under it, the
// corner buttons (play time, language, sound), the publisher's link, the
// version line, and the popups: exit, language, share hint, thanks for rating.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "core/GS.h"
#include "screens/StartGame.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"
#include "scenes/StartPanels.h"
#include "social/AdsController.h"
#include "text/LanguageStartScene.h"
#include "text/TxtTrans.h"

namespace scenes {
namespace {

using namespace qm;
using namespace qm::ui;
namespace colour = kit::colour;

// Shrinks the title column on narrow screens (4:3 tablets), so the title
// never runs off the left edge or into the Mother Tree.
class FitColumn : public Component {
public:
    // Unscaled width that the scale is worked out from. It has to equal the width the column is
    // placed with in buildStartScene, or the fit is computed for the wrong size.
    float width = 700;
    void LateUpdate() override {
        // The parent's size is read again on each LateUpdate, so the column follows a resized
        // screen. Without a parent rect the last scale is kept.
        const RectTransform* parent = GetComponent<RectTransform>()->parentRect();
        if (!parent) return;
        // The column may use 56% of the parent's width, less the 24 units of left offset it is
        // placed with. A parent 960 wide gives 537.6 - 24 = 513.6, and so a scale of about 0.73.
        const float room = parent->rect().width * 0.56f - 24;
        // Full size is reached at a parent width of about 1293. Below about 793 the scale stays at
        // 0.6, so the column is 420 wide and shrinks no further.
        const float s = std::clamp(room / width, 0.6f, 1.0f);
        transform()->setLocalScale({s, s, 1});
    }
};

// Lets the Play button breathe gently, so the eye finds it.
class Breathe : public Component {
public:
    // Swing either side of full size: 0.035 moves the scale between 0.965 and 1.035.
    float amount = 0.035f;
    // Radians per second inside the sine; 2.4 makes one breath last about 2.6 seconds.
    float speed = 2.4f;
    void Update() override {
        // Computed from the clock rather than added up frame by frame, so the pace doesn't depend
        // on frame rate and the size can't drift.
        const float s = 1 + amount * std::sin(Time::realtimeSinceStartup() * speed);
        // This overwrites the object's own scale on every update, so any other scale set on the
        // same object is lost. FitColumn scales the parent column, and the two multiply.
        transform()->setLocalScale({s, s, 1});
    }
};

Camera* buildDiorama() {
    Camera* cam = kit::makeMainCamera({-6.2f, 5.6f, -18.6f}, {-5.2f, 3.3f, 0}, 58, kit::rgb("#8ccff4"));
    // The farthest model placed below, a cloud at z 34, is about 54 units from the camera, well
    // inside this limit. Scenery put beyond 140 would be cut off.
    cam->farClipPlane = 140;
    Light* sun = kit::makeSun({0.45f, -0.85f, 0.55f}, 1.08f);
    sun->skyColor = {0.62f, 0.72f, 0.86f};
    sun->groundColor = {0.40f, 0.34f, 0.22f};

    kit::placeModel("Title/Island", {0, 0, 0});
    kit::placeModel("Title/MotherTree", {0.4f, 0, 1.2f});

    // The defenders stand before their tree; the kingdom's soldiers come up the path.
    kit::placeModel("Title/ElfArcher", {-2.9f, 0, -2.4f}, 150, 1.7f);
    kit::placeModel("Title/ElfMage", {-1.5f, 0, -3.9f}, 168, 1.7f);
    kit::placeModel("Title/ElfArcher", {2.1f, 0, -3.5f}, 128, 1.7f);
    kit::placeModel("Title/Soldier", {4.2f, 0, -1.1f}, 250, 1.7f);
    kit::placeModel("Title/Soldier", {5.9f, 0, -2.4f}, 240, 1.7f);

    // Only the first entry spells out std::tuple. That fixes the element type of the list, so the
    // later entries can be bare braces with the same three values; y stays 0 for all of them.
    for (auto [x, z, s] : {std::tuple{-4.6f, -1.5f, 1.2f}, {-4.1f, -1.05f, 0.8f}, {3.3f, 2.6f, 1.0f}, {-1.9f, -4.6f, 0.7f}})
        kit::placeModel("Title/Mushroom", {x, 0, z}, 0, s);
    for (auto [x, z, s] : {std::tuple{-5.6f, 1.4f, 1.1f}, {4.9f, 2.3f, 1.0f}, {-2.6f, 4.1f, 1.2f}, {2.6f, -4.4f, 0.7f}})
        kit::placeModel("Title/Bush", {x, 0, z}, 0, s);
    for (auto [x, z, s] : {std::tuple{-5.7f, 3.4f, 1.25f}, {5.7f, 3.6f, 1.05f}, {-4.0f, 4.7f, 0.9f}})
        kit::placeModel("Title/Pine", {x, 0, z}, 0, s);
    kit::placeModel("Title/Rock", {3.4f, 0, -4.0f}, 30);
    kit::placeModel("Title/Rock", {-6.1f, 0, -0.9f}, 200, 0.8f);

    // Clouds carry their own y as well. Two of them lie below zero, lower than the origin the
    // island is placed at.
    for (auto [x, y, z, s] : {std::tuple{-21.0f, -7.0f, 12.0f, 1.3f}, {13.0f, 9.0f, 22.0f, 1.4f}, {-12.0f, 14.0f, 34.0f, 1.8f},
                              {17.0f, -3.0f, 8.0f, 1.0f}, {-30.0f, 4.0f, 26.0f, 1.5f}})
        kit::placeModel("Title/Cloud", {x, y, z}, 0, s);

    // Leaves drift down in front of the crown, not inside it.
    kit::placeModel("Title/FallingLeaves", {0.4f, 5.6f, -2.6f});
    kit::placeModel("Title/Fireflies", {0, 1.8f, -1.0f});
    return cam;
}

// A big title word: an outline of dark copies all round, a drop shadow, a
// warm fill and a lighter top half, like painted title art.
void addTitleWord(GameObject* parent, const std::string& text, const std::string& font, float size, float outline) {
    // Makes one copy of the word. The copies share text, size and font and differ only in colour
    // and offset, so they line up as layers. They are made back to front: shadow, outline, fill,
    // highlight.
    auto word = [&](GameObject* into, const char* name, Vector4 colour, Vector2 offset) {
        Label* l = kit::addLabel(into, name, "<b>" + text + "</b>", size, colour);
        l->font = font;
        // A word wider than its box runs past the edge instead of wrapping, which would break it
        // into lines.
        l->horizontalOverflow = HorizontalOverflow::Overflow;
        l->GetComponent<RectTransform>()->anchoredPosition = offset;
        return l;
    };
    word(parent, "Shadow", kit::rgb("#0d240ccc"), {0, -11});
    // Sixteen copies round a circle make an even outline, thin strokes too.
    for (int i = 0; i < 16; ++i) {
        // The step is a sixteenth of a full turn, 22.5 degrees in radians. Copy 4, for example,
        // lands at 90 degrees, straight up by the outline width.
        const float a = static_cast<float>(i) * 0.3926991f;
        word(parent, "Outline", kit::rgb("#1f4a1a"), {std::cos(a) * outline, std::sin(a) * outline});
    }
    word(parent, "Fill", kit::rgb("#ffc93c"), {0, 0});
    // The top half again in a paler gold, clipped to the upper half.
    GameObject* top = createUIObject("Highlight", parent);
    // Anchored to the upper half of the parent, with the zero sizeDelta below keeping it exactly
    // that size: in a title 190 high, the strip from 95 to 190.
    top->GetComponent<RectTransform>()->setAnchors({0, 0.5f}, {1, 1});
    top->GetComponent<RectTransform>()->sizeDelta = {0, 0};
    top->AddComponent<RectMask>();
    Label* light = word(top, "FillTop", kit::rgb("#fff0a8"), {0, 0});
    // Anchors count in heights of the half-size strip, so -1 to 1 spans the whole word box again:
    // from 95 - 95 = 0 up to 190. The pale copy then sits exactly over the fill, and only the mask
    // cuts it.
    light->GetComponent<RectTransform>()->setAnchors({0, -1}, {1, 1});
}

// The label called `name` inside something just made.
Label* labelIn(GameObject* root, const std::string& name) {
    // The first match wins, and no match gives null, which the callers store as it is. The name
    // asked for must therefore be the one the label was made with.
    for (Label* l : root->GetComponentsInChildren<Label>(true))
        if (l->gameObject()->name == name) return l;
    return nullptr;
}

// The title art: the English one for every language but Japanese. The
// game's name is part of the art; the subtitle under it is a text of the
// current language.
void buildTitle(GameObject* column, LanguageStartScene* texts) {
    // One row per title art. The japanese flag picks the subtitle's name, the slots filled in
    // texts and whether the art starts visible.
    struct Art {
        const char* name;
        const char* word;
        const char* font;
        float size;
        float outline;
        bool japanese;
    };
    const Art arts[] = {{"TitleEng", "Quillmere", TxtTrans::fontLatin, 124, 5.5f, false},
                        {"TitleJapan", "クイルミア", TxtTrans::fontJapanese, 112, 8, true}};
    // Both arts are built and handed to texts whatever the language; they share one position, so
    // just one may be active at a time.
    for (const Art& art : arts) {
        GameObject* title = createUIObject(art.name, column);
        kit::place(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 173}, {660, 190});
        GameObject* word = createUIObject("Word", title);
        word->GetComponent<RectTransform>()->fillParent();
        addTitleWord(word, art.word, art.font, art.size, art.outline);

        GameObject* face = kit::makePlaque(title, "Subtitle", colour::wood, colour::woodDark, 30, 0, 5);
        // makePlaque returns the inner face, so its parent is what gets positioned, while the
        // content goes into the face.
        kit::place(face->parentObject(), {0.5f, 0}, {0.5f, 1}, {0, -6}, {500, 60});
        for (Label* l : word->GetComponentsInChildren<Label>(true)) l->font = art.font;
        Label* subtitle = kit::addShadowedLabel(face, art.japanese ? "subtitleJapan" : "subtitleEng",
                                                TxtTrans::st01_TitleSubtitle, 30, colour::cream, {0, -2},
                                                kit::rgb("#3b210c99"));
        (art.japanese ? texts->subtitleJapan : texts->subtitleEng) = subtitle;
        (art.japanese ? texts->TitleJapan : texts->TitleEng) = title;
        // Active when the flag agrees with the language: for "JP" the Japanese art shows, and for
        // any other code false == false shows the English one.
        title->SetActive(art.japanese == (TxtTrans::currentLang == "JP"));
    }
}

GameObject* buildPlayButton(GameObject* column, StartGame* game, LanguageStartScene* texts) {
    kit::ButtonLook look;
    look.face = kit::rgb("#ffaa2c");
    look.lip = kit::rgb("#b8600f");
    look.text = kit::rgb("#fffaf0");
    look.fontSize = 60;
    look.cornerRadius = 58;
    // The click handler keeps a Handle and tests it when pressed, so an empty handle makes the
    // press do nothing.
    GameObject* play = kit::makeButton(column, "BtnPlay", "btnPlay", "<b>" + TxtTrans::b01_Play + "</b>", {340, 116},
                                       look, [g = Handle<StartGame>(game)] {
                                           if (g) g->Press_Play();
                                       });
    kit::place(play, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -110}, {340, 116});
    play->AddComponent<Breathe>();
    texts->btnPlay = labelIn(play, "btnPlay");
    return play;
}

// The label starts empty. buildStartScene stores the same label in both game and texts.
Label* buildVersionLine(GameObject* safeArea) {
    GameObject* line = createUIObject("Version", safeArea);
    kit::place(line, {0, 0}, {0, 0}, {26, 14}, {420, 34});
    return kit::addShadowedLabel(line, "textVersion", "", 21, kit::rgb("#fffbeeee"), {0, -2}, kit::rgb("#0d240c88"),
                                 TextAnchor::MiddleLeft);
}

// Builds the popup on a canvas of its own, collects its four labels into texts, then hides it. The
// caller keeps the returned root in game->exitPopup.
GameObject* buildExitPopup(StartGame* game, LanguageStartScene* texts) {
    GameObject* canvas = createCanvas("PopupCanvas", 50);
    GameObject* popup = createUIObject("ExitPopup", canvas);
    popup->GetComponent<RectTransform>()->fillParent();
    // The veil is made before the panel, so the panel lies over it.
    kit::makeModalVeil(popup);

    GameObject* paper = kit::makePlaque(popup, "Panel", colour::paper, colour::woodDark, 34, 8, 6);
    kit::place(paper->parentObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 360});

    GameObject* header = createUIObject("Header", paper);
    kit::place(header, {0.5f, 1}, {0.5f, 1}, {0, -22}, {560, 64});
    kit::addLabel(header, "ExitTitle", "<b>" + TxtTrans::p03_exitTitle + "</b>", 42, colour::ink);
    GameObject* rule = createUIObject("Rule", paper);
    kit::place(rule, {0.5f, 1}, {0.5f, 0.5f}, {0, -98}, {420, 4});
    kit::addPanel(rule, kit::rgb("#d8b98a"), 2);

    GameObject* ask = createUIObject("Ask", paper);
    kit::place(ask, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 18}, {560, 90});
    kit::addLabel(ask, "ExitContent", TxtTrans::p04_exitAsk, 31, colour::ink);

    Handle<StartGame> g(game);
    kit::ButtonLook stay;
    stay.fontSize = 32;
    stay.cornerRadius = 30;
    GameObject* cancel = kit::makeButton(paper, "BtnCancel", "ExitCanceltBtn", "<b>" + TxtTrans::b06_Cancel + "</b>",
                                         {230, 80}, stay, [g] {
                                             if (g) g->NotExitGame();
                                         });
    // The two buttons are 230 wide and centred 135 either side of the middle, which leaves a gap
    // of 40 between them.
    kit::place(cancel, {0.5f, 0}, {0.5f, 0}, {-135, 30}, {230, 80});
    // Copied after the font size and corner radius are set, so both buttons share them and differ
    // only in colour.
    kit::ButtonLook leave = stay;
    leave.face = colour::berry;
    leave.lip = colour::berryDark;
    GameObject* exit = kit::makeButton(paper, "BtnExit", "ExitBtnExit", "<b>" + TxtTrans::p05_exitBtn + "</b>",
                                       {230, 80}, leave, [g] {
                                           if (g) g->ExitGame();
                                       });
    kit::place(exit, {0.5f, 0}, {0.5f, 0}, {135, 30}, {230, 80});

    // These lookups use the exact names given above, including the spelling of ExitCanceltBtn;
    // change one only together with the other.
    texts->ExitTitle = labelIn(popup, "ExitTitle");
    texts->ExitContent = labelIn(popup, "ExitContent");
    texts->ExitCanceltBtn = labelIn(popup, "ExitCanceltBtn");
    texts->ExitBtnExit = labelIn(popup, "ExitBtnExit");
    popup->SetActive(false);
    return popup;
}

} // namespace

// Assembles the scene. The controller object with StartGame and LanguageStartScene has to exist
// before the builders run, because they take both pointers to wire buttons and register labels.
void buildStartScene() {
    GS::ensureLoaded();
    kit::makeSoundManager();
    Camera* cam = buildDiorama();

    kit::ScreenCanvas screen = kit::makeScreenCanvas("StartCanvas", 0);
    GameObject::Create("AdsController")->AddComponent<AdsController>();
    GameObject* controller = GameObject::Create("StartGame");
    StartGame* game = controller->AddComponent<StartGame>();
    game->camMain = cam;
    LanguageStartScene* texts = controller->AddComponent<LanguageStartScene>();

    // Whatever is built into this column shrinks with it through FitColumn; what is built straight
    // into the safe area isn't scaled by it.
    GameObject* column = createUIObject("TitleColumn", screen.safeArea);
    kit::place(column, {0, 0.5f}, {0, 0.5f}, {24, 0}, {700, 600});
    column->AddComponent<FitColumn>()->width = 700;
    buildTitle(column, texts);
    buildPlayButton(column, game, texts);
    start::buildMenuRow(column, game, texts);
    start::buildShareHint(column, game, texts);
    start::buildCornerButtons(screen.safeArea, game, texts);
    start::buildPublisherLink(screen.safeArea, game, texts);
    game->versionTxt = buildVersionLine(screen.safeArea);
    texts->textVersion = game->versionTxt;
    start::buildThankRatePanel(screen.safeArea, game, texts);
    start::buildSharing(screen.safeArea, game, texts);
    start::buildPlayTimeSettings(screen.safeArea, game);
    start::buildLanguagePopup(screen.safeArea, game, texts);
    game->exitPopup = buildExitPopup(game, texts);
}

} // namespace scenes
