/*
 * Combines the element's own switch, the canvas groups around it and the pointer state into one
 * tint. Pointer events and disabling apply it at once; LateUpdate repeats it, so a group changed
 * higher up shows without any notification.
 */
#include "platform/ui/Selectable.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace qm::ui {

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the element's own object; disabled or inactive groups block nothing.
    for (const GameObject* o = gameObject(); o; o = o->parentObject())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled() && !g->interactable) return false;
    return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press that begins while blocked stays unpressed even if interaction returns mid-hold.
    pressed_ = IsInteractable();
    applyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    applyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    applyTint();
}

void Selectable::applyTint() {
    Graphic* g = target();
    if (!g) return;
    if (!IsInteractable())
        g->tint = colors.disabledColor;
    else if (pressed_)
        g->tint = colors.pressedColor;
    else
        g->tint = colors.normalColor;
}

} // namespace qm::ui
