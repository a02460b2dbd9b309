#include "camera/Touch_drag_rotate_scale_control.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/TemplateSettings.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

using namespace qm;

namespace dragcontrol {

bool rayHitsNamed(Vector2 screenPoint, const std::string& name) {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    const auto hit = Physics::Raycast(cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}));
    return hit && hit->collider && hit->collider->gameObject()->name == name;
}

void turnModel(Transform& model, Vector2 delta, float degreesPerPixel) {
    if (std::abs(delta.x) >= std::abs(delta.y)) {
        if (std::abs(delta.x) > kTurnThreshold) model.Rotate(-axis::up, delta.x * degreesPerPixel, Space::World);
    } else if (std::abs(delta.y) > kTurnThreshold) {
        model.Rotate(axis::right, delta.y * degreesPerPixel, Space::Self);
    }
}

void turnElement(Transform& element, Vector2 delta, float degreesPerPixel) {
    const float along = std::abs(delta.x) >= std::abs(delta.y) ? delta.x : delta.y;
    if (std::abs(along) > kTurnThreshold) element.Rotate(axis::forward, along * degreesPerPixel, Space::Self);
}

void wheelScale(Transform& t, float minScale, float maxScale) {
    const float notches = Input::mouseScrollDelta().y;
    if (notches < 0 && t.localScale().x > minScale) t.setLocalScale(t.localScale() * 0.98f);
    else if (notches > 0 && t.localScale().x < maxScale) t.setLocalScale(t.localScale() * 1.02f);
}

void moveElement(ui::RectTransform& element, Vector2 screenDelta) {
    // The anchored position is in the parent's units: take out the element's
    // own scale from its pixels per unit.
    const Vector3 own = element.transform()->localScale();
    Vector2 perUnit = element.pixelScale();
    if (own.x != 0) perUnit.x /= own.x;
    if (own.y != 0) perUnit.y /= own.y;
    if (perUnit.x == 0 || perUnit.y == 0) return;
    element.anchoredPosition += screenDelta / perUnit;
}

void DepthGrab::start(const Transform& model, Vector2 screenPoint) {
    const Camera* cam = Camera::main();
    if (!cam) return;
    depth = cam->WorldToScreenPoint(model.position()).z;
    offset = model.position() - cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth});
}

void DepthGrab::follow(Transform& model, Vector2 screenPoint) const {
    if (const Camera* cam = Camera::main())
        model.setPosition(cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth}) + offset);
}

void pinchScale(Transform& t, float& lastDistance, float speed, float minScale, float maxScale) {
    const float distance = glm::distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
    if (lastDistance >= 0) {
        const Vector3 scaled = t.localScale() + Vector3((distance - lastDistance) * speed);
        if (scaled.x > minScale && scaled.x < maxScale) t.setLocalScale(scaled);
    }
    lastDistance = distance;
}

} // namespace dragcontrol

void Touch_drag_rotate_scale_control::configure(Touch_drag_rotate_scale_control& c, const TemplateSettings& s) {
    s.read("is_dragable", c.is_dragable);
    s.read("long_touch_drag_time", c.long_touch_drag_time);
    s.read("is_rotation", c.is_rotation);
    s.read("rotation_speed", c.rotation_speed);
    s.read("is_scale", c.is_scale);
    s.read("scale_speed", c.scale_speed);
    s.read("min_scale", c.min_scale);
    s.read("max_scale", c.max_scale);
}

void Touch_drag_rotate_scale_control::Start() {
    const Transform* t = transform();
    startPosition_ = t->position();
    startRotation_ = t->rotation();
    startScale_ = t->localScale();
    recorded_ = true;
}

void Touch_drag_rotate_scale_control::reset_transform() {
    if (!recorded_) return;
    if (dragging_) dragging_ = false;
    Transform* t = transform();
    t->setPosition(startPosition_);
    t->setRotation(startRotation_);
    t->setLocalScale(startScale_);
}

void Touch_drag_rotate_scale_control::drop() {
    dragging_ = false;
    // 1.112 is 1 / 0.9 as the designers round it.
    transform()->setLocalScale(transform()->localScale() * 1.112f);
}

void Touch_drag_rotate_scale_control::OnDisable() {
    if (dragging_) drop();
    touch_.reset();
    lastDistance_ = -1;
}

void Touch_drag_rotate_scale_control::Update() {
    Transform* t = transform();
    const int count = Input::touchCount();

    if (dragging_) {
        const Touch* f = Input::findTouch(touch_.finger);
        if (!f || f->phase == TouchPhase::Ended || f->phase == TouchPhase::Canceled) {
            drop();
            touch_.onTarget = false;
        } else {
            grab_.follow(*t, f->position);
        }
        return;
    }

    if (count == 1) {
        lastDistance_ = -1;
        const Touch& touch = Input::GetTouch(0);
        if (touch_.update(touch, is_dragable, long_touch_drag_time, [this](Vector2 at) { return dragcontrol::rayHitsNamed(at, gameObject()->name); })) {
            dragging_ = true;
            t->setLocalScale(t->localScale() * dragcontrol::kPickScale);
            grab_.start(*t, touch.position);
            return;
        }
        if (is_rotation && touch.phase == TouchPhase::Moved)
            dragcontrol::turnModel(*t, touch.deltaPosition, rotation_speed);
        return;
    }

    touch_.reset();
    if (count == 2 && is_scale) {
        dragcontrol::pinchScale(*t, lastDistance_, scale_speed, min_scale, max_scale);
        return;
    }
    lastDistance_ = -1;
}
