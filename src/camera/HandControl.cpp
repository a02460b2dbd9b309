/*
 * Turns each frame's touches or mouse state into changes of one transform's position, rotation and
 * scale. The two Update() templates decide which gesture is running; hit test, carrying and
 * turning go through the grip to the free functions at the top, while scaling calls those
 * directly. Picking up shrinks the local scale and drop() grows it back, so each way out of a
 * drag, disabling included, has to pass through drop(). The template bodies live here, so other
 * files link to the four instantiations at the end.
 */
#include "camera/HandControl.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/TemplateSettings.h"
#include "platform/Time.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

using namespace qm;

namespace dragcontrol {

// Compares names, not objects, so a hit on another object of the same name counts too. Without a
// main camera nothing is hit.
bool rayHitsNamed(Vector2 screenPoint, const std::string& name) {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    const auto hit = Physics::Raycast(cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}));
    return hit && hit->collider && hit->collider->gameObject()->name == name;
}

// Only the larger axis turns the model, and a tie goes to the horizontal. At 0.4 degrees per
// pixel, (8, 3) gives 3.2 degrees about the world's vertical and the 3 is dropped; (3, -8) gives
// -3.2 about the model's own x axis.
void turnModel(Transform& model, Vector2 delta, float degreesPerPixel) {
    if (std::abs(delta.x) >= std::abs(delta.y)) {
        if (std::abs(delta.x) > kTurnThreshold) model.Rotate(-axis::up, delta.x * degreesPerPixel, Space::World);
    } else if (std::abs(delta.y) > kTurnThreshold) {
        model.Rotate(axis::right, delta.y * degreesPerPixel, Space::Self);
    }
}

// The larger axis is used with its sign: (4, -9) at 0.4 degrees per pixel turns by -3.6.
void turnElement(Transform& element, Vector2 delta, float degreesPerPixel) {
    const float along = std::abs(delta.x) >= std::abs(delta.y) ? delta.x : delta.y;
    if (std::abs(along) > kTurnThreshold) element.Rotate(axis::forward, along * degreesPerPixel, Space::Self);
}

void wheelScale(Transform& t, float minScale, float maxScale) {
    const float notches = Input::mouseScrollDelta().y;
    // The limit is tested before the step, so the last step can end just past it: 0.505 with a
    // minimum of 0.5 becomes 0.4949. Only the sign of the scroll counts, so a frame makes one step
    // at most.
    if (notches < 0 && t.localScale().x > minScale) t.setLocalScale(t.localScale() * 0.98f);
    else if (notches > 0 && t.localScale().x < maxScale) t.setLocalScale(t.localScale() * 1.02f);
}

void moveElement(ui::RectTransform& element, Vector2 screenDelta) {
    // The anchored position is in the parent's units: take out the element's
    // own scale from its pixels per unit.
    const Vector3 own = element.transform()->localScale();
    Vector2 perUnit = element.pixelScale();
    // With 3 pixels per unit and an own scale of 1.5, one parent unit is 2 pixels, so a 10 pixel
    // movement shifts the anchor by 5.
    if (own.x != 0) perUnit.x /= own.x;
    if (own.y != 0) perUnit.y /= own.y;
    if (perUnit.x == 0 || perUnit.y == 0) return;
    element.anchoredPosition += screenDelta / perUnit;
}

void pinchScale(Transform& t, float& lastDistance, float speed, float minScale, float maxScale) {
    const float distance = glm::distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
    // The first frame of a pinch only records the distance. After that, 300 to 320 pixels at a
    // speed of 0.005 adds 0.1 to each axis.
    if (lastDistance >= 0) {
        const Vector3 scaled = t.localScale() + Vector3((distance - lastDistance) * speed);
        // A step that would reach a limit is dropped whole, not cut to fit. The distance is
        // recorded below either way, so that spread is not made up later.
        if (scaled.x > minScale && scaled.x < maxScale) t.setLocalScale(scaled);
    }
    lastDistance = distance;
}

void DepthGrab::start(const Transform& model, Vector2 screenPoint) {
    const Camera* cam = Camera::main();
    if (!cam) return;
    depth = cam->WorldToScreenPoint(model.position()).z;
    // Measured at the same depth follow() uses, so the model doesn't jump to the pointer when it
    // is picked up.
    offset = model.position() - cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth});
}

void DepthGrab::follow(Transform& model, Vector2 screenPoint) const {
    if (const Camera* cam = Camera::main())
        model.setPosition(cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth}) + offset);
}

bool ModelGrip::over(const Component& control, Vector2 at) const {
    return rayHitsNamed(at, control.gameObject()->name);
}

void ModelGrip::pickUp(Component& control, Vector2 at) { grab.start(*control.transform(), at); }

void ModelGrip::follow(Component& control, Vector2 at, Vector2) const { grab.follow(*control.transform(), at); }

bool ElementGrip::over(const Component& control, Vector2 at) const {
    const auto* rect = control.GetComponent<ui::RectTransform>();
    return rect && rect->containsScreenPoint(at);
}

