/*
 * Makes the small parts that screens are put together from: icons, round buttons, badges,
 * counters, popups and lines of text. Each builder creates its objects under a given parent, sets
 * a default place and returns the object or label the caller goes on with. Screens then move the
 * returned object where they want it, so a default place here is only a start. Pictures are made
 * of plain rounded panels through drawIcon, and their pieces refuse taps so that an icon never
 * blocks the button under it.
 */
#include "scenes/KitWidgets.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace qm;
using namespace qm::ui;

namespace scenes::kit {

// An icon drawn from flat rounded shapes, filling its parent.
GameObject* drawIcon(GameObject* parent, const std::string& name, Vector2 size, std::initializer_list<Bit> bits) {
    // The icon is centred with the fixed `size` it is given; it does not follow the parent if that
    // is resized later.
    GameObject* icon = createUIObject(name, parent);
    place(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    int n = 0;
    for (const Bit& b : bits) {
        GameObject* piece = createUIObject(name + std::to_string(n++), icon);
        auto* rt = piece->GetComponent<RectTransform>();
        // A piece is tied to its fractions of the icon by anchors, and the zero sizeDelta below
        // makes it fill exactly that area.
        rt->setAnchors({b.x, b.y}, {b.x + b.w, b.y + b.h});
        rt->sizeDelta = {0, 0};
        // The radius is a share of the shorter side in real units. For the coin's rim at 32 x 32
        // that is 0.9 * 32 * 0.5 = 14.4, half its width, so a full circle. Pieces later in the
        // list are drawn over earlier ones, so their order matters.
        Image* image = addPanel(piece, b.colour, std::min(b.w * size.x, b.h * size.y) * b.round);
        image->raycastTarget = false;
    }
    return icon;
}

// The pictures of the HUD, each recognisable by its shape.
GameObject* mushroomIcon(GameObject* parent, Vector2 size, Vector4 cap) {
    // The cap starts at 0.42 while the stem reaches 0.55, so the cap hides the stem's top; the two
    // spots come last to lie on the cap.
    return drawIcon(parent, "Mushroom", size,
                    {{0.34f, 0.05f, 0.32f, 0.5f, colour::cream, 0.35f},
                     {0.05f, 0.42f, 0.9f, 0.5f, cap, 0.5f},
                     {0.22f, 0.62f, 0.16f, 0.16f, colour::cream},
                     {0.58f, 0.7f, 0.14f, 0.14f, colour::cream}});
}
GameObject* mushroomIcon(GameObject* parent, Vector2 size) { return mushroomIcon(parent, size, colour::berry); }
GameObject* heartIcon(GameObject* parent, Vector2 size) {
    const Vector4 red = rgb("#e8434f");
    // Two round lobes overlap slightly in the middle, and three ever narrower bars below close to
    // the point.
    return drawIcon(parent, "Heart", size,
                    {{0.05f, 0.45f, 0.48f, 0.48f, red}, {0.47f, 0.45f, 0.48f, 0.48f, red},
                     {0.1f, 0.38f, 0.8f, 0.25f, red, 0.2f}, {0.24f, 0.22f, 0.52f, 0.2f, red, 0.3f},
                     {0.38f, 0.06f, 0.24f, 0.2f, red, 0.4f}});
}
GameObject* flagIcon(GameObject* parent, Vector2 size) {
    return drawIcon(parent, "Flag", size,
                    {{0.18f, 0.05f, 0.12f, 0.9f, colour::cream, 0.4f},
                     {0.3f, 0.5f, 0.55f, 0.4f, colour::berry, 0.15f},
                     {0.1f, 0.02f, 0.3f, 0.1f, colour::woodDark, 0.4f}});
}
GameObject* coinIcon(GameObject* parent, Vector2 size) {
    // The gold disc leaves a rim of a tenth of the width all round, and the narrow bar stands in
    // its centre.
    return drawIcon(parent, "Coin", size,
                    {{0.05f, 0.05f, 0.9f, 0.9f, rgb("#c98a1a")}, {0.15f, 0.15f, 0.7f, 0.7f, colour::gold},
                     {0.42f, 0.28f, 0.16f, 0.44f, rgb("#e8a91e"), 0.4f}});
}
// An arrow pointing up: a shaft under a head built of closing steps.
GameObject* upArrowIcon(GameObject* parent, Vector2 size, Vector4 c) {
    // The head is five centred bars, each starting 0.1 above the last but 0.12 high or more, so
    // they overlap and no gaps show at any size.
    return drawIcon(parent, "Up", size,
                    {{0.36f, 0.04f, 0.28f, 0.44f, c, 0.2f}, {0.06f, 0.4f, 0.88f, 0.12f, c, 0.3f},
                     {0.14f, 0.5f, 0.72f, 0.12f, c, 0.2f}, {0.23f, 0.6f, 0.54f, 0.12f, c, 0.2f},
                     {0.32f, 0.7f, 0.36f, 0.12f, c, 0.2f}, {0.41f, 0.8f, 0.18f, 0.14f, c, 0.4f}});
}

// ---- buttons ----

ButtonLook lookOf(Vector4 face, Vector4 lip, float fontSize, float corner) {
    // Only these four values are set; whatever else ButtonLook has keeps its default.
    ButtonLook look;
    look.face = face;
    look.lip = lip;
    look.fontSize = fontSize;
    look.cornerRadius = corner;
    return look;
}

// A round button with a drawn picture and no caption: the lip, the face and
// the Button on the returned object; the picture goes on the face.
IconButton makeIconButton(GameObject* parent, const std::string& name, float size, Vector4 face, Vector4 lip,
                          std::function<void()> onClick) {
    IconButton b;
    // A radius of half the size turns the square plaque into a circle, and the last measure scales
    // with the button: 3.84 for a size of 48.
    b.face = makePlaque(parent, name, face, lip, size / 2, 0, size * 0.08f);
    b.button = b.face->parentObject();
    place(b.button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
    // The outer object catches the tap, while the face is the Button's target graphic. An empty
    // onClick adds no listener, leaving the button to be wired later.
    b.face->GetComponent<Image>()->raycastTarget = false;
    auto* button = b.button->AddComponent<Button>();
    button->targetGraphic = b.face->GetComponent<Image>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return b;
}

// A small round badge with a number, at a corner of a button.
Label* addBadge(GameObject* button, const std::string& labelName, Vector2 corner, float size, Vector4 fill) {
    GameObject* badge = createUIObject(labelName + "Badge", button);
    // The badge's centre is shifted by a fifth of its size, sideways towards the button's middle
    // and always upwards. A badge of 30 at the top right corner moves by (-6, 6).
    place(badge, corner, {0.5f, 0.5f}, {corner.x > 0.5f ? -size * 0.2f : size * 0.2f, size * 0.2f},
               {size, size});
    addPanel(badge, colour::cream, size / 2)->raycastTarget = false;
    GameObject* inner = createUIObject("Fill", badge);
    inner->GetComponent<RectTransform>()->fillParent(3);
    // The fill is inset by 3 and its radius is 3 less than the badge's, which leaves an even cream
    // ring.
    addPanel(inner, fill, size / 2 - 3)->raycastTarget = false;
    return addLabel(inner, labelName, "0", size * 0.55f, colour::cream);
}


// An icon and a number on a dark strip; gives the strip, the number's label in `label`.
GameObject* makeCounter(GameObject* parent, const std::string& name, const std::string& labelName,
                        GameObject* (*icon)(GameObject*, Vector2), Vector2 size, Handle<Label>& label) {
    GameObject* strip = createUIObject(name, parent);
    place(strip, {0, 1}, {0, 1}, {0, 0}, size);
    addPanel(strip, rgb("#1d2b1ec0"), size.y / 2);
    GameObject* iconBox = createUIObject("IconBox", strip);
    // The icon box is a square 8 lower than the strip. In a strip of 190 x 56 it spans 6 to 54,
    // and the text runs from 58 to 178, 12 short of the right end.
    place(iconBox, {0, 0.5f}, {0, 0.5f}, {6, 0}, {size.y - 8, size.y - 8});
    icon(iconBox, {size.y - 8, size.y - 8});
    GameObject* text = createUIObject("Text", strip);
    auto* rt = text->GetComponent<RectTransform>();
    rt->fillParent();
    rt->setOffsetMin({size.y + 2, 0});
    rt->setOffsetMax({-12, 0});
    label = addShadowedLabel(text, labelName, "0", size.y * 0.52f, colour::cream, {0, -2}, colour::shadow,
                                  TextAnchor::MiddleLeft);
    // A number never breaks over two lines; a long purse runs a little past the strip.
    for (Transform* t : text->transform()->children())
        if (auto* l = t->gameObject()->GetComponent<Label>()) l->horizontalOverflow = HorizontalOverflow::Overflow;
    return strip;
}


GameObject* makePopup(GameObject* safeArea, const std::string& name, Vector2 size) {
    GameObject* popup = createUIObject(name, safeArea);
    popup->GetComponent<RectTransform>()->fillParent();
    // The veil comes before the plaque, so the plaque and its content are drawn over it.
    makeModalVeil(popup);
    GameObject* face = makePlaque(popup, "Plaque", colour::paper, colour::wood, 30, 8, 10);
    // `size` is that of the outer plaque; the face inside it, where content goes, may be smaller.
    place(face->parentObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    popup->SetActive(false);
    return face;
}

Label* addLine(GameObject* parent, Line& line, const std::string& name, const std::string& text, float fontSize,
               Vector4 c, float width, float height) {
    GameObject* box = createUIObject(name + "Box", parent);
    // Adding the box moves the line on, so the order of calls is the order on screen. On a
    // downward line with a gap of 10, a height of 40 puts the next box 50 lower, even when the
    // text is empty.
    line.add(box, {width, height});
    return addLabel(box, name, text, fontSize, c);
}

} // namespace scenes::kit
