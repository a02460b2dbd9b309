/*
 * Drives a dropdown with simulated taps and direct calls, then checks its value, caption, open
 * list and notifications. SetUp builds a canvas and a three-option dropdown through place(), whose
 * listener appends to chosen, so a test can tell a choice that notified from one that stayed
 * silent. The list has to be opened before option() can turn an index into a screen point to tap.
 */
#include "platform/ui/Dropdown.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace qm;
using namespace qm::test;
using namespace qm::ui;

namespace {

class DropdownTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = makeCanvas();
        dropdown = place({400, 500, 300, 50});
    }
    Dropdown* place(Rect r) {
        GameObject* o = makeBox("Language", canvas, r);
        auto* d = o->AddComponent<Dropdown>();
        GameObject* caption = createUIObject("Caption", o);
        caption->GetComponent<RectTransform>()->fillParent();
        d->captionText = caption->AddComponent<Label>();
        d->options = {"English", "Tiếng Việt", "日本語"};
        // The listener writes into the fixture, so a second dropdown made by place() reports into
        // the same chosen vector.
        d->onValueChanged.AddListener([this](int v) { chosen.push_back(v); });
        return d;
    }
    // The centre of option i in the open list, on screen.
    Vector2 option(Dropdown* d, int i) {
        // Call this only while the list is open: the lookup goes through the list object and its
        // Options child without a null check.
        Transform* item = d->list()->transform()->Find("Options")->GetChild(i);
        return item->gameObject()->GetComponent<RectTransform>()->screenRect().center();
    }

    GameObject* canvas = nullptr;
    Dropdown* dropdown = nullptr;
    std::vector<int> chosen;
};

} // namespace

TEST_F(DropdownTest, ATapOpensTheListAndTappingAnOptionChoosesItAndCloses) {
    frame();
    EXPECT_EQ(dropdown->captionText->text, "English");
    tap({550, 525});
    ASSERT_TRUE(dropdown->isExpanded());
    // The options hang under the dropdown, one dropdown-height each.
    const Rect options = dropdown->list()->transform()->Find("Options")->gameObject()
                             ->GetComponent<RectTransform>()->canvasRect();
    // Three options of 50 make 150, and hanging from the dropdown's bottom edge at 500 they start
    // at 500 - 150 = 350.
    expectRect(options, {400, 350, 300, 150});

    tap(option(dropdown, 2));
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText->text, "日本語");
    EXPECT_THAT(chosen, ::testing::ElementsAre(2));
    EXPECT_EQ(GameObject::Find("Language List"), nullptr);
}

TEST_F(DropdownTest, ATapOutsideClosesTheListWithoutChoosingOrReachingWhatIsBelow) {
    GameObject* below = makeBox("Below", canvas, {0, 0, 200, 200});
    int belowClicks = 0;
    below->AddComponent<Button>()->onClick.AddListener([&] { ++belowClicks; });
    // The list is made last, so it lies over the button made after the dropdown.
    tap({550, 525});
    tap({100, 100});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(belowClicks, 0);
    EXPECT_TRUE(chosen.empty());

    tap({100, 100});  // closed: the button works again
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(DropdownTest, NearTheBottomTheListOpensAbove) {
    Dropdown* low = place({400, 20, 300, 50});
    low->Show();
    const Rect options = low->list()->transform()->Find("Options")->gameObject()
                             ->GetComponent<RectTransform>()->canvasRect();
    // Opening downwards would put the list's bottom at 20 - 150 = -130, off the screen, so it
    // starts at the dropdown's top edge, 20 + 50 = 70.
    expectRect(options, {400, 70, 300, 150});
}

TEST_F(DropdownTest, ValuesFromCodeAreClampedAndNotifyOnlyWhenAskedAndChanged) {
    // With three options 7 becomes 2 and notifies. Setting 2 again changes nothing, the silent
    // call moves to 0, and -3 becomes the 0 already held, so chosen ends with a single 2.
    dropdown->setValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->setValue(2);
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(dropdown->captionText->text, "English");
    dropdown->setValue(-3);  // already 0
    EXPECT_THAT(chosen, ::testing::ElementsAre(2));

    dropdown->interactable = false;
    tap({550, 525});
    EXPECT_FALSE(dropdown->isExpanded());
}
