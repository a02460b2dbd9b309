// A damaged save is told to the player once, in a message box over the title.
#include "core/Names.h"
#include "platform/Prefs.h"
#include "screens/PopupAlert.h"
#include "storage/HeroManage.h"
#include "text/TxtTrans.h"

#include "scenes/SceneTestSupport.h"

#include <vector>

namespace {

using namespace qm;
using StoreNoticeOnTitle = test::SceneTest;

TEST_F(StoreNoticeOnTitle, ADamagedRosterIsToldOnceOverTheTitle) {
    HeroManage::resetForTests();
    Prefs::SetString(HeroManage::keyStorage, "damaged");
    open(sceneName::start);
    frames(1);
    std::vector<PopupOkScript*> boxes = FindObjectsOfType<PopupOkScript>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->lb_title->text, TxtTrans::k01_ProgressTitle);
    EXPECT_EQ(boxes[0]->lb_content->text, TxtTrans::k03_ProgressNotRestored);

    // Back on the title later in the same run: nothing new to tell.
    tap(boxes[0]->btnOK->gameObject());
    open(sceneName::season);
    open(sceneName::start);
    frames(1);
    EXPECT_TRUE(FindObjectsOfType<PopupOkScript>().empty());
    HeroManage::resetForTests();
}

TEST_F(StoreNoticeOnTitle, AStoreInGoodOrderOpensNoBox) {
    open(sceneName::start);
    frames(1);
    EXPECT_TRUE(FindObjectsOfType<PopupOkScript>().empty());
}

} // namespace
