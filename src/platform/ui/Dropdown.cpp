/*
 * Builds the open list from ordinary interface objects and keeps the chosen index and the caption
 * in step with it. Show puts a root under the canvas with the blocker first and the options panel
 * second, so the panel, as the later sibling, is drawn over the blocker and hit before it. A tap
 * on an option goes through setValue and then Hide, while a press on the blocker goes to Hide
 * alone. The list_ handle alone says whether the list is open.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace qm::ui {
namespace {

// Covers the canvas under an open list: a touch outside the list closes it
// (and goes no further, as on every phone).
class DropdownBlocker : public Component, public IPointerDownHandler {
public:
    Handle<Dropdown> owner;
    void OnPointerDown(PointerEventData&) override {
        if (Dropdown* d = owner.get()) d->Hide();
    }
};

} // namespace

void Dropdown::set(int index, bool notify) {
    // With no options last is 0, so the index settles at 0 and the caption goes blank. With three
    // options, an index of 7 is stored as 2.
    const int last = std::max(0, static_cast<int>(options.size()) - 1);
    index = std::clamp(index, 0, last);
    const bool changed = index != value_;
    // Stored and shown before the listeners run, so a listener that reads value() gets the new
    // choice.
    value_ = index;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    Label* caption = captionText.get();
    if (!caption) return;
    const bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
    caption->text = valid ? options[static_cast<size_t>(value_)] : std::string();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (isExpanded())
        Hide();
    else
        Show();
}

void Dropdown::LateUpdate() {
    Selectable::LateUpdate();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the canvas, not under this object, so it would stay open without this.
    Hide();
}

void Dropdown::Show() {
    if (isExpanded() || options.empty()) return;
    auto* self = GetComponent<RectTransform>();
    Canvas* canvas = self ? self->canvas() : nullptr;
    if (!canvas) return;
    const Rect at = self->canvasRect();
    const float h = itemHeight > 0 ? itemHeight : at.height;
    const float listHeight = h * static_cast<float>(options.size());
    const Label* caption = captionText.get();

    GameObject* root = createUIObject(name() + " List", canvas->gameObject());
    root->GetComponent<RectTransform>()->fillParent();
    list_ = root;

    GameObject* blocker = createUIObject("Blocker", root);
    blocker->GetComponent<RectTransform>()->fillParent();
    blocker->AddComponent<Image>()->color = {0, 0, 0, 0};
    blocker->AddComponent<DropdownBlocker>()->owner = this;

    GameObject* panel = createUIObject("Options", root);
    auto* panelRect = panel->GetComponent<RectTransform>();
    panelRect->setAnchors({0, 0}, {0, 0});
    panelRect->sizeDelta = {at.width, listHeight};
    // Below wins if the list fits there, or if there is at least as much room below as above. With
    // at.y 100, at.height 40, a canvas 600 high and a list of 200, 100 - 200 is negative and 100
    // is less than 460, so it opens above.
    const bool below = at.y - listHeight >= 0 || at.y >= canvas->size().y - at.yMax();
    panelRect->pivot = below ? Vector2(0, 1) : Vector2(0, 0);
    panelRect->anchoredPosition = below ? Vector2(at.x, at.y) : Vector2(at.x, at.yMax());
    panel->AddComponent<Image>()->color = listColor;

    const Handle<Dropdown> owner(this);
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = createUIObject("Item " + std::to_string(i) + ": " + options[i], panel);
        auto* r = item->GetComponent<RectTransform>();
        r->setAnchors({0, 1}, {1, 1});
        r->pivot = {0.5f, 1};
        r->sizeDelta = {0, h};
        // Items hang from the panel's top edge, one height apart: with h at 40, item 2 sits at
        // -80.
        r->anchoredPosition = {0, -h * static_cast<float>(i)};
        Vector4 look = selectedItemColor;
        if (static_cast<int>(i) != value_) look.a = 0;  // still a touch target
        item->AddComponent<Image>()->color = look;
        const int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick.AddListener([owner, index] {
            if (Dropdown* d = owner.get()) {
                d->setValue(index);
                d->Hide();
            }
        });
        GameObject* text = createUIObject("Text", item);
        auto* tr = text->GetComponent<RectTransform>();
        tr->fillParent();
        tr->setOffsetMin({itemPadding, 0});
        auto* label = text->AddComponent<Label>();
        label->text = options[i];
        label->alignment = TextAnchor::MiddleLeft;
        label->horizontalOverflow = HorizontalOverflow::Overflow;
        if (caption) {
            label->font = caption->font;
            label->fontSize = caption->fontSize;
            label->color = caption->color;
        }
    }
}

void Dropdown::Hide() {
    GameObject* root = list_.get();
    // Cleared first, so isExpanded() is false at once and a repeated Hide finds no root and
    // returns.
    list_.reset();
    if (!root) return;
    // Gone from sight and touch at once; the object itself goes at the end
    // of the frame, as the item being tapped may still be running.
    root->SetActive(false);
    Destroy(root);
}

} // namespace qm::ui
