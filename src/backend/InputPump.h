#pragma once
// Turns SDL's events into the engine's Input: fingers as touches, the mouse
// as the primary pointer (the Input layer also shows it as a touch), the
// wheel, keys with Escape and Android's Back as the Back key, and window
// focus. Right-drag and the wheel reach the camera as pan and zoom through
// Input's gesture values.
#include <cstdint>
#include <map>

#include <SDL.h>

#include "platform/Math.h"

namespace qm {

class InputPump {
public:
    explicit InputPump(SDL_Window* window) : window_(window) {}

    // Handles one event; false for events that are not input (the caller
    // deals with quit, resizes and its own keys).
    bool handle(const SDL_Event& event);

private:
    // Drawable pixels per window point (2 on a high-density screen).
    Vector2 pixelScale() const;
    int fingerId(SDL_FingerID id, bool allocate);

    SDL_Window* window_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 0;
};

} // namespace qm
