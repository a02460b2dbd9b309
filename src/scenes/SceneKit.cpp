/*
 * The shared building blocks of the scenes: sound, camera, sun and models for the world, and
 * canvases, plaques, labels and buttons for the screen. The screen pieces stack up: addPanel and
 * addLabel serve makePlaque and addShadowedLabel, which in turn make up makeButton and makeHeader.
 * A plaque is two objects, an outer rim and an inner face, and functions differ in which of them
 * they return, so callers step between the two with parentObject(). Apart from the decoded sound
 * clips, which live for the whole run, nothing is kept here between calls.
 */
#include "scenes/SceneKit.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "camera/ScreenScalerSafeArea.h"
#include "core/CanvasSwitcher.h"
#include "core/Names.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "sound/SoundManager.h"
#include "text/TxtTrans.h"

using namespace qm;
using namespace qm::ui;

namespace scenes::kit {

// Collects the paths this scene needs, loads those the shared map lacks, then hands the clips to a
// new SoundManager. The active scene must already be set, since its name picks the music.
GameObject* makeSoundManager() {
    // The shipped clips, each decoded once for the whole run: every scene's
    // manager plays the same ones. A scene gets only the music it plays (a
    // minute of music is the dearest clip to decode).
    static std::map<std::string, AudioClipRef, std::less<>> decoded;
    const bool battle = SceneManager::GetActiveScene().name == sceneName::play;
    // The scene's music first, then the effects in clipNames() order.
    std::vector<std::string> wanted{battle ? "Sound/Music/BGM_Battle" : "Sound/Music/BGM_UI_mainmenu"};
    for (std::string_view name : SoundManager::clipNames()) wanted.push_back("Sound/Effects/" + std::string(name));
    // Read together: the first scene reads them all before its first frame.
    // A clip asked for before the phone build's late sounds came is asked
    // for again once they are here.
    std::vector<std::string> reading;
    // A clip that failed to load stays in the map as null, so it isn't tried again on each scene
    // change until the late files are in.
    for (const std::string& path : wanted) {
        const auto it = decoded.find(path);
        if (it == decoded.end() || (!it->second && Resources::lateFilesCame())) reading.push_back(path);
    }
    const std::vector<AudioClipRef> read = Audio::loadClips(reading);
    // Relies on loadClips giving one result per path, in the order asked.
    for (size_t i = 0; i < reading.size(); ++i) decoded[reading[i]] = read[i];

    // Filled while its object sleeps, so the manager wakes with its clips.
    GameObject* o = GameObject::Create("SoundManager");
    o->SetActive(false);
    SoundManager* manager = o->AddComponent<SoundManager>();
    (battle ? manager->BGM_Battle : manager->BGM_UI_mainmenu) = decoded[wanted[0]];
    // wanted[0] is the music, so the effects start at 1. The loop below must walk clipNames() in
    // the same order as the one that filled `wanted`, or clips land in the wrong fields. A null
    // clip leaves its field as it was.
    size_t next = 1;
    for (std::string_view name : SoundManager::clipNames())
        if (AudioClipRef shipped = decoded[wanted[next++]]) *manager->clipField(name) = shipped;
    o->SetActive(true);
    return o;
}

Camera* makeMainCamera(Vector3 position, Vector3 target, float fieldOfView, Vector4 sky) {
    GameObject* o = GameObject::Create("Main Camera");
    o->tag = "MainCamera";
    o->transform()->setPosition(position);
    o->transform()->LookAt(target);
    Camera* cam = o->AddComponent<Camera>();
    cam->fieldOfView = fieldOfView;
    cam->backgroundColor = sky;
    return cam;
}

Light* makeSun(Vector3 direction, float intensity) {
    GameObject* o = GameObject::Create("Sun");
    // The light shines along its forward axis. The direction may have any length but zero, which
    // can't be normalised.
    o->transform()->setForward(glm::normalize(direction));
    Light* light = o->AddComponent<Light>();
    light->intensity = intensity;
    return light;
}

// The safe area is a full-size child that the fitter and the switcher both hold; screens put their
// widgets under it rather than on the canvas.
ScreenCanvas makeScreenCanvas(std::string name, int sortOrder) {
    ScreenCanvas s;
    s.canvas = createCanvas(std::move(name), sortOrder);
    s.safeArea = createUIObject("SafeArea", s.canvas);
    s.safeArea->GetComponent<RectTransform>()->fillParent();
    auto* fitter = s.canvas->AddComponent<ScreenScalerSafeArea>();
    fitter->CanvasRTrans = s.canvas->GetComponent<RectTransform>();
    fitter->panelSafeAreaRTrans = s.safeArea->GetComponent<RectTransform>();
    auto* switcher = s.canvas->AddComponent<CanvasSwitcher>();
    switcher->CanvasRect = fitter->CanvasRTrans;
    switcher->SafeAreaRect = fitter->panelSafeAreaRTrans;
    return s;
}

// Pins `pivot` of the element to one point of its parent, `position` away from it, with y pointing
// up. For the top left corner, anchor and pivot are both {0, 1} and y is negative to move down.
void place(GameObject* element, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    auto* rt = element->GetOrAddComponent<RectTransform>();
    // With both anchors on the same point, sizeDelta is the element's real size and not a
    // difference from the parent's.
    rt->setAnchors(anchor, anchor);
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
}

Image* addPanel(GameObject* element, Vector4 colour, float cornerRadius) {
    Image* image = element->AddComponent<Image>();
    image->color = colour;
    image->cornerRadius = cornerRadius;
    return image;
}

// Returns the inner face, for content to go on. To place or size the whole plaque, use the face's
// parentObject().
GameObject* makePlaque(GameObject* parent, std::string name, Vector4 face, Vector4 rim, float cornerRadius,
                       float border, float lip) {
    GameObject* plaque = createUIObject(std::move(name), parent);
    addPanel(plaque, rim, cornerRadius);
    GameObject* top = createUIObject("Face", plaque);
    auto* rt = top->GetComponent<RectTransform>();
    rt->fillParent(border);
    // Set after fillParent, which would overwrite it. Raising only the lower edge leaves a strip
    // of the rim showing as the lip: border 0 and lip 5 show 5 at the bottom and nothing
    // elsewhere.
    rt->setOffsetMin({border, border + lip});
    // The inner corner shrinks by the border to run parallel to the outer one, and never drops
    // below zero.
    addPanel(top, face, std::max(cornerRadius - border, 0.0f));
    return top;
}

// The label is a new child that fills `parent`, so `alignment` works within the parent's whole
// box. Font and line spacing are those TxtTrans holds at this moment.
Label* addLabel(GameObject* parent, std::string name, std::string text, float fontSize, Vector4 colour,
                TextAnchor alignment) {
    GameObject* o = createUIObject(std::move(name), parent);
    o->GetComponent<RectTransform>()->fillParent();
    Label* label = o->AddComponent<Label>();
    label->text = std::move(text);
    label->font = TxtTrans::font;
    label->lineSpacing = TxtTrans::lineSpacing;
    label->fontSize = fontSize;
    label->color = colour;
    label->alignment = alignment;
    return label;
}

Label* addShadowedLabel(GameObject* parent, std::string name, std::string text, float fontSize, Vector4 colour,
                        Vector2 shadowOffset, Vector4 shadowColour, TextAnchor alignment) {
    // Made first, so that it is drawn beneath the real label. It also has to copy `name` and
    // `text` before the second call moves them away.
    Label* under = addLabel(parent, name + "Shadow", text, fontSize, shadowColour, alignment);
    under->GetComponent<RectTransform>()->anchoredPosition = shadowOffset;
    Label* label = addLabel(parent, std::move(name), std::move(text), fontSize, colour, alignment);
    under->AddComponent<TextShadow>()->source = label;
    return label;
}

// Keeps the shadow in step when the label's text is changed later, so callers need only touch the
// label itself. Font size, colour and alignment aren't followed.
void TextShadow::LateUpdate() {
    Label* shadow = GetComponent<Label>();
    if (!source || !shadow) return;
    shadow->text = source->text;
    shadow->font = source->font;
    shadow->lineSpacing = source->lineSpacing;
}

GameObject* makeButton(GameObject* parent, std::string name, std::string labelName, std::string caption,
                       Vector2 size, const ButtonLook& look, std::function<void()> onClick) {
    // The lip is the button's own image, so the whole button is the tap
    // target; the face sits on it, a little higher.
    const float lipHeight = std::min(8.0f, size.y * 0.1f);
    // A tenth of the height, at most 8: a button 60 high gets a lip of 6, one 84 high gets 8.
    GameObject* face = makePlaque(parent, std::move(name), look.face, look.lip, look.cornerRadius, 0, lipHeight);
    GameObject* button = face->parentObject();
    // Only the size is set here. The caller positions the button, usually with place().
    button->GetComponent<RectTransform>()->sizeDelta = size;
    Image* faceImage = face->GetComponent<Image>();
    faceImage->raycastTarget = false;
    // A soft sheen across the top half of the face.
    GameObject* sheen = createUIObject("Sheen", face);
    auto* sheenRect = sheen->GetComponent<RectTransform>();
    sheenRect->setAnchors({0, 0.5f}, {1, 1});
    // Relative to the anchors, which span the face's upper half: 4 less in height and, for a
    // button 80 high, 24 less in width, 12 on each side. Moved down by 2, the sheen starts 4 below
    // the top and ends at the middle.
    sheenRect->sizeDelta = {-size.y * 0.3f, -4};
    sheenRect->anchoredPosition = {0, -2};
    Image* sheenImage = addPanel(sheen, {1, 1, 1, 0.18f}, look.cornerRadius * 0.7f);
    sheenImage->raycastTarget = false;
    addShadowedLabel(face, std::move(labelName), std::move(caption), look.fontSize, look.text, {0, -2},
                     look.lip * Vector4{0.6f, 0.6f, 0.6f, 0.9f});

    auto* b = button->AddComponent<Button>();
    b->targetGraphic = faceImage;
    // An empty function adds no listener, which lets a caller attach its own to the returned
    // button's component.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return button;
}

Label* makeHeader(GameObject* safeArea, std::string plaqueName, std::string labelName, std::string text, Vector2 size,
                  float fontSize) {
    GameObject* face = makePlaque(safeArea, std::move(plaqueName), colour::wood, colour::woodDark, size.y * 0.44f, 0,
                                  size.y * 0.08f);
    // The gap above grows with the header: a height of 100 hangs 30 below the top of the safe
    // area.
    place(face->parentObject(), {0.5f, 1}, {0.5f, 1}, {0, -size.y * 0.3f}, size);
    return addShadowedLabel(face, std::move(labelName), std::move(text), fontSize, colour::cream, {0, -3},
                            rgb("#3b210c99"));
}

// Makes its own sound manager, camera and sun, so a scene that calls this shouldn't add them
// again. A cloud whose template can't be instantiated is left out.
void makeMenuBackdrop(std::initializer_list<CloudAt> clouds) {
    makeSoundManager();
    makeMainCamera({0, 2, -20}, {0, 2, 0}, 55, rgb("#9bd6f5"));
    makeSun({0.4f, -0.8f, 0.6f});
    for (const CloudAt& c : clouds) placeModel("Title/Cloud", {c.x, c.y, c.z}, 0, c.scale);
}

GameObject* makeBackButton(GameObject* safeArea, std::function<void()> onClick) {
    ButtonLook look;
    look.face = colour::wood;
    look.lip = colour::woodDark;
    look.fontSize = 72;
    look.cornerRadius = 40;
    GameObject* back =
        makeButton(safeArea, "BtnBack", "textBack", "<b>\xE2\x80\xB9</b>", {84, 84}, look, std::move(onClick));
    // The button's top left corner sits 28 in and 24 down from that of the safe area.
    place(back, {0, 1}, {0, 1}, {28, -24}, {84, 84});
    return back;
}

// A padlock drawn from plain rounded panels, with all measures as shares of `size`, so it scales
// as a whole. A corner radius of half the size makes the badge a disc.
GameObject* makeLockBadge(GameObject* parent, float size) {
    GameObject* badge = createUIObject("Lock", parent);
    place(badge, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
    const Vector4 badgeColour = rgb("#2c3a2e");
    addPanel(badge, badgeColour, size / 2);
    GameObject* shackle = createUIObject("Shackle", badge);
    // Pivoted at its foot. At size 100 the shackle runs from -4 to 38 and the body from -34 to 6,
    // so they overlap by 10. The body is made later and hides the shackle's lower end.
    place(shackle, {0.5f, 0.5f}, {0.5f, 0}, {0, -size * 0.04f}, {size * 0.4f, size * 0.42f});
    addPanel(shackle, colour::cream, size * 0.2f);
    GameObject* hole = createUIObject("Hole", shackle);
    hole->GetComponent<RectTransform>()->fillParent(size * 0.075f);
    // Filled with the badge's own colour, so the shackle looks like an open ring.
    addPanel(hole, badgeColour, size * 0.13f);
    GameObject* body = createUIObject("Body", badge);
    place(body, {0.5f, 0.5f}, {0.5f, 1}, {0, size * 0.06f}, {size * 0.54f, size * 0.4f});
    addPanel(body, colour::cream, size * 0.07f);
    GameObject* keyhole = createUIObject("Keyhole", body);
    place(keyhole, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size * 0.09f, size * 0.16f});
    addPanel(keyhole, badgeColour, size * 0.045f);
    return badge;
}

// Covers the whole popup. Create it before the popup's other children, so that it lies behind
// them. Unlike a button's sheen, its image stays a raycast target, so taps beside the box stop
// here.
GameObject* makeModalVeil(GameObject* popup) {
    GameObject* veil = createUIObject("Veil", popup);
    veil->GetComponent<RectTransform>()->fillParent();
    addPanel(veil, rgb("#0b1a0ea8"), 0);
    return veil;
}

// Returns null when the template can't be instantiated, so callers that use the result must check
// it.
GameObject* placeModel(const std::string& templatePath, Vector3 position, float yawDegrees, float scale) {
    GameObject* o = Instantiate(templatePath);
    if (!o) return nullptr;
    Transform* t = o->transform();
    t->setPosition(position);
    t->setRotation(euler(0, yawDegrees, 0));
    // Multiplies the template's own scale instead of replacing it: 1 keeps the size it was made
    // with.
    t->setLocalScale(t->localScale() * scale);
    return o;
}

// Strips spaces only, not tabs or line breaks. For "  OK " the first letter is at 2 and the last
// at 3, so 3 - 2 + 1 = 2 characters remain. Empty or all-space text gives an empty string.
std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

} // namespace scenes::kit
