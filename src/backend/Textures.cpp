/*
 * Turns SDL surfaces into GL textures and keeps two caches on top of that: pictures by resource
 * path, and rendered strings by font, size, style and text. Both caches upload on the first
 * request and answer later ones from memory. Pictures stay until their cache is destroyed, while
 * strings are dropped after going unused for a while, which depends on endFrame being called once
 * a frame. All of it, the destructors included, needs the GL context to be current.
 */
#include "backend/Textures.h"

#include "platform/Log.h"
#include "platform/Resources.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace qm {

// The caller keeps ownership of `surface`, as the work is done on a converted copy. A null surface
// or a failed conversion gives a texture whose id is 0, which callers test for.
Texture uploadSurface(SDL_Surface* surface, bool mipmaps) {
    Texture t;
    if (!surface) return t;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) {
        Log::error(std::string("Textures: cannot convert a picture: ") + SDL_GetError());
        return t;
    }
    t.width = rgba->w;
    t.height = rgba->h;
    // GL's first row is the bottom one.
    std::vector<unsigned char> pixels(static_cast<size_t>(t.width) * t.height * 4);
    SDL_LockSurface(rgba);
    // Source rows are stepped by pitch because SDL may pad them, while the destination is tightly
    // packed. With 4 rows, source row 0 lands in row 3.
    for (int y = 0; y < t.height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(t.height - 1 - y) * t.width * 4],
                    static_cast<unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(t.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);

    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Kept in sRGB as loaded: the interface draws them as they are, without
    // a conversion in its shader; the world's pictures turn them to linear
    // light themselves.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // A mipmap filter on a texture without its smaller levels would make it incomplete, so the
    // filter follows the flag that also generates them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops linear filtering at an edge from blending in the opposite side of the
    // picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

void destroyTexture(Texture& texture) {
    if (texture.id) glDeleteTextures(1, &texture.id);
    // Resetting the id makes a second call harmless.
    texture = {};
}

// ---- sprites ----

SpriteCache::~SpriteCache() {
    for (auto& [path, t] : loaded_) destroyTexture(t);
    destroyTexture(white_);
}

const Texture* SpriteCache::sprite(const std::string& resourcePath) {
    if (auto it = loaded_.find(resourcePath); it != loaded_.end()) return it->second.id ? &it->second : nullptr;
    // The empty entry goes in before any check, so a path that fails is remembered as id 0: later
    // calls return nullptr at once, without touching the disk or logging again. Only the late-file
    // case takes the entry out.
    Texture& t = loaded_[resourcePath];
    if (!Resources::isSafePath(resourcePath)) return nullptr;
    // The path with ".png" added is tried first, so "icons/key" finds "icons/key.png" before a
    // file named exactly "icons/key".
    auto file = Resources::resolve(resourcePath + ".png");
    if (!file) file = Resources::resolve(resourcePath);
    if (!file) {
        // One of the phone build's late files: asked for again until it lands.
        if (Resources::lateFilesArriving()) {
            loaded_.erase(resourcePath);
            return nullptr;
        }
        Log::warning("Textures: no picture " + resourcePath);
        return nullptr;
    }
    SDL_Surface* s = IMG_Load(file->c_str());
    if (!s) {
        Log::warning("Textures: cannot read " + *file + ": " + IMG_GetError());
        return nullptr;
    }
    t = uploadSurface(s, true);
    SDL_FreeSurface(s);
    return t.id ? &t : nullptr;
}

// Made on first use, since creating it needs a GL context.
const Texture& SpriteCache::white() {
    if (!white_.id) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_FillRect(s, nullptr, 0xFFFFFFFF);
        white_ = uploadSurface(s, false);
        SDL_FreeSurface(s);
    }
    return white_;
}

// ---- text ----

namespace {
constexpr int kTextKeepFrames = 180;  // about three seconds at 60 fps
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) destroyTexture(e.texture);
}

namespace {

// Renders the pieces side by side on one surface, their baselines lined up.
SDL_Surface* renderPieces(const std::vector<Fonts::Piece>& pieces) {
    const SDL_Color white{255, 255, 255, 255};
    if (pieces.size() == 1) return TTF_RenderUTF8_Blended(pieces[0].font, pieces[0].text.c_str(), white);
    std::vector<SDL_Surface*> parts;
    int width = 0, ascent = 0, descent = 0;
    for (const Fonts::Piece& p : pieces) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), white);
        if (!s) continue;
        parts.push_back(s);
        width += s->w;
        ascent = std::max(ascent, TTF_FontAscent(p.font));
        // The tallest ascent and the deepest descent are tracked separately, because they may come
        // from different fonts. Ascents of 20 and 26 with heights of 25 and 34 give descents of 5
        // and 8: the surface is 34 high, and the first piece starts 6 pixels down.
        descent = std::max(descent, s->h - TTF_FontAscent(p.font));
    }
    SDL_Surface* out = nullptr;
    if (!parts.empty()) {
        out = SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888);
        // Clear white, like the rendered glyphs, so filtering leaves no dark fringe.
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        int x = 0;
        size_t k = 0;
        for (const Fonts::Piece& p : pieces) {
            if (k >= parts.size()) break;
            SDL_Surface* s = parts[k++];
            // Without blending, the glyph's alpha is copied as it is rather than mixed with the
            // clear background.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, ascent - TTF_FontAscent(p.font), s->w, s->h};
            SDL_BlitSurface(s, nullptr, out, &at);
            x += s->w;
        }
    }
    for (SDL_Surface* s : parts) SDL_FreeSurface(s);
    return out;
}

} // namespace

const TextCache::Entry* TextCache::text(std::string_view text, const std::string& fontKey, float pixelSize,
                                        ui::FontStyle style, bool mipmapped) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (text.empty() || !(pixelSize > 0)) return nullptr;
    // The key holds whatever changes the texture: font, rasterised size, style, mipmaps and text.
    std::string key;
    key.reserve(text.size() + 32);
    key.append(fontKey)
        .append("|")
        .append(std::to_string(fontPixelSize(pixelSize)))
        .append(style.bold ? "b" : "")
        .append(style.italic ? "i" : "")
        .append(mipmapped ? "m" : "")
        .append("|")
        .append(text);
    if (auto it = entries_.find(key); it != entries_.end()) {
        // Each hit renews the entry, so text drawn every frame is not swept away by endFrame.
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const std::vector<Fonts::Piece> pieces = fonts_.pieces(text, fontKey, pixelSize, style);
    if (pieces.empty()) return nullptr;
    SDL_Surface* s = renderPieces(pieces);
    if (!s) return nullptr;
    Entry e;
    e.texture = uploadSurface(s, mipmapped);
    // The glyphs are rasterised at the size fontPixelSize gives, and the scale is the factor from
    // that size back to the one asked for.
    e.scale = pixelSize / static_cast<float>(fontPixelSize(pixelSize));
    e.lastUsed = frame_;
    SDL_FreeSurface(s);
    return &(entries_[key] = e);
}

// Sweeps on every 30th frame only, so an entry can outlive the limit a little. Text last used at
// frame 100 is 170 frames old at the sweep on 270 and stays; at 300 it is 200 old and goes. Do not
// hold an entry pointer across this call, as it may be erased here.
void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            destroyTexture(it->second.texture);
            // erase returns the next iterator, so the loop advances by hand only when the entry is
            // kept.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace qm
