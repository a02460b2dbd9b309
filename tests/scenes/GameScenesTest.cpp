// The four scenes and every way between them that needs no later screen:
// Play, the world and map buttons, the back buttons and the Back key.
#include "scenes/GameScenes.h"

#include "core/GS.h"
#include "core/Names.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/ui/Label.h"
#include "screens/PopupAlert.h"
#include "screens/SelectMapManager.h"
#include "screens/SelectWorldManager.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"
#include "storage/KvUserMapLevel.h"

#include "scenes/SceneTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace qm;
// The shown object of that name.
GameObject* shownNamed(const char* name) {
    // Takes the first match in the engine's own order, skipping objects that are switched off
    // anywhere up their hierarchy or already waiting to be destroyed. The result is a borrowed
    // pointer, since the engine's list keeps ownership, and is null when nothing of that name is
    // shown.
    for (const auto& o : Engine::objects())
        if (o->name == name && o->activeInHierarchy() && !o->destroyPending()) return o.get();
    return nullptr;
}

class Scenes : public test::SceneTest {
protected:
    // A player who has had the world board's first gift: these walks are
    // about the screens behind it (the gift has tests of its own).
    void SetUp() override {
        // The flag is set last, after the base setup and the reset, so that neither can undo it.
        test::SceneTest::SetUp();
        KvUserInfo::resetForTests();
        KvUserInfo::IsShowGiftSkillFirst(true);
    }
    void TearDown() override {
        // Clears the gift flag again so it doesn't carry over into whichever test runs next.
        KvUserInfo::resetForTests();
        test::SceneTest::TearDown();
    }
    // The battle's options popup is open: its Menu, then Yes to leaving the battle.
    void leaveBattleFromItsOptions() {
        tap(GameObject::Find("PlayCanvas/SafeArea/popupOptions/Plaque/Face/BtnMenu"));
        // The boxes are looked up only after the Menu tap, which is what brings up the question,
        // and the last one found is answered. A failed assertion here returns from this helper
        // alone: the calling test runs on and its scene check then reports too.
        std::vector<PopupYesNo*> boxes = FindObjectsOfType<PopupYesNo>();
        ASSERT_FALSE(boxes.empty());
        tap(boxes.back()->btnYes->gameObject());
    }
    // After a map is chosen: on past the first defender's sheet (the
    // tutorial opens it when a new player picks the first map), the
    // defender table and the skill shop.
    void startChosenMap() {
        // The frame lets the tap on the map take effect before anything is looked up. The first
        // defender's sheet is optional, so its absence is no failure, while the two OK buttons
        // after it must both be shown, in this order.
        frames(1);
        if (GameObject* close = shownNamed("BtnCloseInfo")) tap(close);
        GameObject* next = shownNamed("BtnOKHeroSelect");
        ASSERT_NE(next, nullptr);
        tap(next);
        GameObject* ok = shownNamed("BtnOKSkill");
        ASSERT_NE(ok, nullptr);
        tap(ok);
    }
};

const char* const kAllScenes[] = {sceneName::start, sceneName::season, sceneName::index, sceneName::play};

// The map buttons of the board, in map order.
std::vector<GameObject*> mapButtons() {
    // Needs the map selection to be open, as the list belongs to its manager. Position i is map i
    // counted from zero, and the pointers are good only while that scene stays loaded.
    std::vector<GameObject*> found;
    for (const auto& h : SelectMapManager::Instance->lstBtnLevel) found.push_back(h.get());
    return found;
}


