// The map board driven through its buttons: which maps may be played, the
// road from a map through the defender table and the skill shop into the
// battle, the titles, and the Back key closing one thing at a time.
#include "screens/SelectMapManager.h"

#include "core/GS.h"
#include "platform/Log.h"
#include "storage/KvUserMap.h"
#include "text/TxtTrans.h"

#include "screens/MapBoardTestSupport.h"

#include <string>

namespace {

using namespace qm;
using MapBoard = test::MapBoardTest;

// Walks from a map button through the defender table and the skill shop to the battle, and back
// again by close buttons or the Back key. Progress is written to KvUserMap before the scene opens,
// because the board shows its locks and medals from it. Worlds and maps count from 0 in code but
// from 1 in titles, so world 0, map 17 is "Map 1.18". The helper here looks at the whole chain of
// parents, so a panel inside a hidden one counts as hidden.
bool shown(const Handle<GameObject>& object) { return object && object->activeInHierarchy(); }
// A button without a lock icon counts as unlocked.
bool lockShown(GameObject* button) {
    GameObject* lock = test::child(button, "lockIcon");
    return lock && lock->activeSelf();
}

// Wins every map of a world up to `lastMap` with the given ranking.
void winMaps(int world, int lastMap, int ranking) {
    // lastMap is included, so 19 wins twenty maps, 0 to 19.
    for (int map = 0; map <= lastMap; ++map) KvUserMap::Instance().setInfoMapLevelId(world, map, 0, ranking);
}

TEST_F(MapBoard, ANewPlayerMayPlayOnlyTheFirstMapAndALockedMapDoesNothing) {
    open(sceneName::index);
    EXPECT_EQ(title(), "Season 1: Spring");
    EXPECT_FALSE(lockShown(mapButton(0)));
    EXPECT_TRUE(lockShown(mapButton(1)));
    EXPECT_TRUE(lockShown(mapButton(19)));

    // Other sounds may already be playing, so the test compares with the count before the tap and
    // not with zero.
    const int clicks = Audio::mixer().voiceCount();
    tap(mapButton(1));
    EXPECT_EQ(Audio::mixer().voiceCount(), clicks) << "a locked map makes no sound";
    EXPECT_FALSE(shown(board().HeroTable));
    EXPECT_TRUE(shown(board().panelMapList));
    // The tap on map 1 must not leave it behind as the current map.
    EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 0);

    tap(mapButton(0));
    EXPECT_TRUE(shown(board().HeroTable));
    EXPECT_FALSE(shown(board().panelMapList));
    EXPECT_EQ(title(), "Map 1.1");
}

TEST_F(MapBoard, AfterAWinTheBoardShowsItsMedalAndTheNextMapOpenAndPlayable) {
    KvUserMap::Instance().setInfoMapLevelId(0, 0, 0, 2);
    open(sceneName::index);

    GameObject* won = mapButton(0);
    EXPECT_FALSE(test::child(won, "star1IMG")->activeSelf());
    // Ranking 2 shows the second medal alone; the medals don't add up.
    EXPECT_TRUE(test::child(won, "star2IMG")->activeSelf());
    EXPECT_FALSE(test::child(won, "star3IMG")->activeSelf());
    // Winning map 0 opens just the map after it, and map 2 stays locked.
    EXPECT_FALSE(lockShown(mapButton(1)));
    EXPECT_TRUE(lockShown(mapButton(2)));

    tap(mapButton(1));
    EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 1);
    EXPECT_EQ(title(), "Map 1.2");
    tap(test::buttonOf("BtnOKHeroSelect"));
    ASSERT_TRUE(shown(board().TeemoSkillTable));
    tap(test::buttonOf("BtnOKSkill"));
    frames(2);
    EXPECT_EQ(activeScene(), sceneName::play);
    EXPECT_EQ(KvUserMap::Instance().IDMoi(), 100201) << "the battle takes the map chosen";
}

TEST_F(MapBoard, EveryMapOfAPassedWorldIsOpenAndALaterWorldNamesItsSeasonAndMap) {
    winMaps(0, 19, 1);
    KvUserMap::Instance().currentWorldLevel = 0;
    open(sceneName::index);
    tap(mapButton(17));
    EXPECT_EQ(title(), "Map 1.18") << "a map of a world before the furthest is open whatever its ranking";

    KvUserMap::Instance().currentWorldLevel = 1;
    // The board is opened again so that it shows the new world. board() and mapButton() look the
    // objects up anew, so nothing from the old scene is used.
    open(sceneName::index);
    EXPECT_EQ(title(), "Season 2: Autumn");
    tap(mapButton(4));
    EXPECT_FALSE(shown(board().HeroTable)) << "the fifth map of the new world is still locked";
    // The first map of the new world is open although nothing has been won there yet.
    tap(mapButton(0));
    EXPECT_EQ(title(), "Map 2.1");
}

