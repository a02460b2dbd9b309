/*
 * Translates SDL events into calls on Input, in drawable pixels with y counted from the bottom.
 * handle sorts each event by type, drops the copies SDL makes of a mouse as a finger or a finger
 * as a mouse, and feeds the rest on. Fingers keep a small id in fingers_ from down to up, and
 * losing focus forgets them.
 */
#include "backend/InputPump.h"

#include "platform/Input.h"

namespace qm {
namespace {

// Adds the offset within a run to the run's first key, so SDLK_c gives A + 2. This needs KeyCode
// to keep its letters, digits and F keys in unbroken order.
KeyCode keyFor(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KeyCode::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KeyCode::Control;
    case SDLK_LALT:
    case SDLK_RALT: return KeyCode::Alt;
    default: return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3; Input is fed 1 for right and 2 for middle.
// Other buttons give -1, which handle drops.
int mouseButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

} // namespace

// A side of zero length gives a scale of 1 instead of a division by zero.
Vector2 InputPump::pixelScale() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return {w > 0 ? static_cast<float>(dw) / w : 1.f, h > 0 ? static_cast<float>(dh) / h : 1.f};
}

int InputPump::fingerId(SDL_FingerID id, bool allocate) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    // -2 marks an unknown finger. Only a touch that begins may take a new id, so stray moves and
    // lifts are ignored.
    if (!allocate) return -2;
    // Small ids, never the mouse's; reused once every finger is up.
    if (fingers_.empty()) nextFinger_ = 0;
    return fingers_[id] = nextFinger_++;
}

bool InputPump::handle(const SDL_Event& e) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse pretending; Input has its own
        // SDL gives finger positions as shares of the window from the top left: y 0.25 on a
        // drawable 1000 high becomes 750.
        const Vector2 p{e.tfinger.x * dw, (1.f - e.tfinger.y) * dh};
        const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        const int id = fingerId(e.tfinger.fingerId, phase == TouchPhase::Began);
        if (id == -2) return true;  // a finger that went down before we were watching
        Input::feedTouch(id, phase, p);
        // Forgotten only after the end was fed, as the feed needs the id.
        if (phase == TouchPhase::Ended) fingers_.erase(e.tfinger.fingerId);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // made up from a finger
        Input::feedMouseMove({e.motion.x * pixelScale().x, dh - e.motion.y * pixelScale().y});
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        const int b = mouseButton(e.button.button);
        if (b < 0) return true;
        // The position goes first, so the press lands where the click happened even if no motion
        // event came before it.
        Input::feedMouseMove({e.button.x * pixelScale().x, dh - e.button.y * pixelScale().y});
        Input::feedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        Input::feedScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const KeyCode k = keyFor(e.key.keysym.sym);
        if (k == KeyCode::None) return true;
        // A held key repeats its down event; only the first counts.
        if (e.type == SDL_KEYDOWN && e.key.repeat) return true;
        Input::feedKey(k, e.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            Input::feedFocus(true);  // also tells the components (OnApplicationFocus)
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Fingers still down get no further touches after this: their moves find no id until
            // they go down anew.
            fingers_.clear();
            Input::feedFocus(false);
            return true;
        }
        return false;
    default: return false;
    }
}

} // namespace qm
