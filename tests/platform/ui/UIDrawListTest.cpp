/*
 * Checks the flat list of draw commands built from the canvases: its order, what is left out, and
 * the pixel geometry, colour and fill of each quad. Tests set up the world and call buildDrawList
 * directly, without running a frame first. Ordering is compared through sprite names, while the
 * geometry tests keep a single image in the world so that the list holds just one quad.
 */
#include "platform/ui/UIDrawList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "UITestSupport.h"
#include "platform/ui/Label.h"

using namespace qm;
using namespace qm::test;
using namespace qm::ui;
using ::testing::ElementsAre;

namespace {

class UIDrawListTest : public UITest {
protected:
    // A box whose sprite names it, so the draw order reads as names.
    static GameObject* named(const std::string& name, GameObject* parent, Rect r = {0, 0, 100, 100}) {
        GameObject* o = makeBox(name, parent, r);
        o->GetComponent<Image>()->sprite = name;
        return o;
    }
    static UIQuad onlyQuad() {
        const UIDrawList list = buildDrawList();
        EXPECT_EQ(list.commands.size(), 1u);
        // The size check above does not stop the test, so an empty list or a text command gives a
        // default quad here instead of reading past the end or throwing.
        if (list.commands.empty() || !std::holds_alternative<UIQuad>(list.commands[0])) return {};
        return std::get<UIQuad>(list.commands[0]);
    }
};

// Flattens the list to one string per command, with text marked by a prefix so that a label cannot
// be mistaken for a sprite.
std::vector<std::string> drawn(const UIDrawList& list) {
    std::vector<std::string> out;
    for (const UIDrawCommand& c : list.commands) {
        if (const auto* q = std::get_if<UIQuad>(&c)) out.push_back(q->sprite);
        if (const auto* t = std::get_if<UITextRun>(&c)) out.push_back("text:" + t->text);
    }
    return out;
}

} // namespace

TEST_F(UIDrawListTest, DrawsCanvasesBySortOrderAndEachTreeParentFirstInSiblingOrder) {
    // Created first but with the higher sort order, so popup must still come last; creation order
    // alone would put it first.
    GameObject* top = makeCanvas(3, "Top");
    named("popup", top);
    GameObject* hud = makeCanvas(0, "Hud");
    GameObject* panel = named("panel", hud);
    named("icon", panel);
    auto* caption = panel->AddComponent<Label>();  // after the panel's own picture
    caption->text = "Shop";
    named("badge", panel);
    named("later", hud);
    // Two ways to hide an element: here the whole object is inactive, on the next line just its
    // Image is disabled.
    named("hidden", hud)->SetActive(false);
    named("off", hud)->GetComponent<Image>()->SetEnabled(false);
    named("gone", panel)->GetComponent<RectTransform>()->anchoredPosition = {5000, 0};  // off screen

    const UIDrawList list = buildDrawList();
    EXPECT_THAT(drawn(list), ElementsAre("panel", "text:Shop", "icon", "badge", "later", "popup"));
    EXPECT_EQ(list.screenWidth, 1280);
    EXPECT_EQ(list.screenHeight, 720);
}

TEST_F(UIDrawListTest, QuadsAreInScreenPixelsWithTheirColourTintAndGroupAlpha) {
    // Twice the 1280×720 reference on both axes, so one canvas unit becomes two pixels.
    Application::setScreenSize(2560, 1440);
    GameObject* canvas = makeCanvas();
    GameObject* faded = createUIObject("Faded", canvas);
    // Both groups fill their parent, which keeps their bottom-left corner at the canvas origin and
    // leaves the box's own offset as the only one.
    faded->GetComponent<RectTransform>()->fillParent();
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = createUIObject("Inner", faded);
    inner->GetComponent<RectTransform>()->fillParent();
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* image = makeBox("Box", inner, {10, 20, 30, 40})->GetComponent<Image>();
    image->color = {1, 0.5f, 0.25f, 0.8f};
    image->tint = {0.5f, 1, 1, 1};

    const UIQuad q = onlyQuad();
    EXPECT_EQ(q.rect, (Rect{20, 40, 60, 80}));
    // Colour times tint per channel: red is 1 × 0.5. Alpha is also multiplied by both nested
    // groups: 0.8 × 0.5 × 0.5 = 0.2.
    EXPECT_EQ(q.color, Vector4(0.5f, 0.5f, 0.25f, 0.2f));
    EXPECT_EQ(q.clip, (Rect{0, 0, 2560, 1440}));
    EXPECT_EQ(q.uv, (Rect{0, 0, 1, 1}));
}

