/*
 * Moves a content element under a viewport in response to drags, the wheel and leftover speed.
 * Every move goes through moveContent, which asks clampOffset for the correction that keeps the
 * content at the edges and reports real changes. Edges are compared in screen pixels and converted
 * back through the scale of the content's parent. OnDrag positions the content while LateUpdate
 * measures its speed; after release LateUpdate spends that speed as a glide.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace qm::ui {
namespace {
constexpr float kStopSpeed = 1;  // content units per second
}

void ScrollRect::Awake() {
    GetOrAddComponent<RectTransform>();
    GetOrAddComponent<RectMask>();
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::setViewport(RectTransform* v) {
    viewport_ = v;
    // Passing null returns the view to this element, which got its own mask in Awake.
    if (v) v->GetOrAddComponent<RectMask>();
}

Vector2 ScrollRect::contentParentScale() const {
    const RectTransform* parent = content ? content->parentRect() : nullptr;
    // anchoredPosition is in the parent's units, so the parent's scale applies here, not the
    // content's own, which may include its localScale.
    return parent ? parent->pixelScale() : Vector2(1, 1);
}

Vector2 ScrollRect::clampOffset(Vector2 p) const {
    const RectTransform* c = content.get();
    const RectTransform* v = viewport();
    if (!c || !v) return {0, 0};
    const Vector2 scale = contentParentScale();
    const Rect view = v->screenRect();
    Rect moved = c->screenRect();
    // Shifts a copy of the rect to where it would be at p, so a position can be tested before the
    // content moves.
    moved.x += (p.x - c->anchoredPosition.x) * scale.x;
    moved.y += (p.y - c->anchoredPosition.y) * scale.y;
    Vector2 offset{0, 0};
    for (int a = 0; a < 2; ++a) {
        float lo = moved.min()[a], size = moved.size()[a];
        const float viewLo = view.min()[a], viewSize = view.size()[a];
        // Example: a 60 tall content with pivot y 1 in a view from 0 to 100 rests at 40. The low
        // edge drops by 40 * 1 to 0 and the size becomes 100, so the offset is 0 and it stays at
        // the top.
        if (size < viewSize) {
            // Too small to scroll: it counts as viewport-sized around its pivot.
            lo -= (viewSize - size) * c->pivot[a];
            size = viewSize;
        }
        if (lo > viewLo)
            offset[a] = viewLo - lo;
        else if (lo + size < viewLo + viewSize)
            offset[a] = viewLo + viewSize - (lo + size);
    }
    return offset / scale;
}

void ScrollRect::moveContent(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 old = c->anchoredPosition;
    if (!horizontal) p.x = old.x;
    if (!vertical) p.y = old.y;
    const Vector2 offset = clampOffset(p);
    if (horizontal) p.x += offset.x;
    if (vertical) p.y += offset.y;
    c->anchoredPosition = p;
    // Listeners hear nothing when clamping cancels the move, which matters because LateUpdate
    // calls this every frame without a drag.
    if (p != old) onValueChanged.Invoke(p);
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.get();
    const RectTransform* v = viewport();
    if (!c || !v) return {0, 0};
    const Rect view = v->screenRect(), rect = c->screenRect();
    Vector2 out{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float room = rect.size()[a] - view.size()[a];
        // Content 300 tall starting at -200 under a view from 0 to 100 has room 200 and reads (0 +
        // 200) / 200 = 1, the top.
        if (room > 0) out[a] = std::clamp((view.min()[a] - rect.min()[a]) / room, 0.0f, 1.0f);
    }
    return out;
}

void ScrollRect::setNormalizedPosition(Vector2 n) {
    RectTransform* c = content.get();
    const RectTransform* v = viewport();
    if (!c || !v) return;
    const Rect view = v->screenRect(), rect = c->screenRect();
    const Vector2 scale = contentParentScale();
    Vector2 p = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
        const float room = rect.size()[a] - view.size()[a];
        if (room <= 0) continue;
        // The inverse of normalizedPosition: it finds the low edge that would read as n, then
        // shifts by the difference.
        const float wantLo = view.min()[a] - std::clamp(n[a], 0.0f, 1.0f) * room;
        p[a] += (wantLo - rect.min()[a]) / scale[a];
    }
    moveContent(p);
    StopMovement();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    pointerStart_ = e.position;
    // Drags are measured from this start rather than added up per event, so after pushing past an
    // edge the content follows again only once the pointer has come back.
    contentStart_ = content->anchoredPosition;
    StopMovement();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    moveContent(contentStart_ + (e.position - pointerStart_) / contentParentScale());
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vector2 p = content->anchoredPosition;
    // Rolling the wheel away brings the top (or, for a sideways list, the
    // left end) into view, so the content moves down (or right).
    if (vertical)
        p.y -= e.scrollDelta.y * scrollSensitivity;
    else if (horizontal)
        p.x += e.scrollDelta.y * scrollSensitivity;
    if (horizontal && vertical) p.x -= e.scrollDelta.x * scrollSensitivity;
    StopMovement();
    moveContent(p);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    if (dragging_) {
        if (inertia && dt > 0) {
            // Blends the measured speed in by dt * 10: a 0.02 s frame contributes a fifth, and
            // frames of 0.1 s or longer replace the old value. One jerky frame therefore doesn't
            // decide the glide.
            const Vector2 now = (c->anchoredPosition - lastPosition_) / dt;
            velocity_ += (now - velocity_) * std::min(1.0f, dt * 10);
        }
    } else {
        Vector2 p = c->anchoredPosition;
        if (inertia && dt > 0 && velocity_ != Vector2(0, 0)) {
            // Raising the rate to dt makes the slowdown the same over a second at different frame
            // rates.
            velocity_ *= std::pow(decelerationRate, dt);
            for (int a = 0; a < 2; ++a)
                if (std::abs(velocity_[a]) < kStopSpeed) velocity_[a] = 0;
            p += velocity_ * dt;
        } else if (!inertia) {
            velocity_ = {0, 0};
        }
        // Meeting an edge ends the glide on that axis; content that shrank
        // or grew is brought back inside too.
        const Vector2 offset = clampOffset(p);
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) velocity_[a] = 0;
        moveContent(p);
    }
    // Stored outside drags too, so the first measured frame of a drag doesn't count older movement
    // as speed.
    lastPosition_ = c->anchoredPosition;
}

} // namespace qm::ui
