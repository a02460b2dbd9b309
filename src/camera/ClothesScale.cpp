/*
 * Lets one finger drag a UI element and two fingers pinch its scale within limits. Each frame
 * handles the pinch first, then the press or drag. stored_ holds the scale that release puts back
 * after the slight shrink shown while pressed.
 */
#include "camera/ClothesScale.h"

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/TemplateSettings.h"
#include "platform/ui/RectTransform.h"

using namespace qm;

void ClothesScale::configure(ClothesScale& c, const TemplateSettings& s) {
    s.read("minScale", c.minScale);
    s.read("maxScale", c.maxScale);
    s.read("scaleDivisor", c.scaleDivisor);
}

void ClothesScale::Awake() { stored_ = transform()->localScale(); }

Vector2 ClothesScale::toReference(Vector2 p) {
    // Scales each axis separately, so the screen's centre maps to half the reference size; an
    // unknown screen size leaves the point unchanged.
    const float w = static_cast<float>(Application::screenWidth()), h = static_cast<float>(Application::screenHeight());
    if (w <= 0 || h <= 0) return p;
    return {p.x * kReferenceWidth / w, p.y * kReferenceHeight / h};
}

void ClothesScale::release() {
    pressed_ = false;
    transform()->setLocalScale(stored_);
}

void ClothesScale::OnDisable() {
    if (pressed_) release();
    // -1 means no earlier distance, so the next pinch starts without a jump.
    lastDistance_ = -1;
}

void ClothesScale::Update() {
    auto* rect = GetComponent<ui::RectTransform>();
    if (!rect) return;
    const int count = Input::touchCount();

    if (count == 2) {
        const float distance = glm::distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
        if (lastDistance_ >= 0 && scaleDivisor != 0) {
            // With a scaleDivisor of 100, fingers moving 20 pixels apart add 0.2 to both axes.
            const float grow = (distance - lastDistance_) / scaleDivisor;
            const Vector3 now = transform()->localScale();
            const float x = now.x + grow, y = now.y + grow;
            // A step that would reach a limit on either axis is dropped whole, not clamped.
            if (x > minScale && x < maxScale && y > minScale && y < maxScale) {
                transform()->setLocalScale({x, y, now.z});
                stored_ = transform()->localScale();
            }
        }
        lastDistance_ = distance;
    } else {
        lastDistance_ = -1;
    }

    if (!pressed_) {
        if (count == 1) {
            const Touch& touch = Input::GetTouch(0);
            if (touch.phase == TouchPhase::Began && rect->containsScreenPoint(touch.position)) {
                pressed_ = true;
                finger_ = touch.fingerId;
                stored_ = transform()->localScale();
                transform()->setLocalScale(stored_ * 0.98f);
                // Keeps the gap between element and finger, so the element does not jump to the
                // touch point.
                offset_ = rect->anchoredPosition - toReference(touch.position);
            }
        }
        return;
    }
    const Touch* f = Input::findTouch(finger_);
    // A finger that has vanished from the touch list also ends the press.
    if (!f || f->phase == TouchPhase::Ended || f->phase == TouchPhase::Canceled) {
        release();
        return;
    }
    if (count == 1 && f->phase == TouchPhase::Moved) rect->anchoredPosition = toReference(f->position) + offset_;
}
