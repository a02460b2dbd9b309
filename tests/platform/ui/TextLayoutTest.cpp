/*
 * Checks text layout without a canvas or any components: parseRichText() turns markup into
 * coloured, styled spans, and layoutText() breaks those into lines and positioned runs. Most tests
 * go through lay(), which joins the two steps with a fixed measurer so that expected positions can
 * be worked out by hand. Boxes grow upwards from their bottom-left corner, so the first line has
 * the highest y. The parser and the code point counter are also tested directly.
 */
#include "platform/ui/TextLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qm;
using namespace qm::ui;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// With the fixed measurer at 10 px every character is 5 px wide and a line 10 px tall.
namespace {

// White is the base colour handed to the parser, so text outside colour tags is expected to come
// out white.
const Vector4 kWhite{1, 1, 1, 1};
const Vector4 kRed{1, 0, 0, 1};
const Vector4 kBlue{0, 0, 1, 1};

// The settings are taken by value because the pixel size is overwritten here; a size chosen by the
// caller has no effect.
TextLayout lay(const std::string& text, Rect box, TextSettings s = {}) {
    s.pixelSize = 10;
    return layoutText(parseRichText(text, kWhite), s, box, FixedTextMeasurer());
}

// Runs are finer than lines: one line splits where its colour changes or a tab falls.
std::vector<std::string> runTexts(const TextLayout& l) {
    std::vector<std::string> out;
    for (const UITextRun& r : l.runs) out.push_back(r.text);
    return out;
}

} // namespace

