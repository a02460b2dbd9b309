// The effect registry's services: the height of a target's top, the focus
// marker riding its target, the range ring, the play-time check before a
// replay, the battle's layer matrix, and the small markers and counters.
#include "battle/BattleTestSupport.h"

#include "battle/GenMonsterSymbol.h"
#include "battle/HPTimo.h"
#include "core/Names.h"
#include "platform/Collider.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace battletest;
using qm::GameObject;
using qm::Vector3;

// Checks the small services a battle offers around its effects, mostly through the
// GamePlayController that start() leaves in world_.play. The soldier helper builds bare targets
// with a known capsule, so heights and marker positions can be worked out by hand without waiting
// for a wave. ReloadCheck adds a scene registry and play-time limits for the replay check. The
// last tests need no battle: they put one component on a plain object and read what it shows.
class BattleEffects : public BattleTest {};

// A soldier-like object: tagged "enemy", its capsule on the child "Dummy3D".
GameObject* soldier(float centreY, float height, float radius, int direction, float scale) {
    GameObject* root = GameObject::Create("100101");
    root->tag = "enemy";
    GameObject* dummy = GameObject::Create("Dummy3D", root->transform());
    // The scale sits on the child that carries the capsule, so the capsule's own numbers must be
    // multiplied by it to get a world height.
    dummy->transform()->setLocalScale({scale, scale, scale});
    auto* capsule = dummy->AddComponent<qm::CapsuleCollider>();
    capsule->center = {0, centreY, 0};
    capsule->height = height;
    capsule->radius = radius;
    capsule->direction = direction;
    return root;
}

TEST_F(BattleEffects, TheTopOfATargetIsItsCapsulesTopButNeverBelowACell) {
    start();
    GamePlayController& play = *world_.play;
    const struct {
        float centreY, height, radius;
        int direction;
        float scale, top;
    } cases[] = {
        {2, 4, 1, 1, 5, 20},          // upright: centre + half the height, scaled
        {2, 4, 1, 1, 1, 13.3333f},    // small: one cell at least
        {3, 4, 1.5f, 0, 4, 18},       // lying along x: centre + radius
        {3, 4, 1.5f, 2, 4, 18},       // lying along z
    };
    for (const auto& c : cases) {
        GameObject* s = soldier(c.centreY, c.height, c.radius, c.direction, c.scale);
        EXPECT_NEAR(play.getHeightTopCollider(s), c.top, 1e-3f);
    }
    qm::LogCapture log;
    // With no child at all, both lookups fail: each leaves its own message and the height falls
    // back to one cell.
    GameObject* bare = GameObject::Create("200");
    bare->tag = "enemy";
    EXPECT_NEAR(play.getHeightTopCollider(bare), 13.3333f, 1e-3f);
    EXPECT_TRUE(log.has("setTargetLocationSymbol() for 200 but Dummy3D not found"));
    EXPECT_TRUE(log.has("setTargetLocationSymbol() for 200 but CapsuleCollider not found"));
}

TEST_F(BattleEffects, TheFocusMarkerRidesItsTargetAndGoesHomeWhenCleared) {
    GridController& grid = start();
    GamePlayController& play = *world_.play;
    ASSERT_TRUE(play.locationTarget);
    EXPECT_FALSE(play.locationTarget->activeSelf());
    GameObject* s = soldier(2, 4, 1, 1, 5);
    s->transform()->setPosition({10, 0, 20});
    // setTargetLocationSymbol takes no argument and works from atkTarget, so the target is set
    // first.
    grid.atkTarget = s;
    grid.setTargetLocationSymbol();
    EXPECT_TRUE(play.locationTarget->activeSelf());
    const Vector3 at = play.locationTarget->transform()->position();
    EXPECT_NEAR(at.x, 10, 1e-3f);
    // The soldier's top is at (2 + 4 / 2) * 5 = 20, and the marker floats three quarters of half a
    // cell above it, at about 25.
    EXPECT_NEAR(at.y, 20 + 6.6667f * 0.75f, 1e-3f);
    s->transform()->setPosition({30, 0, 20});
    // Nothing places the marker again after the soldier moves, so it has to follow by itself.
    EXPECT_NEAR(play.locationTarget->transform()->position().x, 30, 1e-3f);

    grid.setNullAtkTartget();
    EXPECT_FALSE(grid.atkTarget);
    EXPECT_FALSE(play.locationTarget->activeSelf());
    // Clearing the target hands the marker back to the controller. Left under the soldier, it
    // would be destroyed together with it, which the steps below try out.
    EXPECT_EQ(play.locationTarget->transform()->parent(), play.transform());
    // The marker outlives its target.
    grid.atkTarget = s;
    grid.setTargetLocationSymbol();
    grid.setNullAtkTartget();
    qm::Destroy(s);
    // Destroy is carried out with the frame, so one has to run before the marker's survival means
    // anything.
    frames(1);
    EXPECT_TRUE(play.locationTarget);
}

