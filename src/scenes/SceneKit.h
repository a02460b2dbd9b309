#pragma once
// The pieces every scene of the game is built from: the sound manager, the
// camera and the sun, the screen canvas with its safe-area panel, and the
// interface's labels, panels and buttons in the game's look.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace scenes::kit {

// An interface colour from its "#rrggbb" or "#rrggbbaa" code, as a colour
// picker shows it; magenta for a typo, so it is seen at once.
constexpr qm::Vector4 rgb(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return {1, 0, 1, 1};
    float v[4] = {0, 0, 0, 1};
    const size_t pairs = (hex.size() - 1) / 2;
    for (size_t i = 0; i < pairs; ++i) {
        const int hi = digit(hex[1 + 2 * i]), lo = digit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return {1, 0, 1, 1};
        v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {v[0], v[1], v[2], v[3]};
}

// The interface's palette: forest greens, warm wood, cream paper.
namespace colour {
inline constexpr qm::Vector4 cream = rgb("#fff6de");
inline constexpr qm::Vector4 paper = rgb("#fbeccb");
inline constexpr qm::Vector4 wood = rgb("#8a5a2f");
inline constexpr qm::Vector4 woodDark = rgb("#5a3718");
inline constexpr qm::Vector4 ink = rgb("#4a2f16");
inline constexpr qm::Vector4 leaf = rgb("#5fbf45");
inline constexpr qm::Vector4 leafDark = rgb("#2f7a2a");
inline constexpr qm::Vector4 forest = rgb("#1d4a1f");
inline constexpr qm::Vector4 berry = rgb("#e0563c");
inline constexpr qm::Vector4 berryDark = rgb("#9c2f1d");
inline constexpr qm::Vector4 gold = rgb("#ffd45e");
inline constexpr qm::Vector4 stone = rgb("#8d949c");
inline constexpr qm::Vector4 shadow = rgb("#00000066");
} // namespace colour

// The scene's SoundManager object.
qm::GameObject* makeSoundManager();

// The scene's main camera at `position`, looking at `target`.
qm::Camera* makeMainCamera(qm::Vector3 position, qm::Vector3 target, float fieldOfView, qm::Vector4 sky);
// The sun, shining along `direction`.
qm::Light* makeSun(qm::Vector3 direction, float intensity = 1.0f);

// A screen canvas with its safe-area panel ("SafeArea", fitted by a
// ScreenScalerSafeArea) and the scene's CanvasSwitcher on it. Interface
// that must stay clear of notches goes under `safeArea`.
struct ScreenCanvas {
    qm::GameObject* canvas = nullptr;
    qm::GameObject* safeArea = nullptr;
};
ScreenCanvas makeScreenCanvas(std::string name, int sortOrder);

// Places an element: its anchor point in the parent (fractions), its own
// pivot, its offset from the anchor and its size, in canvas units.
void place(qm::GameObject* element, qm::Vector2 anchor, qm::Vector2 pivot, qm::Vector2 position, qm::Vector2 size);

// A flat rounded panel (also a tap blocker: it is a raycast target).
qm::ui::Image* addPanel(qm::GameObject* element, qm::Vector4 colour, float cornerRadius);

// Keeps a shadow label's text and font the same as its label's.
class TextShadow : public qm::Component {
public:
    qm::Handle<qm::ui::Label> source;
    void LateUpdate() override;
};

// A raised plaque: a darker rim and lip with a face set into it, `border`
// in from the sides and the top and `border + lip` from the bottom. Gives
// the face, where the plaque's content goes.
qm::GameObject* makePlaque(qm::GameObject* parent, std::string name, qm::Vector4 face, qm::Vector4 rim,
                           float cornerRadius, float border = 0, float lip = 6);

// A text filling `parent`, in the current language's font and line spacing.
qm::ui::Label* addLabel(qm::GameObject* parent, std::string name, std::string text, float fontSize,
                        qm::Vector4 colour, qm::ui::TextAnchor alignment = qm::ui::TextAnchor::MiddleCenter);
// The same text twice: a soft dark copy a little below, the text on top.
// The copy keeps following the text (a TextShadow), so code that changes
// the returned label later needs to know nothing of it. Colour tags would
// colour the copy too, so shadowed texts leave them out.
qm::ui::Label* addShadowedLabel(qm::GameObject* parent, std::string name, std::string text, float fontSize,
                                qm::Vector4 colour, qm::Vector2 shadowOffset = {0, -3},
                                qm::Vector4 shadowColour = colour::shadow,
                                qm::ui::TextAnchor alignment = qm::ui::TextAnchor::MiddleCenter);

// A rounded button with a darker lip under its face and a caption: the
// game's buttons look pressable. The returned object carries the Button;
// its caption label is named `labelName`.
struct ButtonLook {
    qm::Vector4 face = colour::leaf;
    qm::Vector4 lip = colour::leafDark;
    qm::Vector4 text = colour::cream;
    float fontSize = 34;
    float cornerRadius = 24;
};
qm::GameObject* makeButton(qm::GameObject* parent, std::string name, std::string labelName, std::string caption,
                           qm::Vector2 size, const ButtonLook& look, std::function<void()> onClick);

// The wooden title plaque at the top middle of a screen, `width` wide and
// `height` tall, with its text; `plaqueName` names the plaque, `labelName`
// the text's label, which is returned.
qm::ui::Label* makeHeader(qm::GameObject* safeArea, std::string plaqueName, std::string labelName, std::string text,
                          qm::Vector2 size, float fontSize);

// The sky behind a menu: the scene's sound manager, its camera and sun, and
// a few clouds drifting at the given places (x, y, z, scale).
struct CloudAt {
    float x, y, z, scale;
};
void makeMenuBackdrop(std::initializer_list<CloudAt> clouds);

// The round back button in the top-left corner of a menu.
qm::GameObject* makeBackButton(qm::GameObject* safeArea, std::function<void()> onClick);

// A padlock drawn from rounded shapes on a dark round badge, `size` across,
// in the middle of `parent`: the mark of everything not open yet.
qm::GameObject* makeLockBadge(qm::GameObject* parent, float size);

// A full-screen veil that dims the scene behind a popup and takes every tap.
qm::GameObject* makeModalVeil(qm::GameObject* popup);

// A model from its template, placed in the world; nullptr when missing.
qm::GameObject* placeModel(const std::string& templatePath, qm::Vector3 position, float yawDegrees = 0,
                           float scale = 1);

// A text without the blanks at its ends (the text table keeps them for
// joining pieces; a centred caption shows the word alone).
std::string trimmed(std::string_view text);

} // namespace scenes::kit
