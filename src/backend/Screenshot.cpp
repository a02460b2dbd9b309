/*
 * Copies the finished frame out of the back buffer into a PNG on disk, and separately picks an
 * unused path for such a file. The save reads the pixels from GL, turns them upright, makes them
 * opaque and hands them to SDL_image through a temporary surface. It needs a current GL context
 * and must run before the buffers are swapped. The two functions share no state.
 */
#include "backend/Screenshot.h"

#include "backend/Gl.h"
#include "platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace qm {

bool saveScreenshot(const std::string& file, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // Widening to size_t before multiplying keeps the byte count from overflowing int on a very
    // large frame.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (!gl::isES()) glReadBuffer(GL_BACK);
    // Pack alignment is context-wide state, so it is set here. RGBA rows are a multiple of 4
    // bytes, so no padding is added and the row arithmetic below holds.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl::checkErrors("reading the screen back");

    // GL reads bottom row first; PNG rows go top down. The screen is opaque.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row], &pixels[static_cast<size_t>(height - 1 - y) * row], row);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;

    // The surface borrows the memory of `flipped` without copying it, so the vector has to outlive
    // `s`.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), width, height, 32, static_cast<int>(row),
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        Log::error(std::string("Screenshot: ") + SDL_GetError());
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // With an error code this call does not throw. A folder that could not be made shows up as a
    // failed save just below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    if (ok) Log::info("Screenshot: saved " + file);
    else Log::error("Screenshot: cannot write " + file + ": " + IMG_GetError());
    return ok;
}

std::string screenshotFileName() {
    std::filesystem::path dir;
    if (const char* pics = std::getenv("XDG_PICTURES_DIR"); pics && *pics) {
        dir = pics;
    } else {
        const char* home = std::getenv("HOME");
        dir = std::filesystem::path(home && *home ? home : ".") / "Pictures" / "Quillmere";
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = dir / ("Quillmere-" + std::string(stamp) + ".png");
    // The stamp is only precise to a second, so a second shot within it gets "-2", the next "-3",
    // and so on.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = dir / ("Quillmere-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file.string();
}

} // namespace qm