TEST_F(BattleEffects, TheRangeRingTakesTheSpheresPlaceAndRadius) {
    start();
    GamePlayController& play = *world_.play;
    GameObject* hero = GameObject::Create("40011");
    hero->transform()->setPosition({-20, 0, 5});
    auto* sphere = hero->AddComponent<qm::SphereCollider>();
    // 26.6667 is two cells of 13.3333. The ring's scale is expected to equal the radius itself,
    // not the diameter.
    sphere->radius = 26.6667f;
    play.setHeroSelectingSky(sphere);
    ASSERT_TRUE(play.heroSelectingSky->activeSelf());
    EXPECT_NEAR(play.heroSelectingSky->transform()->position().x, -20, 1e-3f);
    EXPECT_NEAR(play.heroSelectingSky->transform()->localScale().x, 26.6667f, 1e-3f);
    play.hideSelectedHeroUI();
    EXPECT_FALSE(play.heroSelectingSky->activeSelf());
    // A press on the upgrade panel's backdrop closes panel and ring alike.
    GameObject* panel = qm::ui::createUIObject("UpgradeHeroPanel", nullptr);
    // The grid is given this panel as its upgrade panel, so that a press on the backdrop has a
    // real panel to close.
    GridController::instance->upgradeHeroPanel = panel->GetComponent<qm::ui::RectTransform>();
    play.setHeroSelectingSky(sphere);
    panel->AddComponent<upgradePanel>()->press();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(play.heroSelectingSky->activeSelf());
}

// Sets up the check made before a replay. The play scene is registered with an empty builder, so a
// reload shows only as the active scene's name and builds no second battle.
class ReloadCheck : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        qm::SceneManager::clear();
        qm::SceneManager::registerScene(sceneName::play, [] {});
        GS::ensureLoaded();
    }
    void TearDown() override {
        // The registry is shared by the whole process, so the empty play scene is removed before
        // another test can load it.
        qm::SceneManager::clear();
        BattleTest::TearDown();
    }
    // The limit set an hour of play from two hours ago, and a break of an
    // hour begun `breakBegan` seconds ago.
    static void limitPassed(double breakBegan) {
        // All times are counted back from one reading of the clock. The play time ended 7200 -
        // 3600 = 3600 seconds ago. A break begun 600 seconds ago has 3000 seconds to run; one
        // begun 7200 seconds ago ended an hour ago.
        const qm::DateTime now = qm::Clock::now();
        GS::isSetPlayTime = true;
        GS::DatetimeStartPlayTime = now.addSeconds(-7200);
        GS::secPlayTime = 3600;
        GS::DatetimeStartFreezeTime = now.addSeconds(-breakBegan);
        GS::secFreezeTime = 3600;
    }
};

TEST_F(ReloadCheck, WithoutALimitOrWithinThePlayTimeTheMapLoadsAgain) {
    start();
    world_.play->CheckReloadScenePlay();
    // The load is requested by the check and takes effect with the next frame, so the scene's name
    // is read after it.
    frames(1);
    EXPECT_EQ(qm::SceneManager::GetActiveScene().name, sceneName::play);
}

