// Every text of the game, in every language, set in the fonts the game
// draws with: each character must come from a face that has a glyph for it,
// or the player would see a box (Vietnamese letters with stacked marks,
// kana and kanji, the typographic quotes). The table is walked field by
// field, so a text added to it later is checked too.
#include "backend/Fonts.h"

#include "platform/ui/TextLayout.h"
#include "text/TxtTrans.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace qm;

// Decodes UTF-8; a malformed byte reads as U+FFFD.
std::vector<char32_t> codePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string describe(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

class FontCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fonts_ = new Fonts();
        ready_ = fonts_->init();
    }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(ready_) << "no font found for the game's texts"; }
    void TearDown() override { TxtTrans::SetLang("EN"); }

    // The characters of `text` that would show as a box when set in the
    // font of `fontKey`, as the game draws it: its colour tags read, cut at
    // line breaks and tabs, each piece in the face the game picks for it.
    static std::vector<std::string> missing(const std::string& text, const std::string& fontKey, bool bold) {
        std::vector<std::string> out;
        for (const ui::TextSpan& span : ui::parseRichText(text, {1, 1, 1, 1})) {
            ui::FontStyle style = span.style;
            style.bold = style.bold || bold;
            std::string line;
            auto flush = [&] {
                for (const Fonts::Piece& piece : fonts_->pieces(line, fontKey, 32, style)) {
                    for (char32_t cp : codePoints(piece.text))
                        if (cp == 0xFFFD || !TTF_GlyphIsProvided32(piece.font, cp)) out.push_back(describe(cp));
                    // Set for real as well: a piece SDL_ttf cannot render is as lost as a box.
                    if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
                    SDL_Surface* s = TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), {255, 255, 255, 255});
                    if (!s || s->w <= 0) out.push_back("cannot render \"" + piece.text + "\"");
                    if (s) SDL_FreeSurface(s);
                }
                line.clear();
            };
            for (char c : span.text) {
                if (c == '\n' || c == '\t') flush();
                else line.push_back(c);
            }
            flush();
        }
        return out;
    }

    static inline Fonts* fonts_ = nullptr;
    static inline bool ready_ = false;
};

TEST_F(FontCoverage, EveryTextOfEveryLanguageHasAGlyphForEachCharacter) {
    for (const char* code : {"EN", "VN", "JP"}) {
        TxtTrans::SetLang(code);
        for (auto& [name, text] : TxtTrans::fields()) {
            // Captions are bold, the rest regular: both faces must cover the text.
            for (bool bold : {false, true}) {
                const std::vector<std::string> lost = missing(*text, TxtTrans::font, bold);
                EXPECT_TRUE(lost.empty()) << code << " " << name << (bold ? " (bold)" : "") << ": \"" << *text
                                          << "\" lacks " << ::testing::PrintToString(lost);
            }
        }
    }
}

TEST_F(FontCoverage, JapaneseHasAFaceOfItsOwn) {
    // Without one, kana and kanji would borrow the Latin face and show boxes.
    EXPECT_NE(fonts_->file(Fonts::Face::Japanese), fonts_->file(Fonts::Face::Latin));
    EXPECT_NE(fonts_->font(Fonts::Face::Japanese, 32, {}), nullptr);
}

TEST_F(FontCoverage, TheCheckFindsTheCharactersNoFaceHas) {
    // Letters with two stacked marks, kana and kanji in the Latin and the
    // Japanese key alike pass; characters of a private-use area, a script the
    // game never writes and a malformed byte do not.
    for (const char* key : {TxtTrans::fontLatin, TxtTrans::fontJapanese}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(missing("Tiếng Việt: ệ ẫ ở Ự ỹ, “Cây Mẹ”", key, false).empty());
        EXPECT_TRUE(missing("<color=yellow>マザーツリー 母なる樹</color>", key, true).empty());
        EXPECT_EQ(missing("a\xEE\x80\x80" "b", key, false), std::vector<std::string>{"U+E000"});
        EXPECT_EQ(missing("\xF0\x9D\x80\x80", key, false), std::vector<std::string>{"U+1D000"});
        EXPECT_EQ(missing("x\xFFy", key, false), std::vector<std::string>{"U+FFFD"});
    }
}

TEST_F(FontCoverage, AWordIsSetInOneFace) {
    // A Vietnamese word inside Japanese text takes the Latin face whole,
    // its plain letters too; the Japanese around it keeps its own face.
    const auto pieces = fonts_->pieces("言語 Tiếng Việt です", TxtTrans::fontJapanese, 32, {});
    const auto faceOf = [&](std::string_view part) -> TTF_Font* {
        for (const Fonts::Piece& p : pieces)
            if (p.text.find(part) != std::string::npos) return p.font;
        return nullptr;
    };
    ASSERT_NE(faceOf("Tiếng"), nullptr) << "split inside the word";
    ASSERT_NE(faceOf("Việt"), nullptr) << "split inside the word";
    EXPECT_EQ(faceOf("Tiếng"), fonts_->font(Fonts::Face::Latin, 32, {}));
    EXPECT_EQ(faceOf("言語"), fonts_->font(Fonts::Face::Japanese, 32, {}));
    EXPECT_EQ(faceOf("です"), fonts_->font(Fonts::Face::Japanese, 32, {}));
    std::string joined;
    for (const Fonts::Piece& p : pieces) joined += p.text;
    EXPECT_EQ(joined, "言語 Tiếng Việt です");
}

} // namespace