// Adds up frame movements instead of working from a start point, which is why this grip's pickUp()
// has nothing to store.
void ElementGrip::follow(Component& control, Vector2, Vector2 moved) const {
    if (auto* rect = control.GetComponent<ui::RectTransform>()) moveElement(*rect, moved);
}

void StartPose::record(const Transform& t) {
    position = t.position();
    rotation = t.rotation();
    scale = t.localScale();
    recorded = true;
}

void StartPose::restore(Transform& t) const {
    // Without a recorded pose the defaults would send the thing to the origin.
    if (!recorded) return;
    t.setPosition(position);
    t.setRotation(rotation);
    t.setLocalScale(scale);
}

// --- fingers -----------------------------------------------------------------

namespace {
// The settings fingers and the mouse both have.
template <class Control>
void readShared(Control& c, const TemplateSettings& s) {
    s.read("is_dragable", c.is_dragable);
    s.read("is_rotation", c.is_rotation);
    s.read("rotation_speed", c.rotation_speed);
    s.read("is_scale", c.is_scale);
    s.read("min_scale", c.min_scale);
    s.read("max_scale", c.max_scale);
}
} // namespace

template <class Grip>
void TouchHandling<Grip>::configure(TouchHandling& c, const TemplateSettings& s) {
    readShared(c, s);
    s.read("long_touch_drag_time", c.long_touch_drag_time);
    s.read("scale_speed", c.scale_speed);
}

// Call only while a drag is on: it multiplies the current scale, so a second call would enlarge
// the thing.
template <class Grip>
void TouchHandling<Grip>::drop() {
    dragging_ = false;
    // 1.112 is 1 / 0.9 as the designers round it for fingers.
    transform()->setLocalScale(transform()->localScale() * 1.112f);
}

template <class Grip>
void TouchHandling<Grip>::OnDisable() {
    if (dragging_) drop();
    touch_.reset();
    lastDistance_ = -1;
}

template <class Grip>
void TouchHandling<Grip>::Update() {
    Transform* t = transform();
    const int count = Input::touchCount();

    if (dragging_) {
        // Found by finger id, so other fingers coming and going don't disturb the drag. A finger
        // that is gone counts as released.
        const Touch* f = Input::findTouch(touch_.finger);
        if (!f || f->phase == TouchPhase::Ended || f->phase == TouchPhase::Canceled) {
            drop();
            touch_.onTarget = false;
        } else {
            grip_.follow(*this, f->position, f->deltaPosition);
        }
        return;
    }

    if (count == 1) {
        lastDistance_ = -1;
        const Touch& touch = Input::GetTouch(0);
        if (touch_.update(touch, is_dragable, long_touch_drag_time, [this](Vector2 at) { return grip_.over(*this, at); })) {
            dragging_ = true;
            t->setLocalScale(t->localScale() * kPickScale);
            grip_.pickUp(*this, touch.position);
            return;
        }
        // The hold keeps counting while the finger moves on the thing, so it can turn first and
        // still be picked up.
        if (is_rotation && touch.phase == TouchPhase::Moved) Grip::turn(*t, touch.deltaPosition, rotation_speed);
        return;
    }

    // Any count but one breaks the hold, and only a newly begun touch can start another.
    touch_.reset();
    if (count == 2 && is_scale) {
        pinchScale(*t, lastDistance_, scale_speed, min_scale, max_scale);
        return;
    }
    lastDistance_ = -1;
}

// --- the mouse ---------------------------------------------------------------

template <class Grip>
void MouseHandling<Grip>::configure(MouseHandling& c, const TemplateSettings& s) {
    readShared(c, s);
}

template <class Grip>
void MouseHandling<Grip>::drop() {
    picked_ = false;
    transform()->setLocalScale(transform()->localScale() * (10.0f / 9.0f));
    // Told last, so an override already sees isDragging() as false and the scale restored.
    pickedUp(false);
}

template <class Grip>
void MouseHandling<Grip>::OnDisable() {
    if (picked_) drop();
    held_ = false;
}

template <class Grip>
void MouseHandling<Grip>::Update() {
    Transform* t = transform();
    const Vector2 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        held_ = true;
        last_ = mouse;
        // Decided once, at the press: a press beside the thing goes on turning it even if the
        // mouse later crosses it.
        if (is_dragable && grip_.over(*this, mouse)) {
            picked_ = true;
            t->setLocalScale(t->localScale() * kPickScale);
            grip_.pickUp(*this, mouse);
            pickedUp(true);
        }
    } else if (held_ && Input::GetMouseButton(0)) {
        if (picked_) grip_.follow(*this, mouse, mouse - last_);
        else if (is_rotation) Grip::turn(*t, mouse - last_, rotation_speed);
        last_ = mouse;
    }
    // Not an else branch, so a press whose button already reads as up is released in the same
    // frame.
    if (held_ && !Input::GetMouseButton(0)) {
        held_ = false;
        if (picked_) drop();
    }
    if (is_scale) wheelScale(*t, min_scale, max_scale);
}

// These match the extern template lines in the header; a new grip needs both.
template class TouchHandling<ModelGrip>;
template class TouchHandling<ElementGrip>;
template class MouseHandling<ModelGrip>;
template class MouseHandling<ElementGrip>;

} // namespace dragcontrol
