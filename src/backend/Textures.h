#pragma once
// Pictures on the GPU: sprites read with SDL_image from the assets root and
// text rasterised by SDL_ttf. Every texture is stored sRGB-encoded, so the 3D
// pass samples linear colour and the interface pass re-encodes it.
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>

#include "backend/Fonts.h"
#include "backend/Gl.h"

namespace qm {

struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

// Uploads a surface with its top row at the top of the texture (v = 1), so
// texture coordinates run up like the screen's. Mipmaps for pictures that
// get scaled down.
Texture uploadSurface(SDL_Surface* surface, bool mipmaps);
void destroyTexture(Texture& texture);

class SpriteCache {
public:
    ~SpriteCache();
    // The picture at a resource path ("ui/button", with or without ".png"),
    // nullptr when missing (logged once per path).
    const Texture* sprite(const std::string& resourcePath);
    // One opaque white texel: flat colours draw with it.
    const Texture& white();

private:
    std::unordered_map<std::string, Texture> loaded_;
    Texture white_;
};

// Strings rendered white at a pixel size, reused while they stay on screen
// and dropped a few seconds after they were last drawn (damage numbers
// change every hit).
class TextCache {
public:
    explicit TextCache(Fonts& fonts) : fonts_(fonts) {}
    ~TextCache();

    struct Entry {
        Texture texture;
        float scale = 1;  // from the font's whole pixel size to the asked-for one
        int lastUsed = 0;
    };
    // nullptr for empty text or when no font renders it. `mipmapped` for
    // text drawn smaller than it was rasterised (text in the world).
    const Entry* text(std::string_view text, const std::string& fontKey, float pixelSize, ui::FontStyle style,
                      bool mipmapped = false);
    // Call once a frame: forgets what was not drawn for a while.
    void endFrame();
    size_t size() const { return entries_.size(); }

private:
    Fonts& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    int frame_ = 0;
};

} // namespace qm
