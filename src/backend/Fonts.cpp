#include "backend/Fonts.h"

#include "platform/Log.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <strings.h>

namespace qm {
namespace {

#ifndef __EMSCRIPTEN__
struct Match {
    std::string file;
    std::string family;
};

// Asks fontconfig for a family (or any family) that covers `lang`. A match
// that is not the asked-for family, or does not cover the language, is no match.
std::optional<Match> findFont(const char* family, const char* lang, bool bold) {
    FcPattern* pat = FcPatternCreate();
    if (family) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddLangSet(pat, FC_LANG, langs);
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* found = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    FcLangSetDestroy(langs);
    if (!found) return std::nullopt;

    std::optional<Match> match;
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    FcLangSet* covers = nullptr;
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch &&
        FcPatternGetLangSet(found, FC_LANG, 0, &covers) == FcResultMatch) {
        const bool familyOk = !family || strcasecmp(reinterpret_cast<const char*>(name), family) == 0;
        const bool langOk = FcLangSetHasLang(covers, reinterpret_cast<const FcChar8*>(lang)) != FcLangDifferentLang;
        const bool weightOk = !bold || weight >= FC_WEIGHT_BOLD;
        if (familyOk && langOk && weightOk)
            match = Match{reinterpret_cast<const char*>(file), reinterpret_cast<const char*>(name)};
    }
    FcPatternDestroy(found);
    return match;
}

// The first of the preferred families that is installed, else whatever
// fontconfig has for the language.
std::optional<Match> findFamily(std::initializer_list<const char*> families, const char* lang, bool bold) {
    for (const char* f : families)
        if (auto m = findFont(f, lang, bold)) return m;
    return findFont(nullptr, lang, bold);
}

#endif

// Decodes one code point; malformed bytes read as U+FFFD, one byte each.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

class FontMeasurer final : public ui::TextMeasurer {
public:
    explicit FontMeasurer(Fonts& fonts) : fonts_(fonts) {}
    float measure(std::string_view text, const std::string& font, float pixelSize,
                  ui::FontStyle style) const override {
        int total = 0;
        for (const Fonts::Piece& p : fonts_.pieces(text, font, pixelSize, style)) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(p.font, p.text.c_str(), &w, &h) == 0) total += w;
        }
        return static_cast<float>(total) * scale(pixelSize);
    }
    float lineHeight(const std::string& font, float pixelSize) const override {
        TTF_Font* f = fonts_.lineFont(font, pixelSize);
        return f ? static_cast<float>(TTF_FontHeight(f)) * scale(pixelSize) : pixelSize;
    }

private:
    // Fonts open at whole pixel sizes; scale to the asked-for fractional size.
    static float scale(float pixelSize) { return pixelSize / static_cast<float>(fontPixelSize(pixelSize)); }
    Fonts& fonts_;
};

// The text table's Japanese font key (and the language codes) put the
// Japanese face first; every other key ("latin", "Default") the Latin one.
bool japaneseFirst(const std::string& fontKey) {
    return fontKey == "japanese" || fontKey == "JP" || fontKey == "ja";
}

} // namespace

int fontPixelSize(float pixelSize) { return std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 512); }

Fonts::~Fonts() {
    for (auto& [key, f] : open_) TTF_CloseFont(f);
    if (started_) TTF_Quit();
}

bool Fonts::init() {
    if (TTF_Init() != 0) {
        Log::error(std::string("Fonts: SDL_ttf does not start: ") + TTF_GetError());
        return false;
    }
    started_ = true;
#ifdef __EMSCRIPTEN__
    // The browser has no fontconfig: the page's data carries the fonts, cut
    // at build time to the characters of the game's texts.
    latin_ = {"Noto Sans", "/fonts/latin-regular.ttf", "/fonts/latin-bold.ttf"};
    japanese_ = {"Noto Sans CJK JP", "/fonts/japanese-regular.otf", {}};
    Log::info("Fonts: Latin and Vietnamese text in " + latin_.name + ", Japanese in " + japanese_.name);
    return true;
#else
    if (!FcInit()) Log::warning("Fonts: fontconfig does not start; looking for fonts anyway");

    if (auto m = findFamily({"Noto Sans", "DejaVu Sans"}, "vi", false)) {
        latin_ = {m->family, m->file, {}};
        if (auto b = findFont(m->family.c_str(), "vi", true)) latin_.bold = b->file;
        Log::info("Fonts: Latin and Vietnamese text in " + latin_.name + " (" + latin_.regular + ")");
    } else {
        Log::error("Fonts: no font for Latin and Vietnamese text (install fonts-noto-core or fonts-dejavu-core)");
    }
    if (auto m = findFamily({"IPAGothic", "Noto Sans CJK JP"}, "ja", false)) {
        japanese_ = {m->family, m->file, {}};
        if (auto b = findFont(m->family.c_str(), "ja", true)) japanese_.bold = b->file;
        Log::info("Fonts: Japanese text in " + japanese_.name + " (" + japanese_.regular + ")");
    } else {
        Log::warning("Fonts: no Japanese font (install fonts-ipafont-gothic or fonts-noto-cjk); "
                     "Japanese text falls back to " + (latin_.name.empty() ? std::string("nothing") : latin_.name) +
                     " and may show boxes");
    }
    if (latin_.regular.empty()) latin_ = japanese_;
    if (japanese_.regular.empty()) japanese_ = latin_;
    return !latin_.regular.empty();
#endif
}

