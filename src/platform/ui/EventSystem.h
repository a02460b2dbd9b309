#pragma once
// Routes the fingers and the mouse to the interface. Each frame (in its
// Update) it takes Input::pointers() and, per pointer:
//
//   Began    hit test; the press goes to the nearest object at or above the
//            hit graphic with a down or click handler (OnPointerDown), and
//            the nearest drag handler is told a drag may follow.
//   Moved    once the pointer is dragThreshold pixels from where it went
//            down, the drag handler (if any) takes over: OnBeginDrag, then
//            OnDrag each move. If the press belonged to someone else it is
//            cancelled (OnPointerUp without a click), so dragging a list of
//            buttons scrolls the list instead of pressing a button.
//   Ended    OnEndDrag, OnPointerUp, and OnPointerClick when the pointer is
//            released over the same object that took the press, like every
//            touch interface.
//   Canceled as Ended, never a click.
//
// The wheel goes to the scroll handler under the mouse.
//
// The hit test is the draw order turned round: the topmost raycast target
// under the point wins (higher canvas sortOrder first, then later siblings
// and children over earlier ones), ignoring graphics clipped away by a
// RectMask and those under a CanvasGroup that lets touches through.
//
// One EventSystem per scene routes (the first enabled one); the hit test
// questions work without any.
#include <map>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

namespace qm::ui {

class Graphic;

class EventSystem : public Component {
public:
    // Screen pixels a pointer moves before a press becomes a drag.
    float dragThreshold = 10;

    static EventSystem* current();

    // The topmost raycast target under a screen point, or nullptr.
    static Graphic* RaycastTop(Vector2 screenPoint);
    // Is any finger, or the mouse, over the interface right now?
    static bool IsPointerOverGameObject();
    // Is this pointer (a finger id, or Input::kMouseFingerId) over the
    // interface? Touches that ended this frame still count, so the game can
    // ignore a tap that was meant for a button.
    static bool IsPointerOverGameObject(int pointerId);
    // Did this held pointer go down on the interface? Then the whole gesture
    // is the interface's, even after the finger slid off it onto the map.
    static bool IsPointerCaptured(int pointerId);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct PointerState {
        PointerEventData data;
        Handle<GameObject> press, drag;
        bool overInterface = false;
    };

    void press(const Touch& t);
    void moveOrDrag(PointerState& s, const Touch& t);
    void release(PointerState& s, const Touch* t, bool click);
    void scroll();

    std::map<int, PointerState> pointers_;
};

} // namespace qm::ui
