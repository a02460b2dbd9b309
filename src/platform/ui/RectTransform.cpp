/*
 * Turns anchors, pivot, position and size delta into concrete rectangles. Nothing is cached: rect,
 * screenRect, pixelScale and screenToLocal each call resolve, which climbs to the root and works
 * back down through placeIn and childFrame, so a changed field shows up in the next query. The
 * setters write those same fields, and setSize also reads the parent's current rect, so its result
 * holds for the parent size at the time of the call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace qm::ui {

void RectTransform::fillParent(float inset) {
    setAnchors({0, 0}, {1, 1});
    // With inset 10 and a centred pivot this ends at sizeDelta -20 and anchoredPosition 0: the
    // element is the anchor box less 10 on each side.
    setOffsetMin({inset, inset});
    setOffsetMax({-inset, -inset});
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1, 1) - pivot); }

// Moves the min corner and leaves the max corner where it was. With pivot 0.5, size 100 and
// position 0, changing the min offset from -50 to -30 gives size 80 and position 10, so the max
// offset is still 50.
void RectTransform::setOffsetMin(Vector2 offset) {
    const Vector2 change = offset - offsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (Vector2(1, 1) - pivot);
}

void RectTransform::setOffsetMax(Vector2 offset) {
    const Vector2 change = offset - offsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

void RectTransform::setSize(Vector2 size) {
    const RectTransform* parent = parentRect();
    const Vector2 parentSize = parent ? parent->rect().size() : Vector2(0, 0);
    // Stretched anchors already supply part of the size: asking for 200 across a 300 wide parent
    // with anchors 0 and 1 stores -100.
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

RectTransform::Placement RectTransform::placeIn(const Rect& parent) const {
    const Vector2 lo = parent.min() + anchorMin * parent.size();
    const Vector2 hi = parent.min() + anchorMax * parent.size();
    const Vector2 size = hi - lo + sizeDelta;
    Placement p;
    p.pivotInParent = lo + (hi - lo) * pivot + anchoredPosition;
    p.rect = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return p;
}

RectFrame RectTransform::childFrame(const RectFrame& parentFrame, const Placement& placement) const {
    const glm::vec3 s = transform()->localScale();
    return RectFrame{parentFrame.apply(placement.pivotInParent), parentFrame.scale * Vector2(s.x, s.y)};
}

void RectTransform::resolve(RectFrame& frame, Rect& ownRect) const {
    RectTransform* parent = parentRect();
    if (!parent) {
        // A root canvas fills the screen; any other root element sits in a
        // zero-sized parent at the screen's corner, in pixels.
        if (const Canvas* c = gameObject()->GetComponent<Canvas>()) {
            const Vector2 size = c->size();
            const float s = c->scaleFactor();
            ownRect = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
            // For a root canvas the anchors, sizeDelta and localScale are left out; the canvas
            // alone decides size and scale.
            frame = RectFrame{pivot * size * s, {s, s}};
            return;
        }
        const Placement p = placeIn(Rect{});
        frame = childFrame(RectFrame{}, p);
        ownRect = p.rect;
        return;
    }
    RectFrame parentFrame;
    Rect parentOwn;
    parent->resolve(parentFrame, parentOwn);
    const Placement p = placeIn(parentOwn);
    frame = childFrame(parentFrame, p);
    ownRect = p.rect;
}

Rect RectTransform::rect() const {
    RectFrame f;
    Rect r;
    resolve(f, r);
    return r;
}

Rect RectTransform::rectInParent() const {
    const RectTransform* parent = parentRect();
    if (!parent) return canvasRect();
    const Rect parentOwn = parent->rect();
    const Placement p = placeIn(parentOwn);
    const glm::vec3 s = transform()->localScale();
    const Rect scaled = RectFrame{p.pivotInParent, {s.x, s.y}}.apply(p.rect);
    // placeIn measures from the parent's pivot, so the parent's own min corner is subtracted to
    // count from its bottom-left.
    return Rect{scaled.x - parentOwn.x, scaled.y - parentOwn.y, scaled.width, scaled.height};
}

Rect RectTransform::screenRect() const {
    RectFrame f;
    Rect r;
    resolve(f, r);
    return f.apply(r);
}

Rect RectTransform::canvasRect() const {
    const Canvas* c = canvas();
    const float s = c ? c->scaleFactor() : 1.0f;
    return screenRect().scaled(1.0f / s);
}

Vector2 RectTransform::pixelScale() const {
    RectFrame f;
    Rect r;
    resolve(f, r);
    return f.scale;
}

Vector2 RectTransform::screenToLocal(Vector2 screenPoint) const {
    RectFrame f;
    Rect r;
    resolve(f, r);
    return f.unapply(screenPoint);
}

RectTransform* RectTransform::parentRect() const {
    // Objects without a RectTransform are skipped, so their localScale does not reach the elements
    // below them.
    for (GameObject* o = gameObject()->parentObject(); o; o = o->parentObject())
        if (auto* rt = o->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

// Looks for a Canvas on the topmost element only; one nested lower down is not returned.
Canvas* RectTransform::canvas() const {
    const RectTransform* top = this;
    while (const RectTransform* up = top->parentRect()) top = up;
    return top->gameObject()->GetComponent<Canvas>();
}

GameObject* createUIObject(std::string name, GameObject* parent) {
    GameObject* o = GameObject::Create(std::move(name), parent ? parent->transform() : nullptr);
    o->AddComponent<RectTransform>();
    return o;
}

} // namespace qm::ui
