#pragma once
// What the player is doing with the device this frame: fingers on the
// screen, the mouse, keys and window focus. Game code only reads it; the
// backend (or a test) writes it.
//
// Each frame the backend does
//
//     Input::beginFrame();          // last frame's Began/Ended settle, downs clear
//     ...feed every pending event... // Input::feedTouch, feedMouseMove, ...
//     Engine::frame(realDt);        // components read Input in Update
//
// When a frame runs several ticks (a stall, double speed) the engine calls
// beginFrame itself between them, so a press is seen by one tick only.
//
// Positions are screen pixels with the origin at the bottom-left corner and
// y going up, the same as the interface canvas; the backend flips SDL's
// top-left coordinates and scales its normalised finger positions.
//
// Touch code works with a mouse: while the left button is held the mouse
// shows as one extra touch (fingerId kMouseFingerId) that begins, moves and
// ends like a finger. setMouseAsTouch(false) hides it (the interface still
// sees the mouse through pointers()).
//
// The camera reads panDelta() and zoomDelta(), which a two-finger gesture
// and the desktop stand-ins (right-drag, wheel) both feed, so it has one path.
#include <vector>

#include "platform/Math.h"

namespace qm {

enum class TouchPhase {
    Began,       // the finger touched down this frame
    Moved,       // it moved this frame
    Stationary,  // it is down and did not move this frame
    Ended,       // it lifted this frame; gone next frame
    Canceled,    // the system took it away (focus lost, too many fingers); gone next frame
};

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // screen pixels, bottom-left origin, y up
    Vector2 deltaPosition{0, 0};  // how far it moved this frame
    Vector2 startPosition{0, 0};  // where it touched down (taps compare against this)
    TouchPhase phase = TouchPhase::Canceled;
    bool fromMouse = false;  // the mouse standing in for a finger
};

// The keys the game and the developer tools listen for. Android's Back key
// arrives as Escape, so one check serves both.
enum class KeyCode {
    None,
    Escape,
    Back = Escape,
    Enter,
    Space,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    PageUp,
    PageDown,
    Home,
    End,
    Shift,
    Control,
    Alt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Count
};

class Input {
public:
    // The mouse's touch and pointer id (what the interface calls the mouse).
    static constexpr int kMouseFingerId = -1;

    // ---- touches ----
    static int touchCount();
    // Touch `index` in touch-down order. Out of range logs an error and gives
    // a Canceled touch.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    // The touch with this finger id this frame, or nullptr.
    static const Touch* findTouch(int fingerId);
    // On by default: the held left button shows as a touch.
    static bool mouseAsTouch();
    static void setMouseAsTouch(bool on);
    // Everything that can press the interface: the fingers and the mouse's
    // left button, whatever mouseAsTouch says.
    static std::vector<Touch> pointers();

    // ---- mouse ----
    static Vector2 mousePosition();
    // A mouse has moved or clicked since start-up (desktop).
    static bool mousePresent();
    // Buttons 0 left, 1 right, 2 middle; anything else reads false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButtonUp(int button);    // released this frame
    // Wheel notches this frame; +y is the wheel rolled away from the player.
    static Vector2 mouseScrollDelta();

    // ---- camera gestures ----
    // Screen pixels the view was dragged this frame: the mean movement of two
    // fingers, or the mouse moved with the right button held.
    static Vector2 panDelta();
    // Pixels the pinch opened this frame (negative when it closed), or the
    // wheel's notches times wheelZoomStep. Positive means zoom in.
    static float zoomDelta();
    static float wheelZoomStep();
    static void setWheelZoomStep(float pixelsPerNotch);

    // ---- keys ----
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // pressed this frame
    static bool GetKeyUp(KeyCode key);    // released this frame
    static bool anyKeyDown();

    // ---- focus ----
    static bool hasFocus();
    // Focus was gained or lost since beginFrame.
    static bool focusChanged();

    // ---- for the backend and tests ----
    // Starts a frame: Began touches become Stationary (Moved if moved again),
    // Ended and Canceled ones are dropped, and every per-frame value (button
    // and key downs/ups, wheel, pan, zoom, deltas) goes back to zero.
    static void beginFrame();
    // A finger event. Began adds the touch; Moved updates it (a touch that
    // began this frame stays Began); Ended/Canceled finish it. A touch that
    // begins and ends before the game sees it reports Began this frame and
    // Ended the next, so quick taps are never lost.
    static void feedTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void feedMouseMove(Vector2 position);
    // Uses the last fed mouse position.
    static void feedMouseButton(int button, bool down);
    static void feedScroll(Vector2 notches);
    // Auto-repeat downs for a held key are ignored.
    static void feedKey(KeyCode key, bool down);
    // Losing focus cancels every touch and releases held buttons and keys
    // (no key stays stuck while the player is away). Either change is passed
    // on to the components as OnApplicationFocus.
    static void feedFocus(bool focused);

    // Everything back to start-up state (tests).
    static void reset();
};

} // namespace qm
