/*
 * Handles touches on an interface element as one of three exclusive cases per frame: a running
 * drag, a single finger, or a pinch. A drag takes precedence and ends only with its own finger or
 * when the component is disabled. lastDistance_ is -1 while no pinch runs, so a new pinch doesn't
 * start from the distance of an old one.
 */
#include "camera/Touch_drag_rotate_scale_control_ui.h"

#include "camera/Touch_drag_rotate_scale_control.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/TemplateSettings.h"
#include "platform/ui/RectTransform.h"

using namespace qm;

void Touch_drag_rotate_scale_control_ui::configure(Touch_drag_rotate_scale_control_ui& c, const TemplateSettings& s) {
    s.read("is_dragable", c.is_dragable);
    s.read("long_touch_drag_time", c.long_touch_drag_time);
    s.read("is_rotation", c.is_rotation);
    s.read("rotation_speed", c.rotation_speed);
    s.read("is_scale", c.is_scale);
    s.read("scale_speed", c.scale_speed);
    s.read("min_scale", c.min_scale);
    s.read("max_scale", c.max_scale);
}

// On this element itself, so two handled elements on one screen don't both
// pick up under one finger.
bool Touch_drag_rotate_scale_control_ui::over(Vector2 screenPoint) const {
    // Without a rectangle the answer is false, so the element can't be picked up.
    const auto* rect = GetComponent<ui::RectTransform>();
    return rect && rect->containsScreenPoint(screenPoint);
}

void Touch_drag_rotate_scale_control_ui::drop() {
    dragging_ = false;
    transform()->setLocalScale(transform()->localScale() * 1.112f);
}

// A disabled element gets no Update to end its drag, so the scale is given back here and the touch
// state cleared.
void Touch_drag_rotate_scale_control_ui::OnDisable() {
    if (dragging_) drop();
    touch_.reset();
    lastDistance_ = -1;
}

void Touch_drag_rotate_scale_control_ui::Update() {
    Transform* t = transform();
    const int count = Input::touchCount();

    if (dragging_) {
        // Follows the finger that began the drag by its id, so other fingers coming and going
        // don't make the element jump; a finger no longer listed counts as lifted.
        const Touch* f = Input::findTouch(touch_.finger);
        if (!f || f->phase == TouchPhase::Ended || f->phase == TouchPhase::Canceled) {
            drop();
            touch_.onTarget = false;
        } else if (auto* rect = GetComponent<ui::RectTransform>()) {
            dragcontrol::moveElement(*rect, f->deltaPosition);
        }
        return;
    }

    if (count == 1) {
        lastDistance_ = -1;
        const Touch& touch = Input::GetTouch(0);
        // On the frame that picks the element up the branch returns, so the same movement doesn't
        // also turn it.
        if (touch_.update(touch, is_dragable, long_touch_drag_time, [this](Vector2 at) { return over(at); })) {
            dragging_ = true;
            t->setLocalScale(t->localScale() * dragcontrol::kPickScale);
            return;
        }
        if (is_rotation && touch.phase == TouchPhase::Moved)
            dragcontrol::turnElement(*t, touch.deltaPosition, rotation_speed);
        return;
    }

    // No finger or more than one breaks off a long touch, which has to start over.
    touch_.reset();
    if (count == 2 && is_scale) {
        dragcontrol::pinchScale(*t, lastDistance_, scale_speed, min_scale, max_scale);
        return;
    }
    lastDistance_ = -1;
}