TEST_F(UIDrawListTest, CornersScaleWithTheCanvasAndSlicingNeedsASprite) {
    Application::setScreenSize(2560, 1440);
    Image* image = makeBox("Pill", makeCanvas(), {0, 0, 100, 20})->GetComponent<Image>();
    image->cornerRadius = 6;
    image->sliced = true;
    UIQuad q = onlyQuad();
    // 6 units at scale 2.
    EXPECT_FLOAT_EQ(q.cornerRadius, 12);
    EXPECT_FALSE(q.sliced);  // a flat colour has nothing to slice: just round corners

    image->cornerRadius = 50;  // more than the shape allows
    image->sprite = "ui/frame";
    image->sliceBorder = 16;
    q = onlyQuad();
    // 50 units would be 100 px, but the 20 unit height is 40 px on screen, so the radius is capped
    // at 20.
    EXPECT_FLOAT_EQ(q.cornerRadius, 20);  // half the 40 px height
    EXPECT_TRUE(q.sliced);
    // Unlike the corner radius, the border keeps its value and is not multiplied by the canvas
    // scale.
    EXPECT_FLOAT_EQ(q.sliceBorder, 16);
}

TEST_F(UIDrawListTest, LinearFillsCropTheQuadAndRadialFillsAreLeftToTheRenderer) {
    // One fill setting with the pixel rect and the texture part expected for it. Cropping must cut
    // both alike or the picture would be squeezed: from the right, the quad starts at 100 + 200 ×
    // 0.75 = 250 and the texture at 0.75. From the top starts at y 175 because y grows upwards.
    struct Case {
        std::string name;
        FillMethod method;
        bool reversed;
        bool sliced;
        Rect rect, uv;
    };
    // A 200×100 bar at (100, 100), a quarter full.
    const std::vector<Case> cases = {
        {"from the left", FillMethod::Horizontal, false, false, {100, 100, 50, 100}, {0, 0, 0.25f, 1}},
        {"from the right", FillMethod::Horizontal, true, false, {250, 100, 50, 100}, {0.75f, 0, 0.25f, 1}},
        {"from the bottom", FillMethod::Vertical, false, false, {100, 100, 200, 25}, {0, 0, 1, 0.25f}},
        {"from the top", FillMethod::Vertical, true, false, {100, 175, 200, 25}, {0, 0.75f, 1, 0.25f}},
        {"a sliced bar keeps its whole frame", FillMethod::Horizontal, false, true, {100, 100, 50, 100},
         {0, 0, 1, 1}},
        {"radial", FillMethod::Radial360, false, false, {100, 100, 200, 100}, {0, 0, 1, 1}},
    };
    Image* bar = makeBox("Bar", makeCanvas(), {100, 100, 200, 100})->GetComponent<Image>();
    bar->sprite = "ui/bar";
    bar->fillAmount = 0.25f;
    // The same bar serves every case, so each pass must set all three fields or a value would
    // carry over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->fillMethod = c.method;
        bar->fillReversed = c.reversed;
        bar->sliced = c.sliced;
        const UIQuad q = onlyQuad();
        expectRect(q.rect, c.rect);
        expectRect(q.uv, c.uv);
        // Linear fills are finished by the crop and reach the renderer as plain quads.
        EXPECT_EQ(q.fill, c.method == FillMethod::Radial360 ? QuadFill::Radial360 : QuadFill::None);
    }

    bar->fillMethod = FillMethod::Radial360;
    bar->fillReversed = true;
    UIQuad q = onlyQuad();
    // A radial quad keeps its full rect, so the amount and direction have to travel with it.
    EXPECT_FLOAT_EQ(q.fillAmount, 0.25f);
    EXPECT_FALSE(q.fillClockwise);

    // An empty bar draws nothing at all.
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Radial360}) {
        // A linear fill at zero has no width left, but a radial one still has its full rect, so it
        // has to be dropped because of the amount rather than the size.
        bar->fillMethod = m;
        bar->fillAmount = 0;
        EXPECT_TRUE(buildDrawList().commands.empty());
    }
}