TEST_F(Scenes, EachSceneOpensQuietlyAtNormalSpeed) {
    for (const char* scene : kAllScenes) {
        SCOPED_TRACE(scene);
        // Each scene starts from an emptied engine, so nothing left by the one before can log or
        // change the speed.
        Engine::reset();
        GS::ensureLoaded();
        // Double speed is set first, so finding a time scale of 1 below shows that opening the
        // scene put it back.
        GS::setTimeScale(GS::TimeStatusValue::PLAYX2);
        // Capturing starts before the scene opens, so lines logged while it loads count as well as
        // those of the 30 frames after.
        LogCapture log;
        open(scene);
        frames(30);
        EXPECT_EQ(activeScene(), scene);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        for (const LogLine& l : log.lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
    }
}

TEST_F(Scenes, TheBackKeyStepsBackTowardsTheTitleScreen) {
    const std::pair<const char*, const char*> steps[] = {
        {sceneName::season, sceneName::start}, {sceneName::index, sceneName::season}};
    // Each step opens its own starting scene, so one wrong step doesn't upset the next.
    for (auto [from, to] : steps) {
        SCOPED_TRACE(from);
        open(from);
        pressBack();
        EXPECT_EQ(activeScene(), to);
    }
    // A battle would be lost: Back opens its options, whose Menu asks first.
    open(sceneName::play);
    pressBack();
    // Back alone must leave the battle running; only the Menu and Yes taps that follow may change
    // the scene.
    EXPECT_EQ(activeScene(), sceneName::play);
    leaveBattleFromItsOptions();
    EXPECT_EQ(activeScene(), sceneName::index);
}

TEST_F(Scenes, BackButtonsLeadBack) {
    const struct {
        const char* from;
        const char* button;
        const char* to;
    } steps[] = {{sceneName::season, "BtnBack", sceneName::start},
                 {sceneName::index, "BtnBack", sceneName::season},
                 {sceneName::play, "BtnOptions", sceneName::index}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from);
        open(s.from);
        tap(find(s.button));
        // In the battle the button only opens the options, so two more taps are needed before the
        // scene changes; the other two buttons lead back at once.
        if (s.from == sceneName::play) leaveBattleFromItsOptions();
        EXPECT_EQ(activeScene(), s.to);
    }
}

TEST_F(Scenes, PlayOpensTheWorldSelection) {
    Prefs::SetString(GS::str_language, "EN");  // not a first start: no language choice first
    GS::ensureLoaded();
    GS::savePlayTime(false, 0, 0, true);
    open(sceneName::start);
    tap(find("BtnPlay"));
    EXPECT_EQ(activeScene(), sceneName::season);
}

TEST_F(Scenes, AnOpenWorldLeadsToItsMapsOneFrameAfterTheTap) {
    open(sceneName::season);
    tap(find("World0"));
    // The change of scene waits for the next frame, so right after the tap the world board is
    // still the active scene.
    EXPECT_EQ(activeScene(), sceneName::season);
    frames(1);
    EXPECT_EQ(activeScene(), sceneName::index);
    EXPECT_EQ(KvUserMap::Instance().currentWorldLevel, 0);
}

TEST_F(Scenes, ALockedWorldStaysShutAndSilent) {
    open(sceneName::season);
    // A reference into the manager's own list, usable for the whole test because the season scene
    // is never left.
    const auto& locks = SelectWorldManager::I->lockImg;
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_FALSE(locks[0]->activeSelf());
    EXPECT_TRUE(locks[1]->activeSelf());

    const int music = Audio::mixer().voiceCount();  // the menu theme only
    tap(find("World1"));
    // An open world changes scene within one frame of its tap, so three frames are enough to catch
    // a late change here.
    frames(3);
    EXPECT_EQ(activeScene(), sceneName::season);
    // A refused tap must not store the choice either: the current world stays 0.
    EXPECT_EQ(KvUserMap::Instance().currentWorldLevel, 0);
    // A click sound would add a voice to the mixer, so an unchanged count means the tap made none.
    EXPECT_EQ(Audio::mixer().voiceCount(), music);
}

TEST_F(Scenes, PassingTheFirstWorldOpensTheSecond) {
    // Set before the scene opens, so the board finds the first world already passed when it sets
    // its locks.
    KvUserMap::Instance().lstMapWord[0].passed = true;
    open(sceneName::season);
    EXPECT_FALSE(SelectWorldManager::I->lockImg[1]->activeSelf());
    tap(find("World1"));
    frames(2);
    EXPECT_EQ(activeScene(), sceneName::index);
    // Worlds are stored from zero but shown from one: world 1 is titled "Season 2".
    EXPECT_EQ(KvUserMap::Instance().currentWorldLevel, 1);
    EXPECT_EQ(SelectMapManager::Instance->textSelectedMap->text, "Season 2: Autumn");
}

