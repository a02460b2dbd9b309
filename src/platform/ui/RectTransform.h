#pragma once
// Where an interface element sits: a rectangle placed inside its parent's
// rectangle by anchors, a pivot, an anchored position and a size delta.
//
//   anchorMin, anchorMax  corners of the anchor box, as fractions of the
//                         parent's rect (0,0 bottom-left .. 1,1 top-right).
//                         Equal anchors pin the element to a point; apart,
//                         the element stretches with its parent.
//   sizeDelta             the size on top of the anchor box's size (the
//                         plain size when the anchors are equal).
//   pivot                 the point of the element (fractions of its own
//                         rect) that anchoredPosition places; scaling
//                         happens about it.
//   anchoredPosition      the pivot's offset from the anchor box's
//                         reference point (the anchor box lerped by pivot).
//
// Units are canvas units: the reference resolution of the canvas it lives
// under. The object's Transform only contributes its localScale (x, y),
// applied about the pivot to the element and everything below it (pop and
// pulse animations); position and rotation come from here.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/Rect.h"

namespace qm::ui {

class Canvas;

// Maps a point in an element's own units (relative to its pivot) to screen pixels.
struct RectFrame {
    Vector2 origin{0, 0};
    Vector2 scale{1, 1};

    Vector2 apply(Vector2 p) const { return origin + scale * p; }
    Rect apply(const Rect& r) const { return Rect::fromMinMax(apply(r.min()), apply(r.max())); }
    Vector2 unapply(Vector2 screen) const { return (screen - origin) / scale; }
};

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // ---- setting up ----
    void setAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches over the whole parent, `inset` canvas units in from each edge.
    void fillParent(float inset = 0);
    // Distance of the rect's corners from the anchor box's corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 offset);
    void setOffsetMax(Vector2 offset);
    // Makes the rect this size in the current parent, keeping the anchors.
    void setSize(Vector2 size);

    // ---- what it works out to ----
    // The rect in its own units, relative to the pivot (x = -pivot.x * width).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // The rect relative to the parent rect's bottom-left corner, in the
    // parent's units.
    Rect rectInParent() const;
    // The rect in canvas units, from the root canvas's bottom-left corner.
    Rect canvasRect() const;
    // The rect in screen pixels.
    Rect screenRect() const;
    // Screen pixels per unit of this element (canvas scale times the scales
    // of this element and its parents).
    Vector2 pixelScale() const;
    bool containsScreenPoint(Vector2 screenPoint) const { return screenRect().contains(screenPoint); }
    // A screen point in this element's units, relative to its pivot.
    Vector2 screenToLocal(Vector2 screenPoint) const;

    // The nearest RectTransform above, or nullptr.
    RectTransform* parentRect() const;
    // The root canvas this element draws in, or nullptr.
    Canvas* canvas() const;

    // The placement rule on its own: where this element lands inside a
    // parent whose rect (in the parent's own units) is `parentRect`.
    struct Placement {
        Vector2 pivotInParent;  // in the parent's units, same origin as parentRect
        Rect rect;              // own units, relative to the pivot
    };
    Placement placeIn(const Rect& parentRect) const;
    // This element's frame and own rect, resolved from its root down.
    void resolve(RectFrame& frame, Rect& ownRect) const;
    // A child's frame from its parent's frame and placement.
    RectFrame childFrame(const RectFrame& parentFrame, const Placement& placement) const;
};

// A new active object with a RectTransform under `parent` (an element or a
// canvas; nullptr makes a root object).
GameObject* createUIObject(std::string name, GameObject* parent);

} // namespace qm::ui
