// The message boxes, opened over the real start scene and pressed through
// taps: where they go, what their buttons call, and the Back key.
#include "screens/PopupAlert.h"

#include "camera/ScreenScalerSafeArea.h"
#include "core/Names.h"
#include "platform/ui/Label.h"
#include "text/TxtTrans.h"

#include "scenes/SceneTestSupport.h"

#include <string>

namespace {

using namespace qm;
using MessageBox = test::SceneTest;

// Opens message boxes over the start scene, taps their buttons or closes them as the Back key
// would, and checks how many stay open and which callbacks ran. Callbacks are set on the box that
// the create call returns, before any tap. After a tap or a close the tests run a frame and only
// then count the boxes. The helper here walks up the parents and counts an object as being under
// itself.
bool isUnder(const GameObject* o, const GameObject* ancestor) {
    for (const Transform* t = o->transform(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

TEST_F(MessageBox, AnOkBoxGoesUnderTheSafeAreaWhateverParentIsGivenAndShowsItsTexts) {
    open(sceneName::start);
    // Passed as the parent only to show that it is ignored. If there is no Canvas, null is passed,
    // and the box must still find its place.
    GameObject* elsewhere = GameObject::Find("Canvas");
    PopupOkScript* box = PopupAlert::createPopUpOK("Title", "A message", elsewhere ? elsewhere->transform() : nullptr);
    ASSERT_NE(box, nullptr);
    frames(1);
    ASSERT_NE(ScreenScalerSafeArea::ins, nullptr);
    EXPECT_TRUE(isUnder(box->gameObject(), ScreenScalerSafeArea::ins->panelSafeAreaRTrans->gameObject()));
    EXPECT_EQ(box->lb_title->text, "Title");
    EXPECT_EQ(box->lb_content->text, "A message");
    // The content takes its font and line spacing from the current language's settings.
    EXPECT_EQ(box->lb_content->font, TxtTrans::font);
    EXPECT_EQ(box->lb_content->lineSpacing, TxtTrans::lineSpacing);
    EXPECT_EQ(PopupAlert::openCount(), 1);

    tap(box->btnOK->gameObject());
    frames(1);
    EXPECT_EQ(PopupAlert::openCount(), 0);
    EXPECT_EQ(GameObject::Find("PopupOK"), nullptr);
}

TEST_F(MessageBox, YesAndNoCallTheirOwnCallbackBeforeTheBoxGoesAndAnEmptyOneOnlyCloses) {
    open(sceneName::start);
    struct Case {
        const char* press;
        bool setCallbacks;
        // How often each callback must run. The counts are exact, so a callback that ran twice
        // would fail too.
        int yes, no;
    };
    for (const Case c : {Case{"yes", true, 1, 0}, Case{"no", true, 0, 1}, Case{"yes without callback", false, 0, 0}}) {
        SCOPED_TRACE(c.press);
        // The callbacks hold references to these counters, so the box must be gone before the pass
        // ends.
        int yes = 0, no = 0;
        PopupYesNo* box = PopupAlert::createPopUpYesNo("Buy?", "Sure?");
        ASSERT_NE(box, nullptr);
        if (c.setCallbacks) {
            box->onClickYes = [&] { ++yes; };
            box->onClickNo = [&] { ++no; };
        }
        frames(1);
        // Matching by prefix lets "yes without callback" press Yes as well.
        tap((std::string(c.press).starts_with("yes") ? box->btnYes : box->btnNo)->gameObject());
        frames(1);
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(no, c.no);
        EXPECT_EQ(PopupAlert::openCount(), 0);
    }
}

TEST_F(MessageBox, ACallbackThatOpensAnotherBoxGetsANewOneThatStaysOpen) {
    open(sceneName::start);
    PopupOkScript* second = nullptr;
    PopupYesNo* first = PopupAlert::createPopUpYesNo("Buy?", "Sure?");
    // Runs while the first box is still open, so for a moment there are two.
    first->onClickYes = [&] { second = PopupAlert::createPopUpOK("Done", "Bought"); };
    frames(1);
    tap(first->btnYes->gameObject());
    frames(1);
    ASSERT_NE(second, nullptr);
    // The one box left must be the second: closing the first may not take the newer box with it.
    EXPECT_EQ(PopupAlert::openCount(), 1);
    EXPECT_EQ(second->lb_content->text, "Bought");
}

TEST_F(MessageBox, BackClosesTheTopBoxFirstWithoutItsCallback) {
    open(sceneName::start);
    int no = 0;
    // The order of creation decides which box is on top, so the OK box made first lies under the
    // other.
    PopupAlert::createPopUpOK("One", "Under");
    PopupYesNo* top = PopupAlert::createPopUpYesNo("Two", "On top");
    top->onClickNo = [&] { ++no; };
    frames(1);
    ASSERT_TRUE(PopupAlert::closeTopmost());
    frames(1);
    EXPECT_EQ(PopupAlert::openCount(), 1);
    // Back is not the same as No: the box goes without running onClickNo.
    EXPECT_EQ(no, 0);
    EXPECT_NE(GameObject::Find("PopupOK"), nullptr);
    ASSERT_TRUE(PopupAlert::closeTopmost());
    frames(1);
    // With no box left the answer is false, so a caller can tell that nothing was closed.
    EXPECT_FALSE(PopupAlert::closeTopmost());
}

} // namespace
