#pragma once
// What the EventSystem tells interface components about a pointer (a finger
// or the mouse). A component takes part by deriving from the handler
// interfaces it cares about, next to Component:
//
//     class HeroSlot : public Component, public ui::IPointerClickHandler { ... };
//
// A press goes to the nearest object at or above the touched graphic that
// has a down or click handler; a drag to the nearest with a drag handler.
#include "platform/Math.h"

namespace qm {
class GameObject;
}

namespace qm::ui {

struct PointerEventData {
    int pointerId = 0;             // the finger id, or Input::kMouseFingerId
    Vector2 position{0, 0};        // screen pixels, bottom-left origin
    Vector2 delta{0, 0};           // moved since last frame
    Vector2 pressPosition{0, 0};   // where it went down
    Vector2 scrollDelta{0, 0};     // wheel notches (OnScroll only)
    GameObject* pointerPress = nullptr;  // what took the press, if anything
    GameObject* pointerDrag = nullptr;   // what takes the drag, if anything
    bool dragging = false;
    // Still a click if released over the pressed object: false once the
    // press turned into a drag or was cancelled.
    bool eligibleForClick = true;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
// Comes to whatever took the press, wherever the pointer is now; also when
// the press is cancelled (a drag took over, focus lost).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Released over the object that took the press, without dragging.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// A pointer went down over something this object might drag (stop a fling).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// The mouse wheel over this object.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

} // namespace qm::ui
