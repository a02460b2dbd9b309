/*
 * Settles the sample count and the frame pace from plain values. A count flows from the option, to
 * the environment text through parseMsaa, to the default by renderer name; firstWindowHasDepth
 * walks the same order before that name is known, so the two must change together.
 */
#include "backend/FrameSettings.h"

#include "platform/Log.h"

#include <algorithm>
#include <cctype>

namespace qm::backend {

std::optional<int> parseMsaa(const std::string& text) {
    // The text must match exactly: "04" or "4x" gives none.
    for (int choice : kMsaaChoices)
        if (text == std::to_string(choice)) return choice;
    return std::nullopt;
}

bool isSoftwareRenderer(const std::string& glRenderer) {
    std::string name = glRenderer;
    // The unsigned char parameter matters, since tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer",
                                 "microsoft basic render"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

int defaultMsaa(const std::string& glRenderer) {
#ifdef __EMSCRIPTEN__
    (void)glRenderer;
    return 0;
#else
    return isSoftwareRenderer(glRenderer) ? 0 : 4;
#endif
}

int chooseMsaa(int asked, const char* envValue, const std::string& glRenderer) {
    if (asked >= 0) return asked;
    // An empty value counts as unset and brings no warning.
    if (envValue && *envValue) {
        if (std::optional<int> samples = parseMsaa(envValue)) return *samples;
        Log::warning(std::string("Renderer: QUILLMERE_MSAA wants 0, 2 or 4, not ") + envValue);
    }
    return defaultMsaa(glRenderer);
}

bool firstWindowHasDepth(int asked, const char* envValue) {
    if (asked >= 0) return asked == 0;
    if (envValue && *envValue)
        if (std::optional<int> samples = parseMsaa(envValue)) return *samples == 0;
    return true;
}

double frameInterval(double displayFrameSeconds, double secondsSinceInput, bool busy) {
    // At rest a 1/60 s display frame becomes 1/30 s, while a slower 1/24 s one stays.
    if (busy || secondsSinceInput < kRestAfterSeconds) return displayFrameSeconds;
    return std::max(displayFrameSeconds, kRestFrameSeconds);
}

} // namespace qm::backend
