#include "camera/Mouse_drag_rotate_scale_control.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/TemplateSettings.h"

using namespace qm;

namespace {
std::string& cursorPicture() {
    static std::string c;
    return c;
}
} // namespace

const std::string& Mouse_drag_rotate_scale_control::cursor() { return cursorPicture(); }

void Mouse_drag_rotate_scale_control::configure(Mouse_drag_rotate_scale_control& c, const TemplateSettings& s) {
    s.read("is_dragable", c.is_dragable);
    s.read("is_rotation", c.is_rotation);
    s.read("rotation_speed", c.rotation_speed);
    s.read("is_scale", c.is_scale);
    s.read("min_scale", c.min_scale);
    s.read("max_scale", c.max_scale);
    s.read("mouse_drag_texture", c.mouse_drag_texture);
}

void Mouse_drag_rotate_scale_control::Start() {
    const Transform* t = transform();
    startPosition_ = t->position();
    startRotation_ = t->rotation();
    startScale_ = t->localScale();
    recorded_ = true;
}

void Mouse_drag_rotate_scale_control::reset_transform() {
    if (!recorded_) return;
    if (picked_) {
        picked_ = false;
        cursorPicture().clear();
    }
    Transform* t = transform();
    t->setPosition(startPosition_);
    t->setRotation(startRotation_);
    t->setLocalScale(startScale_);
}

void Mouse_drag_rotate_scale_control::drop() {
    picked_ = false;
    transform()->setLocalScale(transform()->localScale() * (10.0f / 9.0f));
    cursorPicture().clear();
}

void Mouse_drag_rotate_scale_control::OnDisable() {
    if (picked_) drop();
    held_ = false;
}

void Mouse_drag_rotate_scale_control::Update() {
    Transform* t = transform();
    const Vector2 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        held_ = true;
        last_ = mouse;
        if (is_dragable && dragcontrol::rayHitsNamed(mouse, gameObject()->name)) {
            picked_ = true;
            t->setLocalScale(t->localScale() * dragcontrol::kPickScale);
            cursorPicture() = mouse_drag_texture;
            grab_.start(*t, mouse);
        }
    } else if (held_ && Input::GetMouseButton(0)) {
        if (picked_) grab_.follow(*t, mouse);
        else if (is_rotation) dragcontrol::turnModel(*t, mouse - last_, rotation_speed);
        last_ = mouse;
    }
    if (held_ && !Input::GetMouseButton(0)) {
        held_ = false;
        if (picked_) drop();
    }
    if (is_scale) dragcontrol::wheelScale(*t, min_scale, max_scale);
}
