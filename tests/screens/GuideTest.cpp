// The first map's tutorial as a new player meets it: the map board's
// pointer through the first defender's sheet, the choice and the skills,
// and the battle's panels through building, the tree, the upgrade, the top
// bar and the camera, all played by taps on the real screens and driven by
// the battle's own hooks.
#include "battle/BattleScreens.h"
#include "battle/HeroButton.h"
#include "battle/ItemModel.h"
#include "core/GS.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/GuideController.h"
#include "screens/GuideMapController.h"
#include "text/TxtTrans.h"

#include "screens/BattleSceneTestSupport.h"
#include "screens/MapBoardTestSupport.h"

#include <functional>
#include <string>

namespace qm::test {
namespace {

using Type = GridItemModel::Type;

// Plays the tutorial through two fixtures, one for the battle and one for the map board, by
// tapping the centres of interface elements and the screen points where a ray lands on a wanted
// cell. After a tap the tests read the step in GS, the panels that show and whether the game is
// paused, while the helpers here measure where arrows and bubbles sit. Steps have to be played in
// order, as each starts from the state the one before left, and playTo covers the early ones for
// tests that begin further on.
ui::Rect screenRectOf(const GameObject* o) { return o->GetComponent<ui::RectTransform>()->screenRect(); }

// The shown arrow of a pointer and the screen point its tip touches.
Vector2 pointerTip(GameObject* pointer) {
    // Neither lookup is checked, so a pointer passed here must have both arrows as children. The
    // up arrow is taken as the shown one whenever the down arrow is off.
    GameObject* down = pointer->transform()->Find("ArrowDown")->gameObject();
    GameObject* up = pointer->transform()->Find("ArrowUp")->gameObject();
    if (down->activeSelf()) {
        const ui::Rect r = screenRectOf(down);
        // Screen y grows upwards, so a down arrow touches with its lower edge and an up arrow with
        // its upper one. For an arrow from y 300 to 340 the tip is at 300 when it points down and
        // at 340 when it points up.
        return {r.center().x, r.y};
    }
    const ui::Rect r = screenRectOf(up);
    return {r.center().x, r.yMax()};
}
ui::Rect bubbleOf(GameObject* pointer) { return screenRectOf(pointer->transform()->Find("Bubble")->gameObject()); }

bool inside(const ui::Rect& inner, const ui::Rect& outer) {
    // Half a pixel of slack absorbs float rounding: against a screen starting at 0, a left edge at
    // -0.4 still counts as inside and one at -0.6 does not.
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMax() <= outer.yMax() + 0.5f;
}

// A pointer names an element when its arrow's tip sits on the element's
// top or bottom edge within its width, and its bubble covers none of it and
// stays on the screen.
void expectPointsAt(GameObject* pointer, const GameObject* target, const ui::Rect& screen) {
    // A failed assertion returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(pointer && target);
    EXPECT_TRUE(pointer->activeInHierarchy());
    const ui::Rect t = screenRectOf(target);
    const Vector2 tip = pointerTip(pointer);
    EXPECT_GE(tip.x, t.x);
    EXPECT_LE(tip.x, t.xMax());
    // Three pixels of play are allowed up and down, none sideways. For an element from y 100 to
    // 160, tips at 102 and 158 pass, while 130, in its middle, fails.
    EXPECT_TRUE(std::abs(tip.y - t.yMax()) < 3 || std::abs(tip.y - t.y) < 3)
        << "tip at " << tip.y << ", element from " << t.y << " to " << t.yMax();
    const ui::Rect b = bubbleOf(pointer);
    EXPECT_FALSE(b.overlaps(t)) << "the bubble " << b.x << "," << b.y << " " << b.width << "x" << b.height << " covers "
                                << target->name << " " << t.x << "," << t.y << " " << t.width << "x" << t.height;
    EXPECT_TRUE(inside(bubbleOf(pointer), screen)) << "the bubble leaves the screen";
}

class GuideBattle : public BattleSceneTest {
protected:
    // The instance is dereferenced unchecked and looked up afresh on each call, so use this and
    // the two helpers below only once openBattle has run, and after a reopening they reach the new
    // guide.
    GuideController& guide() { return *GuideController::instance.get(); }
    GameObject* pointer() { return guide().guidePanel.get(); }
    std::string pointerText() { return guide().textGuide->text; }

