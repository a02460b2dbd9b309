#pragma once
// What buttons, toggles and dropdowns share: an interactable switch and a
// tint on a target graphic that shows normal, pressed and disabled.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

namespace qm::ui {

class Graphic;

struct ColorBlock {
    Vector4 normalColor{1, 1, 1, 1};
    Vector4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    Vector4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // The graphic that shows the state; when unset, the first graphic on this object.
    Handle<Graphic> targetGraphic;
    ColorBlock colors;

    Graphic* target() const;
    // Its own switch and every CanvasGroup above it allow interaction.
    bool IsInteractable() const;
    // Held down right now by a pointer that went down on it.
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;
    void LateUpdate() override { applyTint(); }

protected:
    void applyTint();

private:
    bool pressed_ = false;
};

} // namespace qm::ui
