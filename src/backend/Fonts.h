#pragma once
// The game's fonts through SDL_ttf. Latin and Vietnamese come from Noto Sans
// (or DejaVu Sans), Japanese from IPA Gothic (or Noto Sans CJK), all found
// through fontconfig. Each character is set in the face that has it, so a
// Japanese name inside English text shows, and Vietnamese letters inside
// Japanese text never turn into boxes.
//
// Sizes are pixels: SDL_ttf's point size at its 72 dpi default.
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <SDL_ttf.h>

#include "platform/ui/TextLayout.h"

namespace qm {

class Fonts {
public:
    enum class Face { Latin, Japanese };

    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Starts SDL_ttf and finds the font files, logging which ones it uses.
    // False when no font at all was found (text then draws nothing).
    bool init();

    // An open font, nullptr when the face has no file. Cached per face, size and style.
    TTF_Font* font(Face face, int pixelSize, ui::FontStyle style);

    // A string cut where it changes face: each piece in the face that has
    // its characters. `fontKey` "japanese" (the text table's key; also "JP"
    // or "ja") prefers the Japanese face, anything else the Latin one; spaces and ASCII punctuation stay with
    // the piece they are in.
    struct Piece {
        TTF_Font* font;
        std::string text;
    };
    std::vector<Piece> pieces(std::string_view text, const std::string& fontKey, float pixelSize, ui::FontStyle style);
    // The font a line of this key is measured with (its height is the line's).
    TTF_Font* lineFont(const std::string& fontKey, float pixelSize, ui::FontStyle style = {});

    const std::string& file(Face face) const { return face == Face::Latin ? latin_.regular : japanese_.regular; }
    // How many faces at a size and style are open.
    size_t openCount() const { return open_.size(); }

    // What the interface lays text out with: widths and line heights from
    // the same fonts that draw it.
    std::shared_ptr<const ui::TextMeasurer> measurer();

private:
    struct Family {
        std::string name;
        std::string regular;
        std::string bold;  // empty: SDL_ttf emboldens the regular file
    };
    Family latin_, japanese_;
    std::map<std::tuple<Face, int, bool, bool>, TTF_Font*> open_;
    std::set<char32_t> missing_;  // characters no face draws, each logged once
    bool started_ = false;
};

// Pixel sizes are whole numbers for SDL_ttf; keep tiny sizes readable.
int fontPixelSize(float pixelSize);

} // namespace qm