TEST_F(ReloadCheck, PastThePlayTimeThePanelsTakeOverAndWithoutThemTheMapLoads) {
    const struct {
        double breakBegan;
        // True while the break still runs, when the end panel must open; once the break is over
        // the panel for setting a new time opens instead.
        bool endPanel;
    } cases[] = {{600, true}, {7200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.breakBegan);
        qm::Engine::reset();
        start();
        GamePlayController& play = *world_.play;
        play.SetPlaytimePlanel = GameObject::Create("SetPlaytimePlanel");
        play.EndPlaytimePlanel = GameObject::Create("EndPlaytimePlanel");
        // Both panels start closed, so the one found open afterwards was opened by the check.
        play.SetPlaytimePlanel->SetActive(false);
        play.EndPlaytimePlanel->SetActive(false);
        limitPassed(c.breakBegan);
        play.CheckReloadScenePlay();
        EXPECT_EQ(play.EndPlaytimePlanel->activeSelf(), c.endPanel);
        EXPECT_EQ(play.SetPlaytimePlanel->activeSelf(), !c.endPanel);
        EXPECT_TRUE(GridController::instance);  // nothing reloaded
    }
    qm::Engine::reset();
    start();
    // The same running break as in the first case, but this battle has no panels: the check logs
    // that and loads the map instead of stopping the player.
    limitPassed(600);
    qm::LogCapture log;
    world_.play->CheckReloadScenePlay();
    EXPECT_TRUE(log.hasPrefix(qm::LogLevel::Info, "GamePlayController: no play-time panel"));
    frames(1);
    EXPECT_EQ(qm::SceneManager::GetActiveScene().name, sceneName::play);
}

TEST_F(BattleEffects, AttacksAndRangesMeetTheBattlefieldOnly) {
    declareBattleLayers();
    using qm::Physics;
    // True means the pair passes through each other. Layer 6 meets layer 0 but not itself, layer 0
    // does not meet itself, and layer 5 meets none of the three.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(6, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(6, 6));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 0));
    for (int layer : {0, 5, 6}) EXPECT_TRUE(Physics::GetIgnoreLayerCollision(5, layer));
}

TEST_F(BattleEffects, AMissingEffectIsAWarningAndStaysNone) {
    // The capture opens before start() because the effects are looked up while the battle is being
    // built.
    qm::LogCapture log;
    start();
    EXPECT_FALSE(world_.play->jinxBoomEffect);
    EXPECT_TRUE(log.has(qm::LogLevel::Warning, "GamePlayController: effect template Effects/effect_004/jinx_skill_wound "
                                               "not found; shown as nothing"));
    EXPECT_TRUE(world_.play->genMonster);
    // The controller reports a missing effect in its own words, so the template loader's general
    // message must not appear as well.
    for (const qm::LogLine& l : log.lines()) EXPECT_EQ(l.text.find("Template 'Effects/"), std::string::npos) << l.text;
}

TEST_F(BattleEffects, TheSpawnMarkerRidesInFrontOfWhatItFollowsAndHidesWithoutIt) {
    GameObject* carrier = GameObject::Create("carrier");
    carrier->transform()->setPosition({4, 1, 9});
    GameObject* marker = GameObject::Create("marker");
    auto* symbol = marker->AddComponent<GenMonsterSymbol>();
    symbol->followObject = carrier->transform();
    frames(1);
    // One unit in front means a smaller z: 9 - 1 = 8, with x left as the carrier's.
    EXPECT_NEAR(marker->transform()->position().z, 8, 1e-4f);
    EXPECT_NEAR(marker->transform()->position().x, 4, 1e-4f);
    qm::Destroy(carrier);
    // Two frames leave time for the carrier to go and for the marker to notice it.
    frames(2);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(BattleEffects, TheLivesCounterShowsNoNegativeCount) {
    GameObject* counter = GameObject::Create("TimoHP");
    auto* lives = counter->AddComponent<HPTimo>();
    ASSERT_TRUE(lives->tmesh);
    lives->setText(3);
    EXPECT_EQ(lives->tmesh->text, "3");
    lives->setText(-1);
    // A negative count is ignored, not clamped: the text stays at 3 and does not turn to 0.
    EXPECT_EQ(lives->tmesh->text, "3");
}

} // namespace
