#pragma once
// A scrolling view: drag `content` inside the viewport (this element unless
// set otherwise). The content never leaves the viewport's edges; content
// smaller than the viewport stays put at the side its pivot names (a list
// with its pivot at the top stays at the top). Let go mid-swipe and it
// glides on, slowing down, until it stops or meets an edge. The viewport
// clips what it shows and what can be touched.
//
// Its clock is real time, so lists keep gliding while the game is paused.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/Event.h"
#include "platform/ui/PointerEvents.h"

namespace qm::ui {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // The moving part; normally a child of the viewport.
    Handle<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // Share of the glide speed left after one second.
    float decelerationRate = 0.135f;
    // Canvas units per wheel notch.
    float scrollSensitivity = 40;
    // The content's anchored position whenever it moves.
    Event<Vector2> onValueChanged;

    void Awake() override;
    // The clipping window; this element unless another is set.
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport);

    // Content units per second.
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool dragging() const { return dragging_; }

    // Where the view is over the content, 0..1 per axis: x 0 shows the left
    // end, y 1 shows the top. An axis whose content fits reads 0.
    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 position);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;

private:
    // How far the content at anchored position `p` must move (content
    // units) to be back inside the edges.
    Vector2 clampOffset(Vector2 p) const;
    // Moves the content to `p` on the axes that scroll, kept inside the edges.
    void moveContent(Vector2 p);
    Vector2 contentParentScale() const;

    Handle<RectTransform> viewport_;
    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    Vector2 pointerStart_{0, 0};
    Vector2 contentStart_{0, 0};
    Vector2 lastPosition_{0, 0};
};

} // namespace qm::ui
