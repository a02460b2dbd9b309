/*
 * Turns the raw pointer list into handler calls on interface objects, keeping one PointerState per
 * held pointer from press to release. Update sends each pointer through press, moveOrDrag and
 * release, then lets go of held pointers that have left the list, and handles the wheel last.
 * Objects are kept as handles and read again between calls, because a handler may destroy them.
 * Only the instance in g_current routes, while the hit tests are static and need no instance.
 */
#include "platform/ui/EventSystem.h"

#include <set>
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/Graphic.h"

namespace qm::ui {
namespace {

EventSystem* g_current = nullptr;

// The nearest object at or above `from` with a live component of handler type I.
template <class I>
GameObject* findHandler(GameObject* from) {
    // The search starts at the object itself and passes over disabled handlers, so a live one
    // further up can still be found.
    for (GameObject* o = from; o; o = o->parentObject())
        for (const auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// Calls `f` on every live handler of type I on `o`. Handlers may destroy or
// deactivate anything, so each is looked up again before its turn.
template <class I, class F>
void send(GameObject* o, F&& f) {
    if (!o || !o->activeInHierarchy()) return;
    std::vector<Handle<Component>> targets;
    for (const auto& c : o->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (const Handle<Component>& h : targets)
        if (Component* c = h.get(); c && c->isActiveAndEnabled()) f(*dynamic_cast<I*>(c));
}

} // namespace

EventSystem* EventSystem::current() { return g_current; }

void EventSystem::OnEnable() {
    if (!g_current) g_current = this;
}

void EventSystem::OnDisable() {
    // Held pointers are released without a click, so a pressed or dragged object still gets its
    // closing calls.
    for (auto& [id, s] : pointers_) release(s, nullptr, false);
    pointers_.clear();
    if (g_current != this) return;
    g_current = nullptr;
    // Another enabled instance found g_current taken when its OnEnable ran, so it has to be given
    // the place here. Pointers already down mean nothing to it until they are pressed again.
    for (EventSystem* other : FindObjectsOfType<EventSystem>())
        if (other != this) {
            g_current = other;
            break;
        }
}

Graphic* EventSystem::RaycastTop(Vector2 p) {
    Graphic* top = nullptr;
    walkGraphics([&](const GraphicVisit& v) {
        if (v.graphic->raycastTarget && v.blocksRaycasts && v.screenRect.contains(p) && v.clip.contains(p))
            top = v.graphic;
    });
    return top;
}

bool EventSystem::IsPointerOverGameObject() {
    for (const Touch& t : Input::pointers())
        if (RaycastTop(t.position)) return true;
    return Input::mousePresent() && RaycastTop(Input::mousePosition());
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    if (pointerId == Input::kMouseFingerId) return Input::mousePresent() && RaycastTop(Input::mousePosition());
    for (const Touch& t : Input::pointers())
        if (t.fingerId == pointerId) return RaycastTop(t.position) != nullptr;
    return false;
}

bool EventSystem::IsPointerCaptured(int pointerId) {
    const EventSystem* es = current();
    if (!es) return false;
    auto it = es->pointers_.find(pointerId);
    // The flag is set at the press and not updated by movement. The entry is erased when the
    // pointer ends, so the answer is false again after the Update that handles the end.
    return it != es->pointers_.end() && it->second.overInterface;
}

void EventSystem::Update() {
    if (g_current != this) return;
    std::set<int> seen;
    for (const Touch& t : Input::pointers()) {
        seen.insert(t.fingerId);
        auto it = pointers_.find(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            // A fresh press on a pointer still held means its end was lost.
            if (it != pointers_.end()) {
                release(it->second, nullptr, false);
                pointers_.erase(it);
            }
            press(t);
            continue;
        }
        if (it == pointers_.end()) continue;  // went down before we were listening
        PointerState& s = it->second;
        if (t.phase == TouchPhase::Canceled) {
            release(s, &t, false);
        } else {
            // Ended comes through here too, so a last jump past the threshold starts a drag and
            // rules out the click before release runs.
            moveOrDrag(s, t);
            if (t.phase != TouchPhase::Ended) continue;
            release(s, &t, true);
        }
        pointers_.erase(t.fingerId);
    }
    // A pointer missing from this frame's list without Ended or Canceled is let go as cancelled,
    // or its object would stay pressed.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        release(it->second, nullptr, false);
        it = pointers_.erase(it);
    }
    scroll();
}

void EventSystem::press(const Touch& t) {
    PointerState& s = pointers_[t.fingerId];
    s.data.pointerId = t.fingerId;
    s.data.position = s.data.pressPosition = t.position;
    Graphic* hit = RaycastTop(t.position);
    // Any hit graphic counts, even one with no handler above it, so a plain panel also captures
    // the pointer.
    s.overInterface = hit != nullptr;
    GameObject* hitObject = hit ? hit->gameObject() : nullptr;
    // A click handler is looked for only when nothing at or above the hit takes OnPointerDown, so
    // a down handler higher up comes before a nearer click handler.
    GameObject* pressed = findHandler<IPointerDownHandler>(hitObject);
    if (!pressed) pressed = findHandler<IPointerClickHandler>(hitObject);
    GameObject* dragged = findHandler<IDragHandler>(hitObject);
    s.press = pressed;
    s.drag = dragged;
    s.data.pointerPress = pressed;
    s.data.pointerDrag = dragged;
    // Handlers get a copy, so what they write to the event does not reach the stored state.
    PointerEventData e = s.data;
    send<IInitializePotentialDragHandler>(dragged, [&](auto& h) { h.OnInitializePotentialDrag(e); });
    send<IPointerDownHandler>(pressed, [&](auto& h) { h.OnPointerDown(e); });
}

void EventSystem::moveOrDrag(PointerState& s, const Touch& t) {
    s.data.position = t.position;
    s.data.delta = t.deltaPosition;
    s.data.pointerPress = s.press.get();
    s.data.pointerDrag = s.drag.get();
    GameObject* dragged = s.drag.get();
    // The distance is measured from the press point, not from the last frame: with a threshold of
    // 10, going from (100, 100) to (106, 108) is exactly 10 and starts the drag.
    if (!s.data.dragging && dragged && glm::distance(t.position, s.data.pressPosition) >= dragThreshold) {
        s.data.dragging = true;
        s.data.eligibleForClick = false;
        // When one object takes both press and drag, it keeps the press and gets OnPointerUp at
        // the release instead.
        if (GameObject* pressed = s.press.get(); pressed && pressed != dragged) {
            PointerEventData e = s.data;
            send<IPointerUpHandler>(pressed, [&](auto& h) { h.OnPointerUp(e); });
            s.press.reset();
            s.data.pointerPress = nullptr;
        }
        PointerEventData e = s.data;
        send<IBeginDragHandler>(dragged, [&](auto& h) { h.OnBeginDrag(e); });
    }
    if (s.data.dragging && t.deltaPosition != Vector2(0, 0)) {
        PointerEventData e = s.data;
        send<IDragHandler>(s.drag.get(), [&](auto& h) { h.OnDrag(e); });
    }
}

void EventSystem::release(PointerState& s, const Touch* t, bool click) {
    if (t) s.data.position = t->position;
    s.data.pointerPress = s.press.get();
    s.data.pointerDrag = s.drag.get();
    if (!click) s.data.eligibleForClick = false;
    PointerEventData e = s.data;
    if (s.data.dragging) send<IEndDragHandler>(s.drag.get(), [&](auto& h) { h.OnEndDrag(e); });
    GameObject* pressed = s.press.get();
    if (!pressed) return;
    send<IPointerUpHandler>(pressed, [&](auto& h) { h.OnPointerUp(e); });
    // The same copy went through OnEndDrag and OnPointerUp, so a handler that clears
    // eligibleForClick there stops the click.
    if (!e.eligibleForClick) return;
    Graphic* hit = RaycastTop(e.position);
    // Releasing over a button's text still clicks the button, since the search climbs to the same
    // object. The press handle is read again because OnPointerUp may have destroyed its object.
    if (findHandler<IPointerClickHandler>(hit ? hit->gameObject() : nullptr) != s.press.get()) return;
    send<IPointerClickHandler>(s.press.get(), [&](auto& h) { h.OnPointerClick(e); });
}

void EventSystem::scroll() {
    const Vector2 notches = Input::mouseScrollDelta();
    if (notches == Vector2(0, 0)) return;
    PointerEventData e;
    e.pointerId = Input::kMouseFingerId;
    e.position = Input::mousePosition();
    e.scrollDelta = notches;
    Graphic* hit = RaycastTop(e.position);
    send<IScrollHandler>(findHandler<IScrollHandler>(hit ? hit->gameObject() : nullptr),
                         [&](auto& h) { h.OnScroll(e); });
}

} // namespace qm::ui
