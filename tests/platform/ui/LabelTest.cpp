/*
 * Checks how a label turns its text, colours and rect into text runs, both through layout() and
 * through the draw list. makeLabel() builds an object that carries a label without an image, and
 * drawnRuns() collects the text commands a frame would draw. Layout works in screen pixels while
 * rects and preferred sizes are in canvas units, so two tests double the screen size to tell the
 * units apart.
 */
#include "platform/ui/Label.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "UITestSupport.h"
#include "platform/ui/UIDrawList.h"

using namespace qm;
using namespace qm::test;
using namespace qm::ui;

namespace {

class LabelTest : public UITest {
protected:
    Label* makeLabel(GameObject* parent, Rect r, const std::string& text) {
        GameObject* o = makeBox("Text", parent, r);
        // makeBox() supplies an Image; removing it immediately leaves the label alone on the
        // object before anything is drawn.
        DestroyImmediate(o->GetComponent<Image>());
        auto* l = o->AddComponent<Label>();
        l->text = text;
        l->fontSize = 20;
        return l;
    }
    static std::vector<UITextRun> drawnRuns() {
        std::vector<UITextRun> runs;
        // Runs are copied out in draw order, so they stay valid once the draw list is gone.
        for (const UIDrawCommand& c : buildDrawList().commands)
            if (const auto* r = std::get_if<UITextRun>(&c)) runs.push_back(*r);
        return runs;
    }
};

// Narrow letters: "i" is 2 px, anything else 8 px; lines 30 px.
class ProportionalMeasurer : public TextMeasurer {
public:
    float measure(std::string_view text, const std::string&, float, FontStyle) const override {
        float w = 0;
        // Counts bytes, so it suits ASCII text; a space is 8 px wide like the other letters.
        for (char c : text) w += c == 'i' ? 2 : 8;
        return w;
    }
    float lineHeight(const std::string&, float) const override { return 30; }
};

} // namespace

TEST_F(LabelTest, LaysOutInScreenPixelsAtTheCanvasScale) {
    Application::setScreenSize(2560, 1440);  // two pixels per canvas unit
    Label* label = makeLabel(makeCanvas(), {100, 100, 200, 100}, "hello world");
    label->font = "ja";
    const std::vector<UITextRun> runs = drawnRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "hello world");
    EXPECT_FLOAT_EQ(runs[0].pixelSize, 40);
    EXPECT_EQ(runs[0].font, "ja");
    // At two pixels per unit the 11 characters are 20 px wide each, giving 220, and the 40 px line
    // hangs from the top: 400 - 40 = 360.
    EXPECT_EQ(runs[0].box, (Rect{200, 360, 220, 40}));  // the top of a rect spanning 200..400 px

    // 200 units wide holds 20 characters of 10 units at any scale.
    label->text = "aaaaaaaaaaaaaaaaaaaaa";  // 21
    EXPECT_THAT(label->layout().lines, ::testing::ElementsAre("aaaaaaaaaaaaaaaaaaaa", "a"));
}

TEST_F(LabelTest, TagColoursReplaceTheLabelColourWhileTintAndGroupAlphaApplyToAll) {
    GameObject* canvas = makeCanvas();
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Label* label = makeLabel(canvas, {0, 0, 400, 50}, "gold <color=yellow>+50</color>");
    label->color = {0.8f, 0.8f, 0.8f, 1};
    label->tint = {0.5f, 0.5f, 0.5f, 1};
    const std::vector<UITextRun> runs = drawnRuns();
    ASSERT_EQ(runs.size(), 2u);
    // The label's 0.8 times the tint 0.5 gives 0.4. The yellow run starts from 1, 1, 0 instead, so
    // it becomes 0.5, 0.5, 0; both take the group's alpha of 0.5.
    EXPECT_EQ(runs[0].color, Vector4(0.4f, 0.4f, 0.4f, 0.5f));
    EXPECT_EQ(runs[1].color, Vector4(0.5f, 0.5f, 0, 0.5f));
}

TEST_F(LabelTest, UsesTheInstalledMeasurerForWrappingAndPlacement) {
    setTextMeasurer(std::make_shared<ProportionalMeasurer>());
    Label* label = makeLabel(makeCanvas(), {0, 0, 40, 100}, "iiii mmmm");
    label->alignment = TextAnchor::UpperRight;
    const TextLayout l = label->layout();
    // On one line the text would need 8 + 8 + 32 = 48 px, more than the 40 available.
    EXPECT_THAT(l.lines, ::testing::ElementsAre("iiii", "mmmm"));
    EXPECT_FLOAT_EQ(l.runs[0].box.x, 32);  // 8 px wide, flush right
    EXPECT_FLOAT_EQ(l.runs[1].box.y, 40);  // second 30 px line from the top
}

TEST_F(LabelTest, PreferredSizeIsTheUnwrappedTextInCanvasUnits) {
    Application::setScreenSize(2560, 1440);
    Label* label = makeLabel(makeCanvas(), {0, 0, 10, 10}, "abc\nabcdef");
    // The longer line has 6 characters of 10 units and there are two lines of 20; neither the
    // 10×10 rect nor the screen scale has a say.
    EXPECT_EQ(label->preferredSize(), Vector2(60, 40));
    label->text.clear();
    EXPECT_EQ(label->preferredSize(), Vector2(0, 0));
    EXPECT_TRUE(drawnRuns().empty());
}