TEST_F(Scenes, TheMapBoardShowsLocksAndMedals) {
    // The rankings are written before the scene opens, so the buttons are dressed from them. Maps
    // 0 to 2 get one each, and the other 17 keep their starting state, which must show as locked.
    KvUserMapWord& world = KvUserMap::Instance().lstMapWord[0];
    world.lstMapLevel[0].ranking = KvUserMapLevel::Vang;
    world.lstMapLevel[1].ranking = KvUserMapLevel::Dong;
    world.lstMapLevel[2].ranking = KvUserMapLevel::Open;
    open(sceneName::index);

    const std::vector<GameObject*> buttons = mapButtons();
    ASSERT_EQ(buttons.size(), 20u);
    EXPECT_EQ(SelectMapManager::Instance->textSelectedMap->text, "Season 1: Spring");
    // False both when the child is missing and when it is there but switched off, so the negative
    // checks accept either way of hiding a medal or a lock.
    const auto has = [](GameObject* b, const char* child) {
        Transform* t = b->transform()->Find(child);
        return t && t->gameObject()->activeSelf();
    };
    EXPECT_TRUE(has(buttons[0], "star3IMG"));
    EXPECT_FALSE(has(buttons[0], "star1IMG"));
    EXPECT_TRUE(has(buttons[1], "star1IMG"));
    EXPECT_FALSE(has(buttons[1], "star3IMG"));
    for (int i : {0, 1, 2}) EXPECT_FALSE(has(buttons[i], "lockIcon")) << i;
    for (int i = 3; i < 20; ++i) EXPECT_TRUE(has(buttons[i], "lockIcon")) << i;
    // The label counts from one: the button at index 4 reads 5, with the bold markup kept in the
    // text.
    EXPECT_EQ(buttons[4]->transform()->Find("Face/textLevel")->gameObject()->GetComponent<ui::Label>()->text,
              "<b>5</b>");
}

TEST_F(Scenes, AnOpenMapStartsItsBattleAndALockedOneDoesNothing) {
    // Only the first two maps are opened, so index 2 is the nearest locked one. The second map is
    // the one played, so a stored map of 1 can't be mistaken for a default of 0.
    KvUserMap::Instance().lstMapWord[0].lstMapLevel[0].ranking = KvUserMapLevel::Bac;
    KvUserMap::Instance().lstMapWord[0].lstMapLevel[1].ranking = KvUserMapLevel::Open;
    open(sceneName::index);

    const int music = Audio::mixer().voiceCount();  // the menu theme only
    tap(mapButtons()[2]);  // locked
    frames(2);
    EXPECT_EQ(activeScene(), sceneName::index);
    EXPECT_EQ(Audio::mixer().voiceCount(), music);

    // The board is still open after the refused tap, so the same scene serves for the map that
    // does start.
    tap(mapButtons()[1]);
    startChosenMap();
    EXPECT_EQ(activeScene(), sceneName::play);
    EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 1);
    frames(1);
    GameObject* title = find("PlayCanvas/SafeArea/MapTopBar/Face/Title");
    ASSERT_NE(title, nullptr);
    // Both numbers are shown one higher than stored: world 0 and map 1 give "Map 1.2".
    EXPECT_EQ(title->GetComponent<ui::Label>()->text, "Map 1.2");
}

