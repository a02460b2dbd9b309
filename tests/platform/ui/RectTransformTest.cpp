/*
 * Checks how anchors, pivot, position and size delta combine into a rectangle, and how that
 * rectangle follows its parents. SetUp places a 400×300 panel away from the canvas origin, so
 * rects measured in the parent and in the canvas differ by 100 on both axes. The tests hang
 * children made by child() under the panel, change either side and read the rects back, with no
 * frame run in between.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"

using namespace qm;
using namespace qm::test;
using namespace qm::ui;

namespace {

class RectTransformTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = makeCanvas();
        // A 400×300 panel with its bottom-left corner at (100, 100).
        panel = makeBox("Panel", canvas, {100, 100, 400, 300});
    }
    RectTransform* child(GameObject* parent) {
        return createUIObject("Child", parent)->GetComponent<RectTransform>();
    }
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
};

} // namespace

TEST_F(RectTransformTest, AnchorsPivotPositionAndSizePlaceTheRectInItsParent) {
    struct Case {
        std::string name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect canvasRect;
    };
    // The anchors span a box in the parent, the size delta is added to its size, and the pivot
    // fixes which point of the rect sits at the anchored position. In the last case the anchors
    // span 100 to 300 of the panel's width, so the width is 200 + 20 = 220. Centred on 200 it
    // starts at 90 in the panel, which is 190 on the canvas.
    const std::vector<Case> cases = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 225, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40}, {110, 120, 50, 40}},
        {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 40}, {440, 350, 50, 40}},
        {"pivot off centre moves the rect, not the anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0},
         {100, 50}, {300, 200, 100, 50}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100, 400, 300}},
        {"stretch grown by the size delta", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 20}, {120, 90, 360, 320}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {100, 340, 400, 60}},
        {"middle half, fixed height", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 30},
         {190, 235, 220, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = child(panel);
        rt->setAnchors(c.anchorMin, c.anchorMax);
        // Pivot, position and size are plain fields, so the rects read below have to be worked out
        // from their current values.
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        expectRect(rt->canvasRect(), c.canvasRect);
        expectRect(rt->rectInParent(), {c.canvasRect.x - 100, c.canvasRect.y - 100, c.canvasRect.width,
                                        c.canvasRect.height});
        // Its own rect is the same size, measured from the pivot.
        expectRect(rt->rect(), {-c.pivot.x * c.canvasRect.width, -c.pivot.y * c.canvasRect.height,
                                c.canvasRect.width, c.canvasRect.height});
    }
}

TEST_F(RectTransformTest, OffsetsAndSetSizeKeepTheAnchors) {
    RectTransform* rt = child(panel);
    rt->fillParent(10);
    expectRect(rt->canvasRect(), {110, 110, 380, 280});

    // The offsets move the corners measured from the anchors: left 100 + 20 = 120, bottom 100 + 30
    // = 130, right 500 - 40 = 460, top 400 - 50 = 350. Setting one corner leaves the opposite one
    // where it was.
    rt->setOffsetMin({20, 30});
    rt->setOffsetMax({-40, -50});
    expectRect(rt->canvasRect(), {120, 130, 340, 220});
    EXPECT_EQ(rt->offsetMin(), Vector2(20, 30));
    EXPECT_EQ(rt->offsetMax(), Vector2(-40, -50));

    // Stretched horizontally only: the width follows the panel, the set size sticks.
    RectTransform* bar = child(panel);
    bar->setAnchors({0, 0.5f}, {1, 0.5f});
    // setSize() reaches 200 on a stretched axis through a size delta of 200 - 400 = -200. When the
    // panel grows to 600 below, the same delta gives 600 - 200 = 400.
    bar->setSize({200, 40});
    expectRect(bar->canvasRect(), {200, 230, 200, 40});
    panel->GetComponent<RectTransform>()->sizeDelta = {600, 300};
    EXPECT_FLOAT_EQ(bar->canvasRect().width, 400);
}

TEST_F(RectTransformTest, NestedElementsFollowTheirParentsAndTheirScale) {
    RectTransform* inner = child(panel);
    // Anchor and pivot both sit at the panel's bottom-right corner, so inner covers 400 to 500
    // across and 100 to 200 up; the leaf lies 10 inside it.
    inner->setAnchors({1, 0}, {1, 0});
    inner->pivot = {1, 0};
    inner->sizeDelta = {100, 100};
    RectTransform* leaf = child(inner->gameObject());
    leaf->fillParent(10);
    expectRect(leaf->canvasRect(), {410, 110, 80, 80});

    // Moving the panel carries the whole tree.
    panel->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    expectRect(leaf->canvasRect(), {310, 10, 80, 80});

    // Scale applies about the pivot (inner's bottom-right corner at 400, 0)
    // to the element and everything below it.
    inner->transform()->setLocalScale({0.5f, 0.5f, 1});
    expectRect(inner->canvasRect(), {350, 0, 50, 50});
    // The leaf's left edge was 90 from the pivot at 400 and is now 45 away, hence 355; its bottom
    // goes from 10 to 5.
    expectRect(leaf->canvasRect(), {355, 5, 40, 40});
    EXPECT_EQ(leaf->pixelScale(), Vector2(0.5f, 0.5f));
    // Local points are measured from the leaf's pivot, here its centre: 355 + 20 = 375 and 5 + 20
    // = 25.
    EXPECT_EQ(leaf->screenToLocal({375, 25}), Vector2(0, 0));  // the leaf's centre
}

TEST_F(RectTransformTest, ObjectsWithoutARectInBetweenPassThePlacementOn) {
    GameObject* plain = GameObject::Create("Group", panel->transform());
    RectTransform* rt = child(plain);
    rt->fillParent();
    // The search for a parent rect skips the plain group and finds the panel, so filling the
    // parent means filling the panel; the canvas is found through the group as well.
    EXPECT_EQ(rt->parentRect(), panel->GetComponent<RectTransform>());
    expectRect(rt->canvasRect(), {100, 100, 400, 300});
    EXPECT_EQ(rt->canvas(), canvas->GetComponent<Canvas>());
}