TTF_Font* Fonts::font(Face face, int pixelSize, ui::FontStyle style) {
    const auto key = std::make_tuple(face, pixelSize, style.bold, style.italic);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    const Family& fam = face == Face::Latin ? latin_ : japanese_;
    const bool ownBold = style.bold && !fam.bold.empty();
    const std::string& file = ownBold ? fam.bold : fam.regular;
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!f && !file.empty()) Log::error("Fonts: cannot open " + file + ": " + TTF_GetError());
    if (f) {
        int flags = TTF_STYLE_NORMAL;
        if (style.bold && !ownBold) flags |= TTF_STYLE_BOLD;
        if (style.italic) flags |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(f, flags);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    open_[key] = f;
    return f;
}

TTF_Font* Fonts::lineFont(const std::string& fontKey, float pixelSize, ui::FontStyle style) {
    const Face first = japaneseFirst(fontKey) ? Face::Japanese : Face::Latin;
    return font(first, fontPixelSize(pixelSize), style);
}

std::vector<Fonts::Piece> Fonts::pieces(std::string_view text, const std::string& fontKey, float pixelSize,
                                        ui::FontStyle style) {
    const int px = fontPixelSize(pixelSize);
    const bool japanese = japaneseFirst(fontKey);
    const Face firstFace = japanese ? Face::Japanese : Face::Latin;
    const Face secondFace = japanese ? Face::Latin : Face::Japanese;
    // The other face opens only for a character the first lacks: an open
    // Japanese face costs a third of a megabyte a size, and English text
    // hardly ever needs it.
    TTF_Font* first = font(firstFace, px, style);
    TTF_Font* second = nullptr;
    bool secondOpened = false;
    if (!first) {
        first = font(secondFace, px, style);
        secondOpened = true;
    }
    std::vector<Piece> out;
    if (!first) return out;
    const bool oneFace = secondOpened || latin_.regular == japanese_.regular;
    auto other = [&]() -> TTF_Font* {
        if (!secondOpened) {
            second = font(secondFace, px, style);
            secondOpened = true;
        }
        return second;
    };
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const char32_t cp = nextCodePoint(text, i);
        TTF_Font* f = first;
        if (cp < 0x80) {
            // Spaces, digits and Latin letters go on in the piece they are in.
            if (!out.empty()) f = out.back().font;
        } else if (!TTF_GlyphIsProvided32(first, cp)) {
            if (!oneFace && other() && TTF_GlyphIsProvided32(second, cp)) f = second;
            else if (cp != 0xFFFD && missing_.insert(cp).second) {
                // It will show as a box: say which character, once.
                char text[64];
                std::snprintf(text, sizeof text, "Fonts: no glyph for U+%04X", static_cast<unsigned>(cp));
                Log::warning(text);
            }
        }
        if (out.empty() || out.back().font != f) {
            // A word is set in one face: the letters of this word already in
            // the other face's piece ("Ti" of "Tiếng" in Japanese text) move
            // over with it, so no word is drawn in two faces.
            std::string carried;
            if (!out.empty() && cp >= 0x80) {
                std::string& before = out.back().text;
                size_t cut = before.size();
                while (cut > 0 && std::isalnum(static_cast<unsigned char>(before[cut - 1]))) --cut;
                carried = before.substr(cut);
                before.erase(cut);
                if (before.empty()) out.pop_back();
            }
            if (!out.empty() && out.back().font == f) out.back().text.append(carried);
            else out.push_back({f, std::move(carried)});
        }
        out.back().text.append(text.substr(start, i - start));
    }
    return out;
}

std::shared_ptr<const ui::TextMeasurer> Fonts::measurer() { return std::make_shared<FontMeasurer>(*this); }

} // namespace qm
