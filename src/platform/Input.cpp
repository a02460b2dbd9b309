/*
 * Keeps one shared input state that the feed functions write and the getters read. Fingers and the
 * mouse's left button go through the same steps: begin, move, finish, and settle at the next
 * frame. publish() then rebuilds the list that game code sees as touches. beginFrame must come
 * before a frame's events, because it drops finished touches and clears the per-frame values that
 * feeding adds to.
 */
#include "platform/Input.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace qm {
namespace {

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

// A touch and the end that may be waiting for it. While finishPending is set, move() and finish()
// ignore further events, and settle() later writes finish into the phase.
struct TrackedTouch {
    Touch touch;
    // It began and finished between two frames: the finish shows next frame.
    bool finishPending = false;
    TouchPhase finish = TouchPhase::Ended;
};

struct State {
    std::vector<TrackedTouch> fingers;
    // mouseTouch means something only while this is set. It is kept apart from fingers so that
    // pointers() can include the mouse when touches() hides it.
    bool hasMouseTouch = false;
    TrackedTouch mouseTouch;
    bool mouseAsTouch = true;
    // Rebuilt by publish(), so a reference or pointer to a Touch in it goes stale at the next feed
    // or beginFrame.
    std::vector<Touch> visible;  // what touches() returns

    Vector2 mouse{0, 0};
    bool mousePresent = false;
    // held lasts until the release, while down and up mark changes within the frame. A click that
    // starts and ends in one frame leaves held false with both down and up true.
    std::array<bool, kButtons> held{}, down{}, up{};
    Vector2 scroll{0, 0};
    Vector2 mousePan{0, 0};
    float wheelZoomStep = 50;

    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    bool focused = true;
    bool focusChanged = false;
};

State& state() {
    static State s;
    return s;
}

bool validButton(int b) { return b >= 0 && b < kButtons; }
// None is 0 and Count is one past the last key, so both give -1, and callers test for that before
// indexing the key arrays.
int keyIndex(KeyCode k) {
    const int i = static_cast<int>(k);
    return i > 0 && i < kKeys ? i : -1;
}

bool finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Has to follow a change to the touches, or touches() would still show the old ones. Fingers come
// first, the mouse last.
void publish() {
    State& s = state();
    s.visible.clear();
    for (const TrackedTouch& t : s.fingers) s.visible.push_back(t.touch);
    if (s.hasMouseTouch && s.mouseAsTouch) s.visible.push_back(s.mouseTouch.touch);
}

// Carries a touch into a new frame. A tap fed whole in frame 5 shows Began in frame 5 and Ended in
// frame 6, and is erased as frame 7 begins.
void settle(TrackedTouch& t) {
    t.touch.deltaPosition = {0, 0};
    if (t.finishPending) {
        t.touch.phase = t.finish;
        t.finishPending = false;
    } else {
        t.touch.phase = TouchPhase::Stationary;
    }
}

void begin(TrackedTouch& t, int id, Vector2 p, bool fromMouse) {
    // Starting from a blank touch clears a finishPending left by the one it replaces, which would
    // otherwise block every move.
    t = TrackedTouch{};
    t.touch.fingerId = id;
    t.touch.position = t.touch.startPosition = p;
    t.touch.phase = TouchPhase::Began;
    t.touch.fromMouse = fromMouse;
}

void move(TrackedTouch& t, Vector2 p) {
    if (finished(t.touch.phase) || t.finishPending) return;
    // Adds up over the frame: moves from x 10 to 13 and then to 18 give a delta of 8, not 5.
    t.touch.deltaPosition += p - t.touch.position;
    t.touch.position = p;
    // Began is kept even when the finger moves, so the game still sees the touch start.
    if (t.touch.phase != TouchPhase::Began && t.touch.deltaPosition != Vector2(0, 0))
        t.touch.phase = TouchPhase::Moved;
}

void finish(TrackedTouch& t, Vector2 p, TouchPhase how) {
    if (finished(t.touch.phase) || t.finishPending) return;
    // The last position goes in before the phase changes, because move() ignores a finished touch.
    move(t, p);
    if (t.touch.phase == TouchPhase::Began) {
        t.finishPending = true;
        t.finish = how;
    } else {
        t.touch.phase = how;
    }
}

// The pointer leads into the fingers vector, so it holds only until a touch is added or erased.
TrackedTouch* findFinger(int id) {
    for (TrackedTouch& t : state().fingers)
        if (t.touch.fingerId == id) return &t;
    return nullptr;
}

// Two fingers that were both down last frame; a finger that just landed
// would make the pinch jump by its whole distance.
bool twoFingers(const Touch*& a, const Touch*& b) {
    // The first finger that qualifies fills a and the second fills b; further ones are ignored.
    // The mouse touch is not in fingers and never counts towards a pinch.
    a = b = nullptr;
    for (const TrackedTouch& t : state().fingers) {
        const TouchPhase p = t.touch.phase;
        if (p != TouchPhase::Moved && p != TouchPhase::Stationary) continue;
        (a ? b : a) = &t.touch;
        if (b) return true;
    }
    return false;
}

const Touch& noTouch() {
    // Static, so the reference handed out for a bad index stays valid.
    static const Touch none{};
    return none;
}

} // namespace

