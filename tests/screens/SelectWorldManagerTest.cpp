// The world board driven through its cards: which seasons open, the first
// visit's gift shown once, and the Back key.
#include "screens/SelectWorldManager.h"

#include "storage/KvUserInfo.h"

#include "screens/MapBoardTestSupport.h"

namespace {

using namespace qm;
using WorldBoard = test::MapBoardTest;

SelectWorldManager& worlds() { return *SelectWorldManager::I.get(); }
bool giftShown() { return worlds().giftSkillFirst && worlds().giftSkillFirst->activeSelf(); }

TEST_F(WorldBoard, ANewPlayerHasSpringOpenAndAutumnLockedAndALockedCardDoesNothing) {
    open(sceneName::season);
    // The first visit starts with the gift showing, so it is dismissed before a card is tapped.
    tap(test::buttonOf("BtnOKGift"));
    ASSERT_EQ(worlds().lockImg.size(), 2u);
    EXPECT_FALSE(worlds().lockImg[0]->activeSelf());
    EXPECT_TRUE(worlds().lockImg[1]->activeSelf());

    tap(worlds().worlds[1].get());
    // Waits as long as the working card gets below, so an unchanged scene means the tap was
    // ignored, not that it is still pending.
    frames(3);
    EXPECT_EQ(activeScene(), sceneName::season);

    tap(worlds().worlds[0].get());
    frames(3);
    EXPECT_EQ(activeScene(), sceneName::index);
    EXPECT_EQ(KvUserMap::Instance().currentWorldLevel, 0);
}

TEST_F(WorldBoard, PassingSpringOpensAutumnAndItsMapBoard) {
    // All twenty maps of world 0 are recorded before the scene opens, because the lock is read
    // straight after opening.
    for (int map = 0; map < 20; ++map) KvUserMap::Instance().setInfoMapLevelId(0, map, 0, 1);
    open(sceneName::season);
    EXPECT_FALSE(worlds().lockImg[1]->activeSelf());
    EXPECT_FALSE(worlds().isWorldOpen(2)) << "only two worlds can be played";
    tap(test::buttonOf("BtnOKGift"));
    tap(worlds().worlds[1].get());
    frames(3);
    EXPECT_EQ(activeScene(), sceneName::index);
    EXPECT_EQ(KvUserMap::Instance().currentWorldLevel, 1);
    EXPECT_EQ(SelectMapManager::Instance->textSelectedMap->text, "Season 2: Autumn");
}

TEST_F(WorldBoard, TheGiftShowsOnTheFirstVisitOnlyEvenWhenLeftWithoutOk) {
    open(sceneName::season);
    EXPECT_TRUE(giftShown());
    EXPECT_TRUE(KvUserInfo::IsShowGiftSkillFirst()) << "stored as it shows";
    pressBack();
    EXPECT_FALSE(giftShown()) << "the Back key closes the gift first";
    EXPECT_EQ(activeScene(), sceneName::season);

    // Nobody tapped OK, yet the flag stored at the first showing keeps the gift away, so a single
    // Back now leaves the board.
    open(sceneName::season);
    EXPECT_FALSE(giftShown());
    pressBack();
    frames(1);
    EXPECT_EQ(activeScene(), sceneName::start);
}

} // namespace