TEST_F(Scenes, LeavingABattleAfterThePlayPeriodStartsTheFreezeThen) {
    GS::ensureLoaded();
    GS::savePlayTime(true, 3600, 1200, false);
    // The clock moves 4860 on, past the 3600 of play and the 1200 of freeze together, so by the
    // clock alone the freeze would be over.
    Clock::advance(3600 + 1200 + 60);  // both periods over: the battle ran long
    open(sceneName::play);
    // Fixes the starting point: without it, the freeze found at the end could have been there
    // before the battle was left.
    ASSERT_FALSE(GS::isInFreezeTime());
    tap(find("BtnOptions"));
    leaveBattleFromItsOptions();
    EXPECT_EQ(activeScene(), sceneName::index);
    EXPECT_TRUE(GS::isInFreezeTime());
}

// Starting a battle: the play-time limit keeps the player out in the freeze
// period (the end panel) and once both periods are over (the settings).
TEST_F(Scenes, TheMapStartPassesThePlayTimeCheck) {
    struct Case {
        const char* state;
        std::function<void()> arrange;
        const char* panelShown;  // nullptr: into the battle
    };
    // With 3600 of play and 1200 of freeze, an advance of 3660 lands 60 into the freeze, and 4860
    // lands 60 past the end of both at 4800.
    const Case cases[] = {
        {"no limit", [] { GS::savePlayTime(false, 0, 0, false); }, nullptr},
        {"inside the play period", [] { GS::savePlayTime(true, 3600, 1200, false); }, nullptr},
        {"inside the freeze period",
         [] {
             GS::savePlayTime(true, 3600, 1200, false);
             Clock::advance(3600 + 60);
         },
         "EndPlaytimePlanel"},
        {"both periods over",
         [] {
             GS::savePlayTime(true, 3600, 1200, false);
             Clock::advance(3600 + 1200 + 60);
         },
         "SetPlaytimePlanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Engine::reset();
        // The cases move the clock, so each begins again from the same fixed moment, set before
        // its play period is saved.
        Clock::setFixed(*DateTime::fromParts(2024, 3, 1, 9, 5, 7));
        GS::ensureLoaded();
        c.arrange();
        open(sceneName::index);
        SelectMapManager* manager = SelectMapManager::Instance.get();
        // Plain objects take the place of the manager's panels. They are made after the scene
        // opens and start switched off, so an active one afterwards must have been shown by the
        // map start.
        GameObject* endPanel = GameObject::Create("EndPlaytimePlanel");
        GameObject* setPanel = GameObject::Create("SetPlaytimePlanel");
        endPanel->SetActive(false);
        setPanel->SetActive(false);
        manager->EndPlaytimePlanel = endPanel;
        manager->SetPlaytimePlanel = setPanel;

        tap(mapButtons()[0]);
        // A refused start also has to get this far, because the helper asserts that the defender
        // table and the skill shop were both shown.
        startChosenMap();

        EXPECT_EQ(activeScene(), c.panelShown ? sceneName::index : sceneName::play);
        if (c.panelShown) {
            // The wrapped string makes this compare text, not pointers. Checking both panels means
            // the named one must open and the other must stay shut.
            EXPECT_EQ(endPanel->activeSelf(), std::string(c.panelShown) == "EndPlaytimePlanel");
            EXPECT_EQ(setPanel->activeSelf(), std::string(c.panelShown) == "SetPlaytimePlanel");
        }
    }
}

TEST_F(Scenes, WithoutItsPanelsTheMapSelectionNeverKeepsThePlayerOut) {
    GS::ensureLoaded();
    GS::savePlayTime(true, 3600, 1200, false);
    // The same 60 into the freeze that keeps the player out when the panels are present, so only
    // their absence can explain the battle opening.
    Clock::advance(3600 + 60);
    open(sceneName::index);
    SelectMapManager::Instance->SetPlaytimePlanel = nullptr;
    SelectMapManager::Instance->EndPlaytimePlanel = nullptr;
    // Capturing starts after the scene is open and the panels are gone, so the line looked for
    // below comes from this start.
    LogCapture log;
    tap(mapButtons()[0]);
    startChosenMap();
    EXPECT_EQ(activeScene(), sceneName::play);
    EXPECT_TRUE(log.has("SelectMapManager: no play-time panel on this screen; into the battle"));
}

} // namespace