TEST_F(MapBoard, NextWithNoDefenderChosenStaysOnTheTableAndCloseGoesBackToTheMaps) {
    openMap(0);
    // 40011 is the only defender chosen, so tapping its icon leaves the roster empty.
    tap(chosenIcon(40011));
    ASSERT_TRUE(HeroManage::Instance().heroList.empty());
    LogCapture log;
    tap(test::buttonOf("BtnOKHeroSelect"));
    // Shows that the tap reached the button, so the shop staying closed is a refusal and not a
    // missed tap.
    EXPECT_TRUE(log.has("Click OK Hero table"));
    EXPECT_FALSE(shown(board().TeemoSkillTable));
    EXPECT_TRUE(shown(board().HeroTable));

    tap(test::buttonOf("BtnCloseHeroSelect"));
    EXPECT_FALSE(shown(board().HeroTable));
    EXPECT_TRUE(shown(board().panelMapList));
    // The title goes back from the map's name to the season's.
    EXPECT_EQ(title(), "Season 1: Spring");
}

TEST_F(MapBoard, ClosingTheSkillShopReturnsToTheDefenderTable) {
    openMap(0);
    tap(test::buttonOf("BtnOKHeroSelect"));
    ASSERT_TRUE(shown(board().TeemoSkillTable));
    tap(test::buttonOf("BtnCloseSkill"));
    EXPECT_FALSE(shown(board().TeemoSkillTable));
    EXPECT_TRUE(shown(board().HeroTable));
    EXPECT_EQ(activeScene(), sceneName::index);
}

TEST_F(MapBoard, TheBackKeyClosesTheTopmostThingFirstThenLeavesTheBoard) {
    openMap(0);
    tap(test::buttonOf("BtnOKHeroSelect"));
    // The defender cards have a BtnInfo too, and buttonOf takes the first one showing, so the next
    // line makes sure that the skills' information opened.
    tap(test::buttonOf("BtnInfo"));  // the skills' information
    ASSERT_TRUE(shop().isInfoShowing());
    PopupAlert::createPopUpOK("A title", "A message over everything");

    struct Step {
        const char* what;
        // A function and not a value, because it has to be asked after the key press.
        std::function<bool()> closed;
    };
    // The reverse of the order in which things were opened: each press must close the one on top.
    const Step steps[] = {
        {"the message box", [] { return PopupAlert::openCount() == 0; }},
        {"the skills' information", [] { return !shop().isInfoShowing(); }},
        {"the skill shop", [] { return !shown(board().TeemoSkillTable); }},
        {"the defender table", [] { return !shown(board().HeroTable) && shown(board().panelMapList); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        pressBack();
        EXPECT_TRUE(step.closed());
        // No press may leave the board while something is still open on it.
        EXPECT_EQ(activeScene(), sceneName::index);
    }
    // With nothing left to close, the fifth press leaves for the seasons.
    pressBack();
    frames(1);
    EXPECT_EQ(activeScene(), sceneName::season);
}

TEST_F(MapBoard, TheBackKeyClosesTheDefenderSheetBeforeTheTable) {
    openMap(0);
    tap(test::child(card(40021), "Card/Face/BtnInfo"));
    ASSERT_TRUE(sheet().isShowing());
    // One press closes the sheet alone, and the table under it stays.
    pressBack();
    EXPECT_FALSE(sheet().isShowing());
    EXPECT_TRUE(shown(board().HeroTable));
}

} // namespace

namespace {

TEST_F(MapBoard, InTheEnforcedBreakTheRoadEndsOnTheBreaksPanelAndBackClosesIt) {
    GS::ensureLoaded();
    GS::savePlayTime(true, 3600, 1200, false);
    // The hour of play starts now, so 3660 seconds later the clock is one minute into the
    // 20-minute break.
    Clock::advance(3600 + 60);
    openMap(0);
    tap(test::buttonOf("BtnOKHeroSelect"));
    // The same button leads to the battle outside a break; here it must bring up the break's panel
    // and stay in this scene.
    tap(test::buttonOf("BtnOKSkill"));
    frames(2);
    EXPECT_EQ(activeScene(), sceneName::index);
    ASSERT_TRUE(board().EndPlaytimePlanel && board().EndPlaytimePlanel->activeSelf());
    // The break's panel and the settings panel are separate objects, and only the first may appear
    // here.
    EXPECT_FALSE(board().SetPlaytimePlanel->activeSelf());
    pressBack();
    EXPECT_FALSE(board().EndPlaytimePlanel->activeSelf());
    EXPECT_EQ(activeScene(), sceneName::index);
    EXPECT_TRUE(shown(board().TeemoSkillTable)) << "the player is back where they were";
}

} // namespace