    // Plays frames until `done`, at most `limit`; false when it never came.
    bool runUntil(const std::function<bool()>& done, int limit) {
        // The condition is asked before each frame, so one that already holds costs no frame, and
        // once more after the last. At 60 frames a second, a limit of 60 * 20 means twenty seconds
        // of play.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // A point on the screen where a finger lands on the cell (col, row).
    std::optional<Vector2> cellPoint(int col, int row) {
        const Vector3 anchor = GridController::cellAnchor(col, row);
        // Other objects can stand in front of a cell's foot, so up to fifteen points are tried:
        // low ones first, and at each height the middle before the two shifted along z. The first
        // point whose ray really lands on the cell wins.
        for (float h : {0.5f, 3.0f, 6.0f, 9.0f, 12.0f})
            for (float dz : {0.0f, -3.0f, 3.0f}) {
                const Vector2 at = onScreen(anchor + Vector3(0, h, dz));
                if (touches(at, col, row)) return at;
            }
        return std::nullopt;
    }
    void tapCell(int col, int row) {
        const auto at = cellPoint(col, row);
        // Without a reachable point nothing is tapped, and only this helper returns, so the test's
        // next check of the step will most likely fail as well.
        ASSERT_TRUE(at) << "no finger reaches cell " << col << "," << row;
        tapAt(*at);
    }
    static GameObject* buildButton() {
        auto buttons = grid().addHeroPanel->gameObject()->GetComponentsInChildren<HeroButton>();
        // An empty panel gives null, which tap reports as a failed assertion instead of crashing.
        return buttons.empty() ? nullptr : buttons.front()->gameObject();
    }
    bool paused() const { return GS::timeStatus == GS::TimeStatusValue::PAUSE; }

    // From the opening to the given step, by the player's taps.
    void playTo(int step) {
        // Each early return below stops at the step asked for: the two Next taps give 1, the empty
        // cell 2, the build button 3, the tree 4, the wait 5 and the defender's cell 6. So
        // playTo(3) ends with the defender built and the pointer asking for a tree.
        ASSERT_TRUE(runUntil([&] { return showing(guide().guidePanel1); }, 60 * 20));
        tap(findAny("PlayCanvas/SafeArea/Guide/guidePanel1/Bubble/Paper/Face/g00_Next1"));
        tap(findAny("PlayCanvas/SafeArea/Guide/guidePanel2/Bubble/Paper/Face/g00_Next2"));
        if (step <= 1) return;
        tapCell(GuideController::kHeroCol, GuideController::kHeroRow);
        if (step <= 2) return;
        tap(buildButton());
        if (step <= 3) return;
        tapCell(GuideController::kTreeCol, GuideController::kTreeRow);
        if (step <= 4) return;
        // No tap leads from step 4 to 5; the battle gets there by itself as it runs, so up to a
        // minute of frames is played.
        ASSERT_TRUE(runUntil([] { return GS::guideStep == 5; }, 60 * 60));
        if (step <= 5) return;
        tapCell(GuideController::kHeroCol, GuideController::kHeroRow);
    }
};

TEST_F(GuideBattle, ANewPlayerIsWalkedThroughTheFirstMapByTapsAndTheEndIsStored) {
    openBattle();
    // This test makes the same taps as playTo but by hand, so that it can check the panels, words
    // and pause between them.
    ASSERT_TRUE(showing(guide().guidePanel0)) << "the waiting line shows as the battle opens";
    EXPECT_EQ(guide().textGuide0->text, TxtTrans::g05_Wait3Sec);

    ASSERT_TRUE(runUntil([&] { return showing(guide().guidePanel1); }, 60 * 20));
    EXPECT_TRUE(paused());
    EXPECT_FALSE(showing(guide().guidePanel0));
    tap(findAny("PlayCanvas/SafeArea/Guide/guidePanel1/Bubble/Paper/Face/g00_Next1"));
    EXPECT_FALSE(showing(guide().guidePanel1));
    EXPECT_TRUE(showing(guide().guidePanel2));
    tap(findAny("PlayCanvas/SafeArea/Guide/guidePanel2/Bubble/Paper/Face/g00_Next2"));
    EXPECT_FALSE(showing(guide().guidePanel2));
    EXPECT_EQ(GS::guideStep, 1);
    EXPECT_EQ(pointerText(), TxtTrans::g08_TapEmptyCell);
    EXPECT_TRUE(paused()) << "the player builds with the game stopped";

    tapCell(GuideController::kHeroCol, GuideController::kHeroRow);
    EXPECT_EQ(GS::guideStep, 2);
    EXPECT_EQ(pointerText(), TxtTrans::g09_SelectADefender);
    frames(1);  // the pointer follows the panel as it lays out its buttons
    expectPointsAt(pointer(), grid().addHeroPanel->gameObject(), {0, 0, 1280, 720});

    tap(buildButton());
    ASSERT_EQ(grid().cellAt(GuideController::kHeroCol, GuideController::kHeroRow)->type, Type::HERO);
    EXPECT_EQ(GS::guideStep, 3);
    EXPECT_EQ(pointerText(), TxtTrans::g10_SelectATree);

    tapCell(GuideController::kTreeCol, GuideController::kTreeRow);
    EXPECT_EQ(GS::guideStep, 4);
    EXPECT_FALSE(paused()) << "the battle goes on once the tree is chosen";
    EXPECT_FALSE(showing(pointer()));
    EXPECT_TRUE(showing(guide().guidePanel0));
    EXPECT_EQ(guide().textGuide0->text, TxtTrans::g11_PleaseWait);

    // The game has to be running here, or this wait for the battle would use up its limit.
    ASSERT_TRUE(runUntil([] { return GS::guideStep == 5; }, 60 * 60));
    EXPECT_TRUE(paused());
    EXPECT_EQ(pointerText(), TxtTrans::g12_SelectDefenderToUpgrade);
    tapCell(GuideController::kHeroCol, GuideController::kHeroRow);
    EXPECT_EQ(GS::guideStep, 6);
    EXPECT_EQ(pointerText(), TxtTrans::g13_UpgradeDefender);
    frames(1);
    expectPointsAt(pointer(), grid().upgradeBtn->gameObject(), {0, 0, 1280, 720});

    tap(grid().upgradeBtn->gameObject());
    EXPECT_FALSE(showing(pointer()));
    EXPECT_TRUE(showing(guide().guidePanel3));
    tap(findAny("PlayCanvas/SafeArea/Guide/guidePanel3/Next/g00_Next3"));
    EXPECT_FALSE(showing(guide().guidePanel3));
    EXPECT_TRUE(showing(guide().guidePanelTouches));
    EXPECT_EQ(Prefs::GetInt(GS::str_GuideStep), 0) << "nothing but the end is stored";
    tap(findAny("PlayCanvas/SafeArea/Guide/guidePanelTouches/Paper/Face/BtnContinuePlaying"));
    EXPECT_FALSE(showing(guide().guidePanelTouches));
    // The step is checked in memory and in the store, since the running game reads the first and
    // the next start loads the second.
    EXPECT_EQ(GS::guideStep, GS::EndGuideStep);
    EXPECT_EQ(Prefs::GetInt(GS::str_GuideStep), GS::EndGuideStep);
    EXPECT_FALSE(paused());
}

TEST_F(GuideBattle, TwoChosenDefendersShowNoBattleGuide) {
    HeroManage::Instance().addOwnHero(40021);
    HeroManage::Instance().addUseHero(40021);
    openBattle();
    EXPECT_FALSE(showing(guide().guidePanel0));
    ASSERT_TRUE(runUntil([] { return grid().isinAWave; }, 60 * 10));
    // The first panel would come two seconds after the wave starts, so four seconds show that it
    // is absent and not merely late.
    frames(60 * 4);
    for (const auto* panel : {&guide().guidePanel0, &guide().guidePanel1, &guide().guidePanel})
        EXPECT_FALSE(showing(*panel));
    EXPECT_FALSE(paused());
    EXPECT_EQ(GS::guideStep, 0) << "the tutorial is still ahead for the next time";
}

TEST_F(GuideBattle, EnemiesAppearTwoRealSecondsAfterTheFirstWaveStartsAndTheGamePauses) {
    openBattle();
    ASSERT_TRUE(runUntil([] { return grid().isinAWave; }, 60 * 10));
    int waited = 0;
    // The cap of 300 frames stops the loop if the panel never shows; waited is then 300 and fails
    // the check below.
    while (!showing(guide().guidePanel1) && waited < 60 * 5) {
        frames(1);
        ++waited;
    }
    // Two seconds at 60 frames each make 120, so counts from 118 to 122 pass.
    EXPECT_NEAR(waited, 120, 2) << "frames of 1/60 s between the wave's start and the panel";
    EXPECT_TRUE(paused());
    // The panel's arrow points at the start of the road.
    const Vector2 flag = onScreen(guide().posCellFlag + Map::VEC_CellH_HALF);
    // This panel carries its own pair of arrows under the same names, so pointerTip reads it like
    // the main pointer.
    const Vector2 tip = pointerTip(guide().guidePanel1.get());
    EXPECT_LT(glm::distance(tip, flag), 4.0f);
}

TEST_F(GuideBattle, TheTreeTappedAtTheTreeStepIsClearedByTheNextHit) {
    openBattle();
    playTo(4);
    // A failed assertion inside playTo leaves only playTo, so the step is checked again before the
    // test relies on it.
    ASSERT_EQ(GS::guideStep, 4);
    GridItemModel* tree = grid().cellAt(GuideController::kTreeCol, GuideController::kTreeRow);
    ASSERT_TRUE(tree && tree->refObject);
    auto* item = tree->refObject->GetComponent<ItemModel>();
    ASSERT_NE(item, nullptr);
    // The defender beside it fires about once a second; one shot clears it.
    EXPECT_TRUE(runUntil([&] { return item->hasDisappeared(); }, 60 * 4));
}

TEST_F(GuideBattle, TheUpgradePromptComesOneAndAHalfSecondsAfterTheSecondWaveIsAnnounced) {
    openBattle();
    playTo(4);
    ASSERT_EQ(GS::guideStep, 4);
    // The announcement of the next wave clears isinAWave.
    ASSERT_TRUE(runUntil([] { return !grid().isinAWave; }, 60 * 60));
    // The clock is read on the first frame that finds the flag clear. The first wave must still be
    // running at step 4: with the flag already clear, runUntil would return at once and the
    // measured wait would come out short.
    const double announced = Time::time();
    ASSERT_TRUE(runUntil([] { return GS::guideStep == 5; }, 60 * 5));
    // The tolerance of 0.05 s is three frames, room for the announcement and the prompt each being
    // noticed only at a frame's end.
    EXPECT_NEAR(Time::time() - announced, 1.5, 0.05);
    EXPECT_TRUE(showing(pointer()));
    EXPECT_TRUE(paused());
}

TEST_F(GuideBattle, TheUpgradeButtonWithTooFewMushroomsStillLeadsToTheTopBar) {
    openBattle();
    playTo(6);
    ASSERT_EQ(GS::guideStep, 6);
    // The mushrooms are taken away only after playTo has built the defender, so the way to step 6
    // runs as usual.
    grid().CurrentMushroom(0);
    const int before = grid().cellAt(GuideController::kHeroCol, GuideController::kHeroRow)->level;
    tap(grid().upgradeBtn->gameObject());
    // An unchanged level proves that the tap bought nothing, yet the guide moves on, so a player
    // without mushrooms is not stuck at this step.
    EXPECT_EQ(grid().cellAt(GuideController::kHeroCol, GuideController::kHeroRow)->level, before);
    EXPECT_TRUE(showing(guide().guidePanel3));
    EXPECT_FALSE(showing(pointer()));
}

TEST_F(GuideBattle, TheStrikeSkillGuideNeedsMoreThanOneCharge) {
    struct Case {
        int charges;
        bool shows;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.charges);
        // The framework has already run SetUp once and will run TearDown at the end, so each round
        // closes the open set-up before making a new one and the calls stay paired.
        TearDown();
        SetUp();
        // The charges go in after SetUp, which resets the roster, and before the battle opens.
        HeroManage::Instance().teemoSkillNum[0] = c.charges;
        openBattle();
        ASSERT_TRUE(guide().isWaitingForFirstBoss);
        // The first big soldier comes onto the road.
        BattleScreens::get().ShowGuideTeemoSkill();
        frames(60 * 2);
        // The panel and the pause must agree: with one charge neither comes, with two both do.
        EXPECT_EQ(showing(guide().guidePanelTeemo), c.shows);
        EXPECT_EQ(paused(), c.shows);
        if (!c.shows) continue;
        GameObject* strike = findAny("PlayCanvas/SafeArea/SkillBar/BtnLightning");
        const ui::Rect button = screenRectOf(strike);
        const ui::Rect bubble = bubbleOf(guide().guidePanelTeemo.get());
        EXPECT_FALSE(bubble.overlaps(button));
        // The bubble has to sit beside the button at the same height, centre to centre within two
        // pixels, and not cover the button the player must tap.
        EXPECT_NEAR(bubble.center().y, button.center().y, 2);
        tap(strike);
        EXPECT_FALSE(showing(guide().guidePanelTeemo));
        EXPECT_FALSE(paused()) << "the strike resumes the battle";
    }
}

TEST_F(GuideBattle, TheBattleGuidePointsAtItsCellsOnEveryScreenShape) {
    struct Shape {
        int w, h;
    };
    for (const Shape s : {Shape{1280, 720}, Shape{1024, 768}, Shape{1560, 720}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        TearDown();
        SetUp();
        // The shape is set after SetUp, which puts the screen back to 1280 × 720, and before the
        // battle opens, so that the scene is built for it.
        const ui::Rect screen = useScreen(s.w, s.h);
        openBattle();
        playTo(3);
        // At step 3 the pointer asks for the tree, so its tip is compared with the tree's world
        // position projected through the camera of this screen shape.
        const Vector2 tree = onScreen(guide().posCellTree);
        EXPECT_LT(glm::distance(pointerTip(pointer()), tree), 4.0f);
        EXPECT_TRUE(inside(bubbleOf(pointer()), screen));
        // The cell must also be reachable by a finger here, or the pointer would name a place the
        // player cannot tap.
        EXPECT_TRUE(cellPoint(GuideController::kTreeCol, GuideController::kTreeRow));
    }
}

TEST_F(GuideBattle, LeavingHalfWayStartsTheTutorialAgainNextRun) {
    openBattle();
    playTo(3);
    ASSERT_EQ(GS::guideStep, 3);
    tap(findAny("PlayCanvas/SafeArea/BtnOptions"));
    tap(findAny("PlayCanvas/SafeArea/popupOptions/Plaque/Face/BtnMenu"));
    std::vector<PopupYesNo*> boxes = FindObjectsOfType<PopupYesNo>();
    ASSERT_FALSE(boxes.empty());
    tap(boxes.back()->btnYes->gameObject());
    frames(2);
    // Step 3 was reached in memory only; leaving must not write it to the store.
    EXPECT_EQ(Prefs::GetInt(GS::str_GuideStep), 0);

    // The next run loads the stored step.
    GS::resetForTests();
    // Prefs is left as it is while GS forgets its state, which imitates a restart. Without that,
    // the check below could read the step left in memory.
    GS::ensureLoaded();
    EXPECT_EQ(GS::guideStep, 0);
    open(sceneName::index);
    tap(SelectMapManager::Instance->lstBtnLevel.at(0).get());
    EXPECT_TRUE(showing(GuideMapController::instance->guidePanel));
}

// ---- the map board ----

class GuideMap : public MapBoardTest {
protected:
    void SetUp() override {
        MapBoardTest::SetUp();
        // Set after the base set-up, so nothing done there can overwrite it, and before a test
        // opens a map.
        GS::guideStep = 0;  // a new player
    }
    GuideMapController& guide() { return *GuideMapController::instance.get(); }
    GameObject* pointer() { return guide().guidePanel.get(); }
    HeroInfoTable& info() { return *guide().panelHeroInfo.get(); }
    // The pointer's words that show.
    std::vector<std::string> shownWords() {
        // Names come out in the fixed order of the list below, which the expected vectors must
        // follow. A text's own flag is read, so a name can appear here even while the pointer
        // around it is hidden; expectPointsAt checks the pointer itself.
        std::vector<std::string> out;
        for (const auto* group : {&guide().textWelcome, &guide().textInfoHero, &guide().textHeroGuide,
                                  &guide().textTeemoSkillGuide})
            if ((*group)->activeSelf()) out.push_back((*group)->name);
        return out;
    }
};

TEST_F(GuideMap, TheFirstMapLeadsThroughTheSheetTheChoiceAndTheSkills) {
    struct Shape {
        int w, h;
    };
    for (const Shape s : {Shape{1280, 720}, Shape{1024, 768}, Shape{1560, 720}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        TearDown();
        SetUp();
        const ui::Rect screen = useScreen(s.w, s.h);
        openMap(0);
        ASSERT_TRUE(info().isShowing()) << "the first defender's sheet opens with the map";
        EXPECT_EQ(info().IDCurrentHero, 40011);
        // Two texts share the first bubble, the welcome and the words about the sheet; the later
        // steps show one each.
        EXPECT_EQ(shownWords(), (std::vector<std::string>{"textWelcome", "textInfoHero"}));
        expectPointsAt(pointer(), guide().buttonOKInfoHero->gameObject(), screen);

        tap(guide().buttonOKInfoHero->gameObject());
        EXPECT_FALSE(info().isShowing());
        EXPECT_EQ(shownWords(), std::vector<std::string>{"textHeroGuide"});
        expectPointsAt(pointer(), guide().buttonOKHeroSelect->gameObject(), screen);

        tap(guide().buttonOKHeroSelect->gameObject());
        EXPECT_EQ(shownWords(), std::vector<std::string>{"textTeemoSkillGuide"});
        expectPointsAt(pointer(), guide().buttonOKTeemoSkillSelect->gameObject(), screen);

        tap(guide().buttonOKTeemoSkillSelect->gameObject());
        // The last OK leaves the board for the battle, and the change of scene is given two frames
        // to take place.
        frames(2);
        EXPECT_EQ(activeScene(), sceneName::play);
        EXPECT_EQ(GS::guideStep, 0) << "the battle's part is still to come";
    }
}

TEST_F(GuideMap, PickingAnotherMapFirstEndsTheTutorialForGood) {
    KvUserMap::Instance().setInfoMapLevelId(0, 0, 0, 3);
    KvUserMap::Instance().setInfoMapLevelId(0, 1, 0, 0);
    openMap(1);
    EXPECT_EQ(GS::guideStep, GS::EndGuideStep);
    // Here the end is stored as soon as the other map is picked, with no panel to close first.
    EXPECT_EQ(Prefs::GetInt(GS::str_GuideStep), GS::EndGuideStep);
    EXPECT_FALSE(info().isShowing());
    EXPECT_FALSE(showing(pointer()));

    // The first map later shows no tutorial either.
    tap(buttonOf("BtnCloseHeroSelect"));
    tap(mapButton(0));
    EXPECT_FALSE(info().isShowing());
    EXPECT_FALSE(showing(pointer()));
}

TEST_F(GuideMap, OtherDefendersThanTheFirstAloneEndTheTutorialWhenTheSheetCloses) {
    HeroManage::Instance().addOwnHero(40021);
    HeroManage::Instance().addUseHero(40021);
    LogCapture log;
    openMap(0);
    // The sheet still opens with two defenders in use; it is the tap on its OK that makes the
    // guide look at the list and give up.
    ASSERT_TRUE(info().isShowing());
    tap(guide().buttonOKInfoHero->gameObject());
    // The warning is matched by its wording, so a change to the guide's message has to be made
    // here too.
    EXPECT_TRUE(log.has(LogLevel::Warning, "showGuideSelectHero() but defender list not contain Heiha, need finish Guide"));
    EXPECT_EQ(Prefs::GetInt(GS::str_GuideStep), GS::EndGuideStep);
    EXPECT_FALSE(showing(pointer()));
}

} // namespace
} // namespace qm::test
