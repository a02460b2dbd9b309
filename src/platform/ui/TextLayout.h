#pragma once
// Turning a label's text into positioned lines: the rich-text markup, word
// wrapping, tabs, alignment and overflow. Widths come from a TextMeasurer;
// headless runs use a fixed advance per character and the backend installs
// one that asks the real fonts, so the runs it draws fit exactly.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIDrawList.h"

namespace qm::ui {

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool operator==(const FontStyle&) const = default;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width in pixels of `text` (UTF-8 without line breaks or tabs) set in
    // the font with key `font` at `pixelSize` pixels.
    virtual float measure(std::string_view text, const std::string& font, float pixelSize,
                          FontStyle style) const = 0;
    // Height in pixels of one line box (ascent plus descent).
    virtual float lineHeight(const std::string& font, float pixelSize) const = 0;
};

// Every code point is advance × pixelSize wide and a line is
// lineHeight × pixelSize tall, whatever the font and style.
class FixedTextMeasurer final : public TextMeasurer {
public:
    explicit FixedTextMeasurer(float advance = 0.5f, float lineHeight = 1.0f)
        : advance_(advance), lineHeight_(lineHeight) {}
    float measure(std::string_view text, const std::string& font, float pixelSize,
                  FontStyle style) const override;
    float lineHeight(const std::string& font, float pixelSize) const override;

private:
    float advance_;
    float lineHeight_;
};

// The measurer labels lay out with: the installed one, or a default
// FixedTextMeasurer until something is installed.
const TextMeasurer& textMeasurer();
// nullptr goes back to the default.
void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);

// Code points in UTF-8 text (a stray byte counts as one).
size_t codePointCount(std::string_view utf8);

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name (red, green,
// blue, white, black, yellow, orange, grey/gray, cyan/aqua, magenta/fuchsia,
// purple, brown, lime, maroon, navy, olive, silver, teal, darkblue,
// lightblue). Case does not matter.
std::optional<Vector4> parseColor(std::string_view text);

// A stretch of text with one look.
struct TextSpan {
    std::string text;
    Vector4 color{1, 1, 1, 1};
    FontStyle style;
};

// Splits markup into spans. Understood, and nestable: <color=VALUE> (VALUE
// as for parseColor, optionally in quotes), <b>, <i> and their closing tags;
// a closing tag ends the most recent open tag of its kind. Anything else
// that looks like a tag (unknown names, bad colours, a closing tag with
// nothing open) stays in the text as typed, and tags left open run to the
// end. Without `rich`, the text is one span as it stands.
std::vector<TextSpan> parseRichText(std::string_view text, Vector4 baseColor, bool rich = true);

enum class HorizontalOverflow {
    Wrap,     // break lines to fit the rect's width (between words; CJK between characters)
    Overflow  // only break at '\n'; lines may run past the rect
};
enum class VerticalOverflow {
    Truncate,  // drop the lines that do not fit in the rect's height
    Overflow   // keep every line, even past the rect
};

struct TextSettings {
    std::string font = "Default";
    float pixelSize = 16;
    // Line pitch as a multiple of the font's line height.
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
    // Tab stops every this many space widths, from the rect's left edge.
    int tabSize = 4;
};

struct TextLayout {
    // The pieces to draw, in reading order; each run's `line` says which
    // line it belongs to. `clip` is left empty for the caller.
    std::vector<UITextRun> runs;
    // Each kept line as plain text (tabs kept, trailing spaces dropped).
    std::vector<std::string> lines;
    // Widest line and the kept lines' total height, in pixels.
    Vector2 size{0, 0};
    // Some lines were dropped by VerticalOverflow::Truncate.
    bool truncated = false;
};

TextLayout layoutText(const std::vector<TextSpan>& spans, const TextSettings& settings, const Rect& box,
                      const TextMeasurer& measurer = textMeasurer());

} // namespace qm::ui