int Input::touchCount() { return static_cast<int>(state().visible.size()); }

const Touch& Input::GetTouch(int index) {
    const auto& v = state().visible;
    if (index < 0 || index >= static_cast<int>(v.size())) {
        Log::error("Input::GetTouch(" + std::to_string(index) + ") out of range; touchCount is " +
                   std::to_string(v.size()));
        return noTouch();
    }
    return v[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return state().visible; }

const Touch* Input::findTouch(int fingerId) {
    for (const Touch& t : state().visible)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::mouseAsTouch() { return state().mouseAsTouch; }

void Input::setMouseAsTouch(bool on) {
    state().mouseAsTouch = on;
    publish();
}

std::vector<Touch> Input::pointers() {
    State& s = state();
    std::vector<Touch> out;
    for (const TrackedTouch& t : s.fingers) out.push_back(t.touch);
    if (s.hasMouseTouch) out.push_back(s.mouseTouch.touch);
    return out;
}

Vector2 Input::mousePosition() { return state().mouse; }
bool Input::mousePresent() { return state().mousePresent; }
bool Input::GetMouseButton(int b) { return validButton(b) && state().held[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return validButton(b) && state().down[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return validButton(b) && state().up[static_cast<size_t>(b)]; }
Vector2 Input::mouseScrollDelta() { return state().scroll; }

Vector2 Input::panDelta() {
    Vector2 pan = state().mousePan;
    const Touch *a, *b;
    // The mean of both movements: deltas of (4, 0) and (2, 0) pan by (3, 0). Fingers moving apart
    // by equal amounts cancel out and leave only zoom.
    if (twoFingers(a, b)) pan += (a->deltaPosition + b->deltaPosition) * 0.5f;
    return pan;
}

float Input::zoomDelta() {
    float zoom = state().scroll.y * state().wheelZoomStep;
    const Touch *a, *b;
    if (twoFingers(a, b)) {
        const float now = glm::distance(a->position, b->position);
        // Last frame's positions are rebuilt by taking off the deltas. Fingers that were 100
        // pixels apart and are now 120 apart add 20.
        const float before = glm::distance(a->position - a->deltaPosition, b->position - b->deltaPosition);
        zoom += now - before;
    }
    return zoom;
}

float Input::wheelZoomStep() { return state().wheelZoomStep; }
void Input::setWheelZoomStep(float pixelsPerNotch) { state().wheelZoomStep = pixelsPerNotch; }

bool Input::GetKey(KeyCode k) {
    const int i = keyIndex(k);
    return i >= 0 && state().keyHeld[static_cast<size_t>(i)];
}
bool Input::GetKeyDown(KeyCode k) {
    const int i = keyIndex(k);
    return i >= 0 && state().keyDown[static_cast<size_t>(i)];
}
bool Input::GetKeyUp(KeyCode k) {
    const int i = keyIndex(k);
    return i >= 0 && state().keyUp[static_cast<size_t>(i)];
}
bool Input::anyKeyDown() {
    const auto& d = state().keyDown;
    return std::find(d.begin(), d.end(), true) != d.end();
}

bool Input::hasFocus() { return state().focused; }
bool Input::focusChanged() { return state().focusChanged; }

void Input::beginFrame() {
    State& s = state();
    // Erasing comes before settling. The other way round, settle() would turn finished touches
    // back to Stationary, and a pending end would never be shown.
    std::erase_if(s.fingers, [](const TrackedTouch& t) { return finished(t.touch.phase); });
    for (TrackedTouch& t : s.fingers) settle(t);
    if (s.hasMouseTouch) {
        if (finished(s.mouseTouch.touch.phase))
            s.hasMouseTouch = false;
        else
            settle(s.mouseTouch);
    }
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.scroll = {0, 0};
    s.mousePan = {0, 0};
    s.focusChanged = false;
    publish();
}

void Input::feedTouch(int fingerId, TouchPhase phase, Vector2 position) {
    if (fingerId == kMouseFingerId) {
        Log::warning("Input::feedTouch: finger id -1 belongs to the mouse; event dropped");
        return;
    }
    State& s = state();
    TrackedTouch* t = findFinger(fingerId);
    switch (phase) {
    case TouchPhase::Began:
        // A repeated down for a finger still held means its end was lost;
        // the new touch replaces it.
        if (!t) t = &s.fingers.emplace_back();
        begin(*t, fingerId, position, false);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        // Moves and ends for a finger that is not tracked are dropped, since there is no start to
        // attach them to.
        if (t) move(*t, position);
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (t) finish(*t, position, phase);
        break;
    }
    publish();
}

void Input::feedMouseMove(Vector2 position) {
    State& s = state();
    s.mousePresent = true;
    // Needs the previous position, so it runs before mouse is overwritten.
    if (s.held[1]) s.mousePan += position - s.mouse;
    s.mouse = position;
    if (s.hasMouseTouch) move(s.mouseTouch, position);
    publish();
}

void Input::feedMouseButton(int button, bool down) {
    if (!validButton(button)) return;
    State& s = state();
    const auto b = static_cast<size_t>(button);
    s.mousePresent = true;
    // A repeat of the current state must not raise a second edge or restart the mouse touch.
    if (s.held[b] == down) return;
    s.held[b] = down;
    (down ? s.down : s.up)[b] = true;
    if (button == 0) {
        if (down) {
            // Tracked even when mouseAsTouch is off, since pointers() still reports it and the
            // setting may change during the press.
            begin(s.mouseTouch, kMouseFingerId, s.mouse, true);
            s.hasMouseTouch = true;
        } else if (s.hasMouseTouch) {
            finish(s.mouseTouch, s.mouse, TouchPhase::Ended);
        }
    }
    publish();
}

void Input::feedScroll(Vector2 notches) { state().scroll += notches; }

void Input::feedKey(KeyCode key, bool down) {
    const int i = keyIndex(key);
    if (i < 0) return;
    State& s = state();
    const auto k = static_cast<size_t>(i);
    if (s.keyHeld[k] == down) return;
    s.keyHeld[k] = down;
    (down ? s.keyDown : s.keyUp)[k] = true;
}

void Input::feedFocus(bool focused) {
    State& s = state();
    if (s.focused == focused) return;
    s.focused = focused;
    s.focusChanged = true;
    if (!focused) {
        // Each finger is canceled where it stands, which adds no movement. One that began this
        // frame shows Canceled in the next.
        for (TrackedTouch& t : s.fingers) finish(t, t.touch.position, TouchPhase::Canceled);
        // Runs before the buttons are released: the release below would finish the touch as Ended,
        // but by then it is already finished or pending and stays Canceled.
        if (s.hasMouseTouch) finish(s.mouseTouch, s.mouse, TouchPhase::Canceled);
        for (int b = 0; b < kButtons; ++b)
            if (s.held[static_cast<size_t>(b)]) feedMouseButton(b, false);
        for (int k = 1; k < kKeys; ++k)
            if (s.keyHeld[static_cast<size_t>(k)]) feedKey(static_cast<KeyCode>(k), false);
        publish();
    }
    // Sent last, so a handler that reads Input finds the buttons and keys already released.
    Engine::sendApplicationFocus(focused);
}

void Input::reset() {
    // Settings such as mouseAsTouch and wheelZoomStep return to their defaults as well.
    state() = State{};
}

} // namespace qm
