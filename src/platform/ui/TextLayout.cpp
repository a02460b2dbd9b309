/*
 * Turns marked-up text into positioned, single-style runs. parseRichText splits the source into
 * spans of equal look; layoutText hands them to a Layouter, which decodes them into glyphs, breaks
 * them into lines and builds runs starting at x = 0, and then layoutText drops lines that don't
 * fit and shifts the rest into the box. Widths come from a TextMeasurer, normally the one shared
 * through textMeasurer and setTextMeasurer. Glyphs view the spans' own strings, so the spans must
 * stay alive and unchanged while a Layouter works.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace qm::ui {
namespace {

constexpr float kSlack = 1e-3f;  // float sums must not push a fitting word to the next line

// A static inside the function is built on first use, so a measurer can be installed even during
// static initialisation.
std::shared_ptr<const TextMeasurer>& installedMeasurer() {
    static std::shared_ptr<const TextMeasurer> m;
    return m;
}

// One code point; a malformed sequence yields U+FFFD and consumes one byte.
uint32_t decode(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xE2 shifted by 4 is 0xE, so three bytes. A stray
    // continuation byte matches no case and gets 0.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Strips the length bits from the lead byte. For E2 82 AC the mask 0x0F leaves 2, and the two
    // continuation bytes build 0x82 and then 0x20AC.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
            // Only the lead byte is skipped; the byte that broke the sequence is read again as a
            // possible start.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += len;
    return cp;
}

// Scripts written without spaces: a line may break between any two characters.
bool breaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

struct Glyph {
    uint32_t cp;
    std::string_view bytes;
    int span;
};

// Half-open. Spaces dropped at a wrap belong to neither line, so one line's end need not be the
// next one's begin.
struct LineRange {
    size_t begin, end;  // glyph indices
};

class Layouter {
public:
    Layouter(const std::vector<TextSpan>& spans, const TextSettings& s, const TextMeasurer& m)
        : spans_(spans), s_(s), m_(m) {
        for (size_t k = 0; k < spans.size(); ++k) {
            const std::string& t = spans[k].text;
            for (size_t i = 0; i < t.size();) {
                const size_t at = i;
                const uint32_t cp = decode(t, i);
                // Gets no glyph, so a CR LF pair breaks the line once.
                if (cp == '\r') continue;
                glyphs_.push_back({cp, std::string_view(t).substr(at, i - at), static_cast<int>(k)});
            }
        }
        // The lower limit of 1 keeps nextTabStop from dividing by zero when a measurer reports no
        // width for a space.
        tabWidth_ = std::max(1.0f, m_.measure(" ", s_.font, s_.pixelSize, {}) * static_cast<float>(std::max(1, s_.tabSize)));
    }

    std::vector<LineRange> breakLines(float maxWidth) const {
        std::vector<LineRange> lines;
        // Empty text has no lines, while text ending in a line break gets a final empty one: "a\n"
        // gives two.
        if (glyphs_.empty()) return lines;
        const bool wrap = s_.horizontalOverflow == HorizontalOverflow::Wrap;
        size_t p = 0;
        for (;;) {
            size_t end = p;
            while (end < glyphs_.size() && glyphs_[end].cp != '\n') ++end;
            breakParagraph(p, end, wrap, maxWidth, lines);
            if (end >= glyphs_.size()) break;
            p = end + 1;
        }
        return lines;
    }

    // Lays one line out from x = 0; returns its width.
    float runsOf(const LineRange& line, int index, std::vector<UITextRun>& out, std::string& plain) const {
        float x = 0;
        size_t start = line.begin;
        // Emits the glyphs from start up to `to` as one run and advances x. They must share a
        // span, since the look is taken from the first. Vertical position and height are left at 0
        // for layoutText to fill in.
        auto flush = [&](size_t to) {
            if (to <= start) return;
            const TextSpan& span = spans_[static_cast<size_t>(glyphs_[start].span)];
            UITextRun r;
            r.text = std::string(joined(start, to));
            r.box = Rect{x, 0, measure(start, to), 0};
            r.font = s_.font;
            r.pixelSize = s_.pixelSize;
            r.color = span.color;
            r.bold = span.style.bold;
            r.italic = span.style.italic;
            r.alignment = s_.alignment;
            r.line = index;
            x += r.box.width;
            out.push_back(std::move(r));
        };
        for (size_t k = line.begin; k < line.end; ++k) {
            plain += glyphs_[k].bytes;
            // A tab produces no run, only a jump in x, but it stays in the plain text of the line.
            if (glyphs_[k].cp == '\t') {
                flush(k);
                x = nextTabStop(x);
                start = k + 1;
            } else if (k > start && glyphs_[k].span != glyphs_[k - 1].span) {
                flush(k);
                start = k;
            }
        }
        flush(line.end);
        return x;
    }

    float lineHeight() const { return m_.lineHeight(s_.font, s_.pixelSize); }

private:
    bool isSpace(size_t k) const { return glyphs_[k].cp == ' ' || glyphs_[k].cp == 0x3000; }
    bool isTab(size_t k) const { return glyphs_[k].cp == '\t'; }

    // A position already on a stop moves to the next one: with stops every 40, x = 40 gives 80.
    // The slack makes 39.99 count as 40.
    float nextTabStop(float x) const { return (std::floor(x / tabWidth_ + kSlack) + 1) * tabWidth_; }

    // Glyphs [a, b) of one span, as the bytes they came from.
    std::string_view joined(size_t a, size_t b) const {
        const char* first = glyphs_[a].bytes.data();
        const char* last = glyphs_[b - 1].bytes.data() + glyphs_[b - 1].bytes.size();
        return {first, static_cast<size_t>(last - first)};
    }

    // Width of glyphs [a, b) (no tabs or breaks), one measure per span.
    float measure(size_t a, size_t b) const {
        float w = 0;
        while (a < b) {
            size_t e = a + 1;
            while (e < b && glyphs_[e].span == glyphs_[a].span) ++e;
            w += m_.measure(joined(a, e), s_.font, s_.pixelSize, spans_[static_cast<size_t>(glyphs_[a].span)].style);
            a = e;
        }
        return w;
    }

    // Greedy line breaking: each word goes on the current line if it fits. x includes the spaces
    // passed so far, while contentEnd stops after the last word or tab, so trailing spaces neither
    // force a wrap by themselves nor count in the line's width.
    void breakParagraph(size_t p, size_t end, bool wrap, float maxWidth, std::vector<LineRange>& lines) const {
        size_t lineBegin = p, contentEnd = p;
        float x = 0;
        bool hasContent = false, wrapped = false;
        // Ends the line at contentEnd, not at `next`, which leaves out the spaces before the
        // break. Setting wrapped then lets the loop drop spaces that open the following line.
        auto newLine = [&](size_t next) {
            lines.push_back({lineBegin, contentEnd});
            lineBegin = contentEnd = next;
            x = 0;
            hasContent = false;
            wrapped = true;
        };
        size_t i = p;
        while (i < end) {
            if (isTab(i)) {
                x = nextTabStop(x);
                hasContent = true;
                // Tabs count as content even at the end of a line, unlike spaces, and never cause
                // a wrap themselves.
                contentEnd = ++i;
                continue;
            }
            size_t j = i + 1;
            if (isSpace(i)) {
                while (j < end && isSpace(j)) ++j;
                // Spaces after a real line break are kept as indentation, because wrapped is still
                // false there.
                if (wrapped && !hasContent) lineBegin = contentEnd = j;  // no spaces at the start of a wrapped line
                else x += measure(i, j);
                i = j;
                continue;
            }
            // A character that breaks anywhere forms a unit by itself; other characters are
            // gathered up to the next space, tab or such character.
            if (!breaksAnywhere(glyphs_[i].cp))
                while (j < end && !isSpace(j) && !isTab(j) && !breaksAnywhere(glyphs_[j].cp)) ++j;
            const float w = measure(i, j);
            if (wrap && x + w > maxWidth + kSlack) {
                if (hasContent) {
                    // i stays put, so the same word is tried again on the empty line. hasContent
                    // is now false, which rules out a second pass through here.
                    newLine(i);
                    continue;
                }
                // With characters 10 wide and a limit of 35, an eight-letter word becomes pieces
                // of 3, 3 and 2. A single character wider than the line skips this branch and is
                // placed anyway, overflowing.
                if (j - i > 1) {
                    // A word longer than the line: cut it where it stops fitting,
                    // keeping at least one character so the text always advances.
                    size_t k = i + 1;
                    while (k < j && x + measure(i, k + 1) <= maxWidth + kSlack) ++k;
                    contentEnd = k;
                    newLine(k);
                    i = k;
                    continue;
                }
            }
            x += w;
            hasContent = true;
            contentEnd = i = j;
        }
        // Also runs for an empty paragraph, which is how blank lines keep their place.
        lines.push_back({lineBegin, contentEnd});
    }

    const std::vector<TextSpan>& spans_;
    const TextSettings& s_;
    const TextMeasurer& m_;
    std::vector<Glyph> glyphs_;
    float tabWidth_ = 1;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

struct OpenTag {
    enum Kind { Color, Bold, Italic } kind;
    Vector4 color;
};

// Replays the open tags from outermost to innermost, so the latest colour wins and closing it
// brings back the one before, or the base colour.
TextSpan lookOf(const std::vector<OpenTag>& open, Vector4 base) {
    TextSpan look{{}, base, {}};
    for (const OpenTag& t : open) {
        if (t.kind == OpenTag::Color) look.color = t.color;
        if (t.kind == OpenTag::Bold) look.style.bold = true;
        if (t.kind == OpenTag::Italic) look.style.italic = true;
    }
    return look;
}

// Applies one tag's effect; false when it is not a tag we understand.
bool applyTag(std::string_view tag, std::vector<OpenTag>& open) {
    auto close = [&](OpenTag::Kind kind) {
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (it->kind == kind) {
                // A reverse iterator's base is one element further on, so it takes std::next to
                // erase the tag that was found. The innermost tag of that kind goes, even if
                // others opened later: after "<b><i></b>" italic remains.
                open.erase(std::next(it).base());
                return true;
            }
        return false;
    };
    if (equalsIgnoreCase(tag, "b")) return open.push_back({OpenTag::Bold, {}}), true;
    if (equalsIgnoreCase(tag, "i")) return open.push_back({OpenTag::Italic, {}}), true;
    if (equalsIgnoreCase(tag, "/b")) return close(OpenTag::Bold);
    if (equalsIgnoreCase(tag, "/i")) return close(OpenTag::Italic);
    if (equalsIgnoreCase(tag, "/color")) return close(OpenTag::Color);
    if (startsWithIgnoreCase(tag, "color=")) {
        std::string_view value = tag.substr(6);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // An unreadable colour falls through to false, and the caller then keeps the tag as
        // visible text.
        if (auto c = parseColor(value)) return open.push_back({OpenTag::Color, *c}), true;
    }
    return false;
}

} // namespace

float FixedTextMeasurer::measure(std::string_view text, const std::string&, float pixelSize, FontStyle) const {
    return static_cast<float>(codePointCount(text)) * advance_ * pixelSize;
}

float FixedTextMeasurer::lineHeight(const std::string&, float pixelSize) const { return lineHeight_ * pixelSize; }

// The reference is borrowed: it ends if setTextMeasurer releases the last owner of the installed
// measurer. Installing null brings the fixed-width fallback back.
const TextMeasurer& textMeasurer() {
    static const FixedTextMeasurer fallback;
    const auto& m = installedMeasurer();
    return m ? *m : fallback;
}

void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) { installedMeasurer() = std::move(measurer); }

size_t codePointCount(std::string_view s) {
    size_t n = 0;
    // decode advances i by at least one byte, even on malformed input, so the loop ends.
    for (size_t i = 0; i < s.size(); ++n) decode(s, i);
    return n;
}

std::optional<Vector4> parseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        // Checking all digits first means the arithmetic below never sees -1.
        for (char c : hex)
            if (hexDigit(c) < 0) return std::nullopt;
        Vector4 out{0, 0, 0, 1};
        if (hex.size() == 3 || hex.size() == 4) {
            // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88. Without a fourth
            // digit alpha stays 1.
            for (size_t k = 0; k < hex.size(); ++k) out[static_cast<int>(k)] = static_cast<float>(hexDigit(hex[k]) * 17) / 255.0f;
            return out;
        }
        if (hex.size() == 6 || hex.size() == 8) {
            for (size_t k = 0; k < hex.size() / 2; ++k)
                out[static_cast<int>(k)] = static_cast<float>(hexDigit(hex[2 * k]) * 16 + hexDigit(hex[2 * k + 1])) / 255.0f;
            return out;
        }
        return std::nullopt;
    }
    static const struct {
        const char* name;
        const char* hex;
    } kNames[] = {
        {"red", "#ff0000"},     {"green", "#008000"},   {"blue", "#0000ff"},      {"white", "#ffffff"},
        {"black", "#000000"},   {"yellow", "#ffff00"},  {"orange", "#ffa500"},    {"grey", "#808080"},
        {"gray", "#808080"},    {"cyan", "#00ffff"},    {"aqua", "#00ffff"},      {"magenta", "#ff00ff"},
        {"fuchsia", "#ff00ff"}, {"purple", "#800080"},  {"brown", "#a52a2a"},     {"lime", "#00ff00"},
        {"maroon", "#800000"},  {"navy", "#000080"},    {"olive", "#808000"},     {"silver", "#c0c0c0"},
        {"teal", "#008080"},    {"darkblue", "#0000a0"}, {"lightblue", "#add8e6"},
    };
    for (const auto& n : kNames)
        if (equalsIgnoreCase(text, n.name)) return parseColor(n.hex);
    return std::nullopt;
}

std::vector<TextSpan> parseRichText(std::string_view text, Vector4 baseColor, bool rich) {
    std::vector<TextSpan> spans;
    std::vector<OpenTag> open;
    TextSpan look{{}, baseColor, {}};
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        // Text on either side of a tag that changed nothing joins one span, so it is measured and
        // drawn in one piece.
        if (!spans.empty() && spans.back().color == look.color && spans.back().style == look.style)
            spans.back().text += pending;
        else
            spans.push_back({pending, look.color, look.style});
        pending.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (rich && text[i] == '<') {
            const size_t end = text.find('>', i + 1);
            if (end != std::string_view::npos) {
                std::vector<OpenTag> next = open;
                if (applyTag(text.substr(i + 1, end - i - 1), next)) {
                    // The pending text was collected under the old look, so it must be stored
                    // before look changes.
                    flush();
                    open = std::move(next);
                    look = lookOf(open, baseColor);
                    i = end;
                    continue;
                }
            }
        }
        // A '<' that opens no known tag is kept and scanning goes on right after it. In "a < b
        // <b>x</b>" the first candidate, " b <b", fails, yet the real tag inside it is still
        // found.
        pending += text[i];
    }
    flush();
    return spans;
}

TextLayout layoutText(const std::vector<TextSpan>& spans, const TextSettings& settings, const Rect& box,
                      const TextMeasurer& measurer) {
    TextLayout out;
    const Layouter layouter(spans, settings, measurer);
    std::vector<LineRange> lines = layouter.breakLines(box.width);

    const float lineH = layouter.lineHeight();
    const float pitch = lineH * settings.lineSpacing;
    if (settings.verticalOverflow == VerticalOverflow::Truncate) {
        size_t fit = 0;
        // The first line needs its full height and each further one only the pitch. Line height
        // 20, pitch 30 and box height 85 give floor(65 / 30) + 1 = 3 lines. A box lower than one
        // line keeps none.
        if (box.height + kSlack >= lineH)
            fit = pitch > 0 ? static_cast<size_t>(std::floor((box.height - lineH) / pitch + kSlack)) + 1 : lines.size();
        if (fit < lines.size()) {
            lines.resize(fit);
            out.truncated = true;
        }
    }
    const size_t n = lines.size();
    const float total = n ? static_cast<float>(n - 1) * pitch + lineH : 0;
    const int anchor = static_cast<int>(settings.alignment);
    // The alignment value counts row by row: 5 gives column 2 and row 1, so middle right.
    const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float top = row == 0 ? box.yMax() : row == 1 ? box.center().y + total * 0.5f : box.y + total;

    for (size_t i = 0; i < n; ++i) {
        // runsOf starts each line at x = 0 and its width is known only afterwards, so the new runs
        // are remembered here and shifted once the left edge can be computed.
        const size_t first = out.runs.size();
        std::string plain;
        const float width = layouter.runsOf(lines[i], static_cast<int>(i), out.runs, plain);
        // A line wider than the box overhangs both sides when centred: 140 in a box of 100 starts
        // 20 before its left edge.
        const float left = column == 0 ? box.x : column == 1 ? box.x + (box.width - width) * 0.5f : box.xMax() - width;
        const float bottom = top - static_cast<float>(i) * pitch - lineH;
        for (size_t r = first; r < out.runs.size(); ++r) {
            out.runs[r].box.x += left;
            out.runs[r].box.y = bottom;
            out.runs[r].box.height = lineH;
        }
        out.lines.push_back(std::move(plain));
        out.size.x = std::max(out.size.x, width);
    }
    out.size.y = total;
    return out;
}

} // namespace qm::ui