TEST(TextLayoutTest, WrapsBetweenWordsAndCutsWordsLongerThanALine) {
    struct Case {
        std::string text;
        float width;
        HorizontalOverflow overflow;
        std::vector<std::string> lines;
    };
    const auto wrap = HorizontalOverflow::Wrap;
    // Eleven characters need 55 px, so 55 keeps one line and 54 breaks it. A word too long for a
    // line still starts on a new one: after "go" and a space a letter would fit, yet "abcd" begins
    // below. Japanese text has no spaces and is cut between characters, four to 20 px. A final
    // newline adds an empty line, while empty text gives no lines at all.
    const std::vector<Case> cases = {
        {"hello world", 40, wrap, {"hello", "world"}},
        {"hello world", 55, wrap, {"hello world"}},  // exactly fits
        {"hello world", 54, wrap, {"hello", "world"}},
        {"hello    world", 30, wrap, {"hello", "world"}},  // no spaces kept at the break
        {"  indented", 100, wrap, {"  indented"}},  // but kept at a paragraph's start
        {"abcdefghij", 20, wrap, {"abcd", "efgh", "ij"}},
        {"go abcdefghij", 20, wrap, {"go", "abcd", "efgh", "ij"}},
        {"a\nb", 100, wrap, {"a", "b"}},
        {"a\r\n\nb", 100, wrap, {"a", "", "b"}},
        {"last\n", 100, wrap, {"last", ""}},
        {"Xin chào các bạn", 50, wrap, {"Xin chào", "các bạn"}},
        {"日本語のテキスト", 20, wrap, {"日本語の", "テキスト"}},
        {"hello world", 20, HorizontalOverflow::Overflow, {"hello world"}},
        {"", 100, wrap, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings s;
        s.horizontalOverflow = c.overflow;
        // The box is 500 px tall, so height plays no part in these cases.
        EXPECT_THAT(lay(c.text, {0, 0, c.width, 500}, s).lines, ElementsAreArray(c.lines));
    }
}

TEST(TextLayoutTest, PlacesTheTextNineWaysInsideItsRect) {
    struct Case {
        TextAnchor anchor;
        Vector2 at;  // bottom-left of the line box
    };
    // The text is 10×10 in a 100×50 box, which leaves 90 px across and 40 px up; centring takes
    // half of each, 45 and 20.
    const std::vector<Case> cases = {
        {TextAnchor::UpperLeft, {0, 40}},   {TextAnchor::UpperCenter, {45, 40}}, {TextAnchor::UpperRight, {90, 40}},
        {TextAnchor::MiddleLeft, {0, 20}},  {TextAnchor::MiddleCenter, {45, 20}}, {TextAnchor::MiddleRight, {90, 20}},
        {TextAnchor::LowerLeft, {0, 0}},    {TextAnchor::LowerCenter, {45, 0}},   {TextAnchor::LowerRight, {90, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextSettings s;
        s.alignment = c.anchor;
        const TextLayout l = lay("ab", {0, 0, 100, 50}, s);
        ASSERT_EQ(l.runs.size(), 1u);
        EXPECT_EQ(l.runs[0].box, (Rect{c.at.x, c.at.y, 10, 10}));
        EXPECT_EQ(l.runs[0].alignment, c.anchor);
    }

    // Each line is aligned on its own; the block is centred as a whole.
    TextSettings s;
    s.alignment = TextAnchor::MiddleCenter;
    const TextLayout l = lay("ab\nabcd", {100, 100, 100, 50}, s);
    ASSERT_EQ(l.runs.size(), 2u);
    // Two lines are 20 px tall, so centring leaves 15 px below the block: the lower line sits at
    // 115 and the upper at 125. Across, "ab" starts at 100 + 45 and "abcd" at 100 + 40.
    EXPECT_EQ(l.runs[0].box, (Rect{145, 125, 10, 10}));
    EXPECT_EQ(l.runs[1].box, (Rect{140, 115, 20, 10}));
    EXPECT_EQ(l.size, Vector2(20, 20));
}

TEST(TextLayoutTest, LineSpacingSetsThePitchAndTruncateKeepsOnlyWholeLines) {
    TextSettings s;
    s.lineSpacing = 1.5f;
    TextLayout l = lay("one\ntwo\nsix", {0, 0, 100, 50}, s);
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_FLOAT_EQ(l.runs[0].box.y, 40);
    EXPECT_FLOAT_EQ(l.runs[1].box.y, 25);
    EXPECT_FLOAT_EQ(l.runs[2].box.y, 10);
    // The spacing stretches the step between lines to 15 px, but the last line adds just its own
    // 10: 15 + 15 + 10 = 40.
    EXPECT_FLOAT_EQ(l.size.y, 40);
    EXPECT_FALSE(l.truncated);

    s.verticalOverflow = VerticalOverflow::Truncate;
    // Two lines need 15 + 10 = 25 px and fit exactly; the third would need 40. In the 9 px box
    // below not even one 10 px line fits, so nothing is kept.
    l = lay("one\ntwo\nsix", {0, 0, 100, 25}, s);
    EXPECT_THAT(l.lines, ElementsAre("one", "two"));
    EXPECT_TRUE(l.truncated);
    EXPECT_TRUE(lay("one", {0, 0, 100, 9}, s).lines.empty());
}

TEST(TextLayoutTest, ColourTagsNestAndSplitALineIntoRuns) {
    const TextLayout l = lay("a<color=#ff0000>b<color=blue>c</color>d</color>e", {0, 0, 100, 20});
    EXPECT_THAT(runTexts(l), ElementsAre("a", "b", "c", "d", "e"));
    // Closing the inner tag goes back to the enclosing red, not to the base colour.
    const std::vector<Vector4> colours = {kWhite, kRed, kBlue, kRed, kWhite};
    for (size_t i = 0; i < l.runs.size(); ++i) {
        EXPECT_EQ(l.runs[i].color, colours[i]) << i;
        EXPECT_FLOAT_EQ(l.runs[i].box.x, 5.0f * static_cast<float>(i));
    }
    EXPECT_THAT(l.lines, ElementsAre("abcde"));

    // A coloured phrase that wraps keeps its colour on both lines.
    const TextLayout w = lay("<color=red>hello world</color>", {0, 0, 40, 100});
    ASSERT_EQ(w.runs.size(), 2u);
    EXPECT_EQ(w.runs[1].color, kRed);
    // Line numbers start at 0, so this is the second line.
    EXPECT_EQ(w.runs[1].line, 1);
}

TEST(TextLayoutTest, TheMarkupParserKeepsWhatItDoesNotUnderstandAsText) {
    struct Case {
        std::string text;
        bool rich;
        std::vector<std::string> texts;
        std::vector<Vector4> colours;
    };
    // A tag the parser rejects stays in the text and does not split the span. Tag names ignore
    // case, values may be quoted, and an unclosed tag runs to the end. Short hex doubles each
    // digit, so an alpha of 8 becomes 88, which is 136 of 255. Five digits match no accepted form,
    // and a closing tag with nothing open is plain text.
    const std::vector<Case> cases = {
        {"<color=red>x</color>y", true, {"x", "y"}, {kRed, kWhite}},
        {"<COLOR=\"#00FF00\">open to the end", true, {"open to the end"}, {{0, 1, 0, 1}}},
        {"<color=#f008>short hex", true, {"short hex"}, {{1, 0, 0, 136.0f / 255}}},
        {"<color=#0000ff80>alpha", true, {"alpha"}, {{0, 0, 1, 128.0f / 255}}},
        {"<color=nonsense>x", true, {"<color=nonsense>x"}, {kWhite}},
        {"<color=#12345>x", true, {"<color=#12345>x"}, {kWhite}},
        {"</color>x", true, {"</color>x"}, {kWhite}},
        {"a < b > c", true, {"a < b > c"}, {kWhite}},
        {"<size=20>x", true, {"<size=20>x"}, {kWhite}},
        {"<color=red>x", false, {"<color=red>x"}, {kWhite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<TextSpan> spans = parseRichText(c.text, kWhite, c.rich);
        ASSERT_EQ(spans.size(), c.texts.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.texts[i]);
            // Components are compared with a tolerance because fractions such as 136/255 have no
            // exact float value.
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(spans[i].color[k], c.colours[i][k], 1e-6) << k;
        }
    }

    // Bold and italic are tracked separately, so the tags may overlap: closing bold while italic
    // is still open ends bold alone.
    const std::vector<TextSpan> styled = parseRichText("<b>bold <i>both</b> italic</i>", kWhite);
    ASSERT_EQ(styled.size(), 3u);
    EXPECT_EQ(styled[0].style, (FontStyle{true, false}));
    EXPECT_EQ(styled[1].style, (FontStyle{true, true}));
    EXPECT_EQ(styled[2].text, " italic");
    EXPECT_EQ(styled[2].style, (FontStyle{false, true}));
}

TEST(TextLayoutTest, TabsJumpToTheNextStopAndSplitTheRun) {
    struct Case {
        std::string text;
        std::vector<std::string> runs;
        std::vector<float> xs;
    };
    // Stops every four spaces: 20 px.
    const std::vector<Case> cases = {
        {"a\tb", {"a", "b"}, {0, 20}},
        {"abcde\tf", {"abcde", "f"}, {0, 40}},
        {"abcd\tf", {"abcd", "f"}, {0, 40}},  // at a stop already: on to the next
        {"\tx\t\ty", {"x", "y"}, {20, 60}},
    };
    // In the last case the leading tab puts x at 20 and it ends at 25; the next tab goes to 40 and
    // the one after to 60. Tabs make no runs of their own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout l = lay(c.text, {0, 0, 200, 20});
        EXPECT_THAT(runTexts(l), ElementsAreArray(c.runs));
        ASSERT_EQ(l.runs.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_FLOAT_EQ(l.runs[i].box.x, c.xs[i]);
        // The line's text keeps its tab characters although the runs leave them out.
        EXPECT_EQ(l.lines[0], c.text);
    }
}

TEST(TextLayoutTest, CountsCodePointsNotBytes) {
    EXPECT_EQ(codePointCount("abc"), 3u);
    EXPECT_EQ(codePointCount("Tiếng"), 5u);
    EXPECT_EQ(codePointCount("日本語"), 3u);
    // The literal is split in two because b is a hex digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(codePointCount("a\xff" "b"), 3u);  // a stray byte is one
    EXPECT_EQ(codePointCount("\xe6\x97"), 2u);   // so is each byte of a cut-off character
}
