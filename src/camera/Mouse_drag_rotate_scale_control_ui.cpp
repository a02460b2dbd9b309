/*
 * Runs the mouse handling of an interface element from one Update. A press sets held_ and, if it
 * lands on the element, picked_ as well; later frames move a picked element or turn one pressed
 * beside, by the mouse's step since last_.
 */
#include "camera/Mouse_drag_rotate_scale_control_ui.h"

#include "camera/Touch_drag_rotate_scale_control.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/TemplateSettings.h"
#include "platform/ui/RectTransform.h"

using namespace qm;

void Mouse_drag_rotate_scale_control_ui::configure(Mouse_drag_rotate_scale_control_ui& c, const TemplateSettings& s) {
    s.read("is_dragable", c.is_dragable);
    s.read("is_rotation", c.is_rotation);
    s.read("rotation_speed", c.rotation_speed);
    s.read("is_scale", c.is_scale);
    s.read("min_scale", c.min_scale);
    s.read("max_scale", c.max_scale);
}

// Undoes the shrink of the pick-up: a scale of 0.9 times 10/9 is 1 again. Call it once per
// pick-up, or the element grows.
void Mouse_drag_rotate_scale_control_ui::drop() {
    picked_ = false;
    transform()->setLocalScale(transform()->localScale() * (10.0f / 9.0f));
}

void Mouse_drag_rotate_scale_control_ui::OnDisable() {
    if (picked_) drop();
    held_ = false;
}

void Mouse_drag_rotate_scale_control_ui::Update() {
    Transform* t = transform();
    auto* rect = GetComponent<ui::RectTransform>();
    const Vector2 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        held_ = true;
        last_ = mouse;
        if (is_dragable && rect && rect->containsScreenPoint(mouse)) {
            picked_ = true;
            t->setLocalScale(t->localScale() * dragcontrol::kPickScale);
        }
    } else if (held_ && Input::GetMouseButton(0)) {
        if (picked_ && rect) dragcontrol::moveElement(*rect, mouse - last_);
        else if (!picked_ && is_rotation) dragcontrol::turnElement(*t, mouse - last_, rotation_speed);
        last_ = mouse;
    }
    // Not part of the chain above, so a press and release seen in one frame still ends the hold.
    if (held_ && !Input::GetMouseButton(0)) {
        held_ = false;
        if (picked_) drop();
    }
    if (is_scale) dragcontrol::wheelScale(*t, min_scale, max_scale);
}
