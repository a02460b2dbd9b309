#pragma once
// How the window draws, decided without GL so the rules can be checked on
// their own: how many samples a pixel gets, and how often a frame comes
// when the player is doing nothing.
#include <optional>
#include <string>

namespace qm::backend {

// The sample counts the game offers for its 3D frame.
inline constexpr int kMsaaChoices[] = {0, 2, 4};

// "0", "2" or "4"; none for anything else.
std::optional<int> parseMsaa(const std::string& text);

// True for the renderers that run on the CPU (Mesa's llvmpipe, softpipe and
// swrast, SwiftShader, Windows' basic renderer), named as GL_RENDERER gives.
bool isSoftwareRenderer(const std::string& glRenderer);

// Without a setting: none on a software renderer, where every sample is
// paid on the CPU, and in the browser, where the phone's GPU shares its
// memory and its battery; 4 on a real GPU.
int defaultMsaa(const std::string& glRenderer);

// The samples to ask for: the --msaa option when given (asked >= 0), else
// QUILLMERE_MSAA when it reads (envValue may be null), else the default.
// A QUILLMERE_MSAA that does not read is reported and ignored.
int chooseMsaa(int asked, const char* envValue, const std::string& glRenderer);

// Whether the first window gets a depth buffer. The scene draws straight
// into the window (and needs one) only without multisampling; before a
// window is open that is known only when the samples were chosen by the
// option or QUILLMERE_MSAA, and is otherwise guessed so (a software
// renderer, where the memory counts most). A wrong guess opens the window
// again once the renderer is known.
bool firstWindowHasDepth(int asked, const char* envValue);

// Menus rest: once nothing has been touched for this long and no battle
// is moving, a frame comes at most this often.
inline constexpr double kRestAfterSeconds = 1.0;
inline constexpr double kRestFrameSeconds = 1.0 / 30;

// The time one frame should take: the display's, or the resting one.
double frameInterval(double displayFrameSeconds, double secondsSinceInput, bool busy);

} // namespace qm::backend
