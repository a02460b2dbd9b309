#pragma once
// The game on a real device: an SDL2 window with an OpenGL 3.3 core (or
// GLES 3.0) context, the renderer, fonts, the sound device and the input
// pump around the engine's frame loop.
// A menu left alone draws at most 30 frames a second; a minimised window
// draws nothing.
//
// Each frame: feed the device's events to Input -> Engine::frame(real time)
// (its whole 1/60 s ticks, then the render hook draws the world and the
// interface) -> sound -> screenshots -> present. With vsync the swap paces
// the loop; without it the loop sleeps to the display's rate, so a menu
// never spins a core.
#include <functional>
#include <string>

namespace qm::backend {

struct Options {
    int width = 1280;  // window size in screen points
    int height = 720;
    bool fullscreen = false;
    // Writes a PNG of the last frame here and quits after `frames` frames.
    std::string screenshot;
    // Quits after this many frames; 0 plays until the window closes.
    int frames = 0;
    // Prints start-up time, frame times and peak memory when it quits.
    bool bench = false;
    // Every presented frame is exactly one tick, 1/60 s of real and game
    // time, however long it took (the screenshot, benchmark and scripted
    // runs, so they show the same thing frame for frame every time).
    bool fixedStep = false;
    // With fixedStep, the ticks each frame plays before it draws once (1 to
    // the engine's most a frame may run): a scripted battle plays tick for
    // tick the same, in fewer drawn frames.
    int ticksPerFrame = 1;
    // Samples per pixel of the 3D frame (0, 2 or 4); -1 leaves it to
    // QUILLMERE_MSAA or the renderer's default (see FrameSettings.h).
    int msaa = -1;
    // Runs once the window, GL and fonts are up: loads the first scene.
    std::function<void()> start;
    // True while the game shows motion the player follows (a battle under
    // way); otherwise the frame rate rests when nothing is touched.
    std::function<bool()> busy;
};

// Opens the window and plays until the game quits. The process's exit code:
// 0, or 1 when the window or GL cannot start (or the screenshot fails).
int run(const Options& options);

} // namespace qm::backend
