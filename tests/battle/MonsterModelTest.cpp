// Soldiers in a real (small) battle, stepped at 1/60 s: walking the grid,
// the speed their effects leave them, how effects stack and cancel, and how
// a soldier ends.
#include "battle/dieMushroom.h"
#include "battle/MonsterModelTestSupport.h"
#include "platform/Log.h"
#include "platform/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace monstertest;

namespace {

using GridCell = std::pair<int, int>;

qm::Vector3 anchorOf(int col, int row) { return GridController::cellAnchor(col, row); }

// Height is left out, so a soldier standing above or below the anchor still counts as being on it.
float horizontalDistance(const qm::Vector3& a, const qm::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Hits a soldier several times within one frame, as a volley of arrows does.
class Volley : public qm::Component {
public:
    qm::Handle<MonsterModel> target;
    float damage = 0;
    int hits = 0;
    void Update() override {
        // The handle is tested before every hit, because an earlier hit of the same volley may
        // already have ended the soldier.
        for (int i = 0; i < hits; ++i)
            if (target) target->damgeMonster(damage, 1, false);
        // Cleared after firing, so the volley falls in a single frame however long the test goes
        // on.
        hits = 0;
    }
};

} // namespace

class MonsterWalk : public BattleTest {};

TEST_F(MonsterWalk, ASoldierWalksDiagonallyCellByCellAndArrivingCostsALifeButPaysNothing) {
    // listPath holds one list of corner cells per path: the spawn cell comes first and the last
    // cell is the goal. The cells between corners are worked out by the soldier.
    gc->listPath = {{{2, 5}, {5, 3}}};
    gc->currentMushroom = 50;
    MonsterModel* m = spawn(100101);
    qm::Handle<MonsterModel> alive(m);
    std::vector<std::string> events;
    GridController::onBattleEvent = [&](std::string_view kind, const nlohmann::json&) { events.emplace_back(kind); };

    std::vector<GridCell> cells;
    qm::Vector3 lastSeen{};
    for (int frame = 0; frame < 60 * 10 && alive; ++frame) {
        qm::Engine::step(kFrame);
        // The step may have destroyed the soldier, so the handle is checked again before it is
        // read. lastSeen therefore holds the position from the last frame it was alive.
        if (!alive) break;
        lastSeen = alive->transform()->position();
        // lastX and lastY name the cell being walked to, not the one being left, so the first
        // entry is (3, 4) and the spawn cell (2, 5) never appears.
        const GridCell now{alive->lastX, alive->lastY};
        if (cells.empty() || cells.back() != now) cells.push_back(now);
    }
    // One row and one column per segment while both differ, then along the row.
    EXPECT_EQ(cells, (std::vector<GridCell>{{3, 4}, {4, 3}, {5, 3}}));
    EXPECT_FALSE(alive) << "the soldier has left the map";
    EXPECT_LT(horizontalDistance(lastSeen, anchorOf(5, 3)), 0.5f) << "it arrived at the path's last cell";
    EXPECT_EQ(gc->teemoHP, 9);
    EXPECT_EQ(gc->currentMushroom, 50);
    EXPECT_TRUE(gc->monsterList.empty());
    EXPECT_EQ(countLive("WoundVisual"), 1);
    // The order matters too: arrival is reported before the life it costs, and no kill event is
    // sent.
    EXPECT_EQ(events, (std::vector<std::string>{"monster_arrived", "life_lost"}));
}

TEST_F(MonsterWalk, APathOfOnlyTheSpawnCellSendsTheSoldierToTheMotherTreeAtOnce) {
    // With a single cell there is no segment to walk, so the soldier must count as arrived instead
    // of reading a second corner that does not exist.
    gc->listPath = {{{4, 4}}};
    qm::Handle<MonsterModel> m(spawn(100101));
    qm::Engine::step(kFrame);
    qm::Engine::step(kFrame);
    EXPECT_FALSE(m);
    EXPECT_EQ(gc->teemoHP, 9);
}

TEST_F(MonsterWalk, OvershootingASegmentsEndIsKeptForTheNextSegment) {
    // 50 table units: 10.42 scene units a second, so 13.33 units take 76.8 frames.
    gc->listPath = {{{1, 4}, {6, 4}}};
    MonsterModel* m = spawn(100102);
    // The distance of one frame: 10.42 / 60 = 0.174. Frame 77 ends at 13.37, about 0.035 past the
    // cell's 13.33.
    const float step = 50.0f / GS::numMap * static_cast<float>(kFrame);
    ASSERT_TRUE(stepUntil([&] { return m->lastX == 3; }, 60 * 5));
    // The second segment began where the soldier stood: past the first cell's end.
    const float past = m->transform()->position().x - anchorOf(2, 4).x;
    EXPECT_GT(past, 0.0f);
    // The surplus can never be more than one frame's walk; the extra 1% is for float rounding.
    EXPECT_LE(past, step * 1.01f);
    // lastPos keeps the exact anchor while the soldier itself stands slightly beyond it. Snapping
    // it back to the anchor would lose a little distance at every cell.
    EXPECT_FLOAT_EQ(m->lastPos.x, anchorOf(2, 4).x);
}

TEST_F(MonsterWalk, AFinishedBattleLetsSoldiersEndTheirSegmentAndStop) {
    gc->listPath = {{{1, 4}, {6, 4}}};
    MonsterModel* m = spawn(100101);
    qm::Engine::runFrames(20);
    ASSERT_TRUE(m->isRunning);
    // After 20 frames the soldier has walked about 3.3 of the 13.3 units to column 2, so it is
    // stopped in mid-segment and still has to finish it.
    gc->isFinishedGame = true;
    seconds(3);
    EXPECT_FALSE(m->isRunning);
    EXPECT_EQ(m->lastX, 2);
    const qm::Vector3 stopped = m->transform()->position();
    seconds(1);
    EXPECT_EQ(m->transform()->position(), stopped);
    // Stopping is not arriving: the battle still has all its 10 lives.
    EXPECT_EQ(gc->teemoHP, 10);
}

TEST_F(MonsterWalk, ASoldierTurnsTowardsWhereItWalks) {
    gc->listPath = {{{1, 4}, {1, 6}, {6, 6}}};
    MonsterModel* m = spawn(100101);
    qm::Engine::step(kFrame);
    // Facing the first segment (south: towards -z) at once.
    EXPECT_NEAR(m->transform()->forward().z, -1.0f, 0.01f);
    // Column 2 of row 6 is the first cell beyond the corner at (1, 6), so the soldier has begun
    // its eastward leg.
    ASSERT_TRUE(stepUntil([&] { return m->lastY == 6 && m->lastX == 2; }, 60 * 5));
    seconds(3);
    // Well along the row now, facing east.
    EXPECT_GT(m->transform()->forward().x, 0.9f);
}

// ---- speed ----

struct SpeedCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    bool slow, fullSlow, shock, wind;
    // The share of normal speed expected while the chosen effects are active together.
    float factor;
};

class MonsterSpeed : public BattleTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(MonsterSpeed, EffectsSetTheWalkingSpeedAndTheModelsPlayback) {
    const SpeedCase c = GetParam();
    // Eleven cells of 13.33 units are about 147 units. At 10 a second the soldier cannot arrive,
    // and so disappear, during the 4.1 seconds of this test.
    gc->listPath = {{{1, 4}, {12, 4}}};
    MonsterModel* m = spawn(100101);
    qm::Engine::step(kFrame);
    // The first argument is the duration and the second the damage per second. All effects last 4
    // seconds and do no damage, so only speed is under test.
    if (c.slow) m->slowDown(4, 0, gp->slowDownIce);
    if (c.fullSlow) m->slowDownFull(4, 0, gp->slowDownIceFull);
    if (c.shock) m->shocking(4, 0);
    // timoSkill takes its arguments in another order: skill id, damage, then seconds.
    if (c.wind) m->timoSkill(84001, 0, 4);
    EXPECT_FLOAT_EQ(m->currentSpeed, c.factor);
    // 48 table units divided by numMap give 10 scene units a second, so a slowed soldier walks at
    // 5.
    EXPECT_FLOAT_EQ(m->moveSpeed, 48.0f / GS::numMap * c.factor);
    ASSERT_TRUE(m->animatorModel);
    EXPECT_FLOAT_EQ(m->animatorModel->speed, c.factor);

    const float x0 = m->transform()->position().x;
    seconds(1);
    // The tolerance is a little over one frame's walk, 10 / 60 = 0.17.
    EXPECT_NEAR(m->transform()->position().x - x0, 10.0f * c.factor, 0.2f);

    // Every effect has worn off after its 4 seconds: full speed again.
    seconds(3.1);
    EXPECT_FLOAT_EQ(m->currentSpeed, 1.0f);
    EXPECT_NEAR(m->moveSpeed, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m->animatorModel->speed, 1.0f);
}

// The paired cases show that a full stop wins over the half slow: the result is 0, not 0.5. The
// lambda turns each case's name into the suffix of its test.
INSTANTIATE_TEST_SUITE_P(
    Factors, MonsterSpeed,
    ::testing::Values(SpeedCase{"none", false, false, false, false, 1.0f},
                      SpeedCase{"slow", true, false, false, false, 0.5f},
                      SpeedCase{"fullSlow", false, true, false, false, 0.0f},
                      SpeedCase{"shock", false, false, true, false, 0.0f},
                      SpeedCase{"wind", false, false, false, true, 0.0f},
                      SpeedCase{"slowAndFullSlow", true, true, false, false, 0.0f},
                      SpeedCase{"slowAndShock", true, false, true, false, 0.0f},
                      SpeedCase{"slowAndWind", true, false, false, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses TEST_F on the parameterised fixture, so it runs once and not per case. It must not call
// GetParam, which has no value here.
TEST_F(MonsterSpeed, SlowAndFullSlowTogetherEachDealTheirDamage) {
    gc->listPath = {{{1, 4}, {12, 4}}};
    MonsterModel* m = spawn(100103);  // 1000 hit points
    qm::Engine::step(kFrame);
    m->slowDown(3, 10, gp->slowDownIce);
    m->slowDownFull(3, 20, gp->slowDownIceFull);
    seconds(2);
    // The two kinds keep separate rates that add up: 10 + 20 = 30 a second, so 2 seconds take 60
    // of the 1000 hit points.
    EXPECT_NEAR(m->healthController->current, 1000 - 2 * 30, 1.0f);
    EXPECT_FLOAT_EQ(m->currentSpeed, 0);
}

// ---- slow, full slow and burning ----

class MonsterEffects : public BattleTest {
protected:
    // The soldier is in fact walking along a long path. The one frame stepped gives it its health
    // bar, which the tests need before they apply effects.
    MonsterModel* standing() {
        gc->listPath = {{{1, 4}, {12, 4}}};
        MonsterModel* m = spawn(100103);
        qm::Engine::step(kFrame);
        return m;
    }
};

TEST_F(MonsterEffects, ASlowPutsOutTheFireAndFireMeltsBothSlows) {
    MonsterModel* m = standing();
    m->burning(3, 10, 2);
    m->burning(3, 10, 3);
    ASSERT_TRUE(m->isBurning);
    ASSERT_EQ(countLive("BurnVisual"), 2);

    // Putting out the fire must clear the flag, the summed rate of both fires and their visuals
    // together; a leftover rate would be added to the next fire.
    m->slowDown(2, 5, gp->slowDownIce);
    EXPECT_FALSE(m->isBurning);
    EXPECT_FLOAT_EQ(m->buffDamageBurning, 0);
    EXPECT_TRUE(m->listBurningEffObj.empty());
    EXPECT_EQ(countLive("BurnVisual"), 0);
    EXPECT_TRUE(m->isSlow);

    m->slowDownFull(2, 5, gp->slowDownIceFull);
    // Fire ends both kinds of slow first and then adds its own rate, so the rate is 4 and the
    // walking speed is back to 1.
    m->burning(2, 4, 1);
    EXPECT_FALSE(m->isSlow);
    EXPECT_FALSE(m->isSlowFull);
    EXPECT_FLOAT_EQ(m->buffDamageIceHalf, 0);
    EXPECT_FLOAT_EQ(m->buffDamageIceFull, 0);
    EXPECT_EQ(countLive("SlowVisual") + countLive("FullSlowVisual"), 0);
    EXPECT_FLOAT_EQ(m->currentSpeed, 1);
    EXPECT_TRUE(m->isBurning);
    EXPECT_FLOAT_EQ(m->buffDamageBurning, 4);
}

TEST_F(MonsterEffects, ASlowAfterFireEndedTheOldOnesLastsOnlyItsOwnTime) {
    MonsterModel* m = standing();
    m->slowDown(4, 1, gp->slowDownIce);   // would end 4 s from now
    seconds(0.5);
    m->burning(1, 1, 1);                  // melts it
    m->slowDown(1, 2, gp->slowDownIce);   // a short new slow
    // The new slow began at 0.5 s and ends at 1.5 s; this checks at 1.7 s. If the melted slow's
    // end time were kept, the soldier would stay slowed until 4 s.
    seconds(1.2);
    EXPECT_FALSE(m->isSlow) << "the new slow ends at its own time, not the melted one's";
    EXPECT_FLOAT_EQ(m->currentSpeed, 1);
    EXPECT_FLOAT_EQ(m->buffDamageIceHalf, 0);
}

TEST_F(MonsterEffects, TwoSlowsOneSecondApartEndTogetherAndTheFirstTakesOnlyItsShare) {
    MonsterModel* m = standing();
    m->slowDown(3, 6, gp->slowDownIce);
    const qm::Handle<qm::GameObject> first = m->listSlowDownEffObj.at(0);
    seconds(1);
    m->slowDown(3, 4, gp->slowDownIce);
    const qm::Handle<qm::GameObject> second = m->listSlowDownEffObj.at(1);
    // While both are active their rates add up, 6 + 4 = 10, but the speed is not halved twice: it
    // is still 0.5 below.
    EXPECT_FLOAT_EQ(m->buffDamageIceHalf, 10);
    EXPECT_EQ(m->offIDSlowDown, 2);

    seconds(2.1);  // the first one's 3 seconds are up
    EXPECT_TRUE(m->isSlow);
    // At 3.1 s the first slow has expired and takes off only its own 6, together with its own
    // visual. The second runs until 4 s, so the soldier stays slow.
    EXPECT_FLOAT_EQ(m->buffDamageIceHalf, 4);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(m->listSlowDownEffObj.size(), 1u);
    EXPECT_FLOAT_EQ(m->currentSpeed, 0.5f);

    seconds(1);  // 3 seconds after the second
    EXPECT_FALSE(m->isSlow);
    EXPECT_FLOAT_EQ(m->buffDamageIceHalf, 0);
    EXPECT_FALSE(second);
    EXPECT_FLOAT_EQ(m->currentSpeed, 1);
}

TEST_F(MonsterEffects, AShorterSlowNeverCutsALongerOneShort) {
    MonsterModel* m = standing();
    m->slowDown(4, 2, gp->slowDownIce);
    seconds(1);
    m->slowDown(1, 3, gp->slowDownIce);
    // At 2.1 s the short slow, which ran from 1 s to 2 s, has taken its 3 away. The soldier stays
    // slowed until the latest end time, here 4 s.
    seconds(1.1);  // the short one is over
    EXPECT_TRUE(m->isSlow);
    EXPECT_FLOAT_EQ(m->buffDamageIceHalf, 2);
    seconds(2);  // 4 s after the long one
    EXPECT_FALSE(m->isSlow);
}

TEST_F(MonsterEffects, EffectVisualsSitOnTheSoldierAndTakeTheirSize) {
    MonsterModel* m = standing();
    // No frame is stepped after this, so the soldier does not move and this position stays valid
    // for every comparison below.
    const qm::Vector3 at = m->transform()->position();
    m->slowDown(1, 0, gp->slowDownIce);
    m->slowDown(4, 0, gp->slowDownIce);
    m->burning(2, 0, 3);  // melts the slows; a fresh fire
    // Melting the slows leaves the fire as the first of its own list, so it gets the fixed place
    // on the soldier and not a scattered one.
    qm::GameObject* fire = m->listBurningEffObj.at(0);
    EXPECT_EQ(fire->transform()->parent(), m->transform());
    EXPECT_LT(glm::distance(fire->transform()->position(), at + qm::Vector3(0, 0, -0.9f)), 1e-3f);
    EXPECT_FLOAT_EQ(fire->transform()->localScale().x, 1.2f);

    m->slowDownFull(1, 0, gp->slowDownIceFull);
    m->slowDownFull(4, 0, gp->slowDownIceFull);
    qm::GameObject* first = m->listSlowDownFullEffObj.at(0);
    qm::GameObject* more = m->listSlowDownFullEffObj.at(1);
    EXPECT_FLOAT_EQ(first->transform()->localScale().y, 0.8f);
    EXPECT_FLOAT_EQ(more->transform()->localScale().y, 1.1f);
    // A further application scatters round the first.
    const qm::Vector3 off = more->transform()->position() - at;
    EXPECT_GE(off.x, -2.5f);
    EXPECT_LE(off.x, 2.5f);
    EXPECT_GE(off.y, -1.0f);
    EXPECT_LE(off.y, 2.0f);
    // z is negated so that the limits read as a distance towards -z, the side on which the fire
    // sits too.
    EXPECT_GE(-off.z, 0.6f);
    EXPECT_LE(-off.z, 1.0f);
}

// ---- shock ----

TEST_F(MonsterEffects, AShorterShockIsIgnoredAndALongerOneExtendsTheStop) {
    MonsterModel* m = standing();
    // The 50 passed as damage must have no effect.
    m->shocking(3, 50);
    EXPECT_TRUE(m->isShocking);
    EXPECT_EQ(countLive("ShockVisual"), 1);
    EXPECT_FLOAT_EQ(m->healthController->current, 1000) << "a shock does no damage";
    seconds(1);
    const float endBefore = m->nextTimeOffShocking;
    // At 1 s this shock would end at 2 s, before the first one's 3 s, so it changes neither the
    // end time nor the count.
    m->shocking(1, 0);
    EXPECT_FLOAT_EQ(m->nextTimeOffShocking, endBefore);
    EXPECT_EQ(m->currentShockingCount, 1);
    // This one ends at 4 s, later than 3 s, so it is accepted: the count goes up and the end time
    // moves.
    m->shocking(3, 0);
    EXPECT_EQ(m->currentShockingCount, 2);
    EXPECT_NEAR(m->nextTimeOffShocking, qm::Time::time() + 3, 1e-3f);

    seconds(2.1);  // the first shock's time is up; the second still holds
    // At 3.1 s the first shock's end must not release the soldier, since a later shock has taken
    // over.
    EXPECT_TRUE(m->isShocking);
    EXPECT_FLOAT_EQ(m->currentSpeed, 0);
    seconds(1);
    EXPECT_FALSE(m->isShocking);
    EXPECT_FLOAT_EQ(m->currentSpeed, 1);
    ASSERT_TRUE(m->shockEff);
    EXPECT_FALSE(m->shockEff->activeSelf()) << "hidden, kept for the next shock";
    // Shows the same visual again, so the number of shock visuals stays 1 however often the
    // soldier is shocked.
    m->shocking(1, 0);
    EXPECT_EQ(countLive("ShockVisual"), 1);
    EXPECT_TRUE(m->shockEff->activeSelf());
    EXPECT_EQ(m->shockEff->transform()->parent(), m->transform());
}

// ---- the Mother Tree's skills ----

TEST_F(MonsterEffects, PoisonDealsAWholeRatePerSecondAndZeroTimeGivesNone) {
    MonsterModel* m = standing();
    // The damage is a total spread over the time and rounded down to a whole rate: 10 / 3 gives 3
    // a second, so 9 is dealt in all and not 10.
    m->timoSkill(83001, 10, 3);
    EXPECT_FLOAT_EQ(m->buffDamageToxic, 3);
    EXPECT_TRUE(m->isToxic);
    EXPECT_EQ(countLive("PoisonCloud"), 1);
    seconds(3.2);
    EXPECT_FALSE(m->isToxic);
    EXPECT_NEAR(m->healthController->current, 1000 - 9, 0.2f);
    EXPECT_EQ(countLive("PoisonCloud"), 0);

    // Again after the first has gone: exactly its own rate.
    m->timoSkill(83001, 20, 4);
    // 20 / 4 = 5 divides evenly, so the full 20 is dealt. A rate left over from the first poison
    // would show as 8.
    EXPECT_FLOAT_EQ(m->buffDamageToxic, 5);
    seconds(4.2);
    EXPECT_NEAR(m->healthController->current, 1000 - 9 - 20, 0.3f);

    // A duration of 0 must be caught before the damage is divided by it.
    m->timoSkill(83001, 10, 0);
    EXPECT_FLOAT_EQ(m->buffDamageToxic, 0);
}

TEST_F(MonsterEffects, TheStrikeLandsAThirdOfASecondLaterAtFullForceEvenOnTheFocusTarget) {
    MonsterModel* m = standing();
    gc->atkTarget = m->gameObject();
    m->timoSkill(81001, 100, 0);
    EXPECT_EQ(countLive("StrikeVisual"), 1);
    seconds(0.25);
    EXPECT_FLOAT_EQ(m->healthController->current, 1000);
    seconds(0.15);
    // The strike lands between 0.25 s and 0.4 s. It takes exactly 100 although the soldier is
    // marked, so no critical factor is applied.
    EXPECT_FLOAT_EQ(m->healthController->current, 900);
}

TEST_F(MonsterEffects, AnUnknownSkillDoesNothing) {
    MonsterModel* m = standing();
    m->timoSkill(82001, 100, 3);
    m->timoSkill(85001, 100, 3);
    seconds(0.5);
    EXPECT_FLOAT_EQ(m->healthController->current, 1000);
    EXPECT_FLOAT_EQ(m->currentSpeed, 1);
}

// ---- damage and death ----

class MonsterDeath : public BattleTest {};

TEST_F(MonsterDeath, SeveralHitsInTheFrameOfDeathPayAndRemoveOnce) {
    gc->listPath = {{{1, 4}, {12, 4}}};
    gc->currentMushroom = 10;
    MonsterModel* m = spawn(100101);  // 100 hit points, 8 mushrooms
    qm::Engine::step(kFrame);
    // A second soldier keeps the list from emptying.
    spawn(100102);
    // Both soldiers have now had their first frame, so the effects below find a health bar to work
    // on.
    qm::Engine::step(kFrame);
    m->timoSkill(83001, 30, 3);  // poisoned too: the cloud outlives it
    m->burning(3, 5, 1);
    std::vector<std::string> events;
    GridController::onBattleEvent = [&](std::string_view kind, const nlohmann::json&) { events.emplace_back(kind); };

    auto* volley = qm::GameObject::Create("Archers")->AddComponent<Volley>();
    volley->target = m;
    volley->damage = 60;
    // Four hits of 60 against 100 hit points: the second one kills, and the last two land in the
    // same frame on a soldier that is already dead.
    volley->hits = 4;
    const qm::Handle<MonsterModel> alive(m);
    qm::Engine::step(kFrame);

    EXPECT_FALSE(alive);
    // 10 + 8 = 18; paying again for the two late hits would give 34.
    EXPECT_EQ(gc->currentMushroom, 18);
    EXPECT_EQ(gc->monsterList.size(), 1u);
    EXPECT_EQ(events, std::vector<std::string>{"monster_killed"});
    EXPECT_EQ(countLive("DeadVisual"), 1);
    EXPECT_EQ(countLive("DieMushroom"), 1);
    for (const auto& o : qm::Engine::objects())
        if (o->name == "DieMushroom(Clone)") {
            ASSERT_NE(o->GetComponent<dieMushroom>(), nullptr);
            EXPECT_EQ(o->GetComponent<dieMushroom>()->text->text, "+8");
        }
    EXPECT_EQ(countLive("PoisonCloud"), 1) << "the poison stays where the soldier fell";
    // The poison was meant to last 3 seconds, but once the soldier has died its cloud is gone
    // within 1.1.
    seconds(1.1);
    EXPECT_EQ(countLive("PoisonCloud"), 0);
}

TEST_F(MonsterDeath, ASoldierKilledByBurningPaysItsMushrooms) {
    gc->listPath = {{{1, 4}, {12, 4}}};
    MonsterModel* m = spawn(100101);
    qm::Engine::step(kFrame);
    const qm::Handle<MonsterModel> alive(m);
    m->burning(4, 40, 2);  // 160 over 4 s against 100 hit points
    // At 40 a second the 100 hit points last 2.5 s: about 96 are gone at 2.4 s, and the soldier is
    // dead by 2.7 s.
    seconds(2.4);
    EXPECT_TRUE(alive);
    seconds(0.3);
    EXPECT_FALSE(alive);
    EXPECT_EQ(gc->currentMushroom, 8);
    EXPECT_TRUE(gc->monsterList.empty());
}

TEST_F(MonsterDeath, TheFocusTargetTakesTheCriticalFactorAndLosesTheMarkWhenKilled) {
    gc->listPath = {{{1, 4}, {12, 4}}};
    MonsterModel* m = spawn(100103);
    MonsterModel* other = spawn(100103);
    qm::Engine::step(kFrame);
    gc->atkTarget = m->gameObject();
    // The marked soldier loses 10 * 2.5 = 25, the other one only 10, although both calls pass the
    // same factor.
    m->damgeMonster(10, 2.5f, false);
    other->damgeMonster(10, 2.5f, false);
    EXPECT_FLOAT_EQ(m->healthController->current, 975);
    EXPECT_FLOAT_EQ(other->healthController->current, 990);
    // Damage over time passes a factor of 1.
    m->burning(1, 60, 1);
    seconds(1.1);
    // The mark does not strengthen the fire: 975 - 60 = 915, where a factor of 2.5 would leave
    // 825.
    EXPECT_NEAR(m->healthController->current, 915, 1.1f);

    m->damgeMonster(400, 3, false);
    // The mark goes within the hit itself, 400 * 3 against about 915, and not at the next frame,
    // so nothing aims at a dead soldier meanwhile.
    EXPECT_FALSE(gc->atkTarget);
    qm::Engine::step(kFrame);
    EXPECT_EQ(gc->monsterList.size(), 1u);
}

TEST_F(MonsterDeath, TheDifficultyOfTheWaveSetsTheFullHitPoints) {
    gc->listPath = {{{1, 4}, {12, 4}}};
    // Set before the soldier's first frame, when its bar is built: 100 * 1.5 = 150 for both max
    // and current.
    gc->difficult = 1.5f;
    MonsterModel* m = spawn(100101);
    qm::Engine::step(kFrame);
    ASSERT_TRUE(m->healthController);
    EXPECT_FLOAT_EQ(m->healthController->max, 150);
    EXPECT_FLOAT_EQ(m->healthController->current, 150);
    EXPECT_TRUE(m->healthController->isEnemy);
    EXPECT_EQ(m->healthController->transform()->parent(), m->transform());
    // The model's middle, from where it stands.
    EXPECT_NEAR(m->halfPoint.y, 4.0f, 1e-3f);
}

TEST_F(MonsterDeath, StartUpFaultsAreLoggedAndTheSoldierStaysPut) {
    gc->listPath = {{{1, 4}, {12, 4}}};
    qm::LogCapture log;
    MonsterModel* unknown = spawn(999999);
    MonsterModel* lost = spawn(100101);
    // pathNum counts from 1, so 3 asks for index 2 while only one path exists. It has to be set
    // before the step, as the soldier picks its path when it starts.
    lost->pathNum = 3;
    qm::Engine::step(kFrame);
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "MonsterData is null : 999999"));
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "pathNum - 1 >= GridController.instance.listPath.Count"));
    EXPECT_EQ(unknown->gameObject()->name, "999999");
    // Without a table row there is no health bar, so a hit must only be logged.
    unknown->damgeMonster(10, 1, false);
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "healthController == null: 999999"));
    seconds(1);
    EXPECT_FALSE(lost->isRunning);
}

TEST_F(MonsterDeath, AModelChildWithAnotherNameIsLoggedAndSkillEffectsUseHalfACell) {
    gc->listPath = {{{1, 4}, {12, 4}}};
    MonsterModel* m = spawn(100101);
    // Renamed before the first frame, because the soldier checks its model child when it starts.
    m->transform()->GetChild(0)->gameObject()->name = "Body";
    qm::LogCapture log;
    qm::Engine::step(kFrame);
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "100101 has dummy3D.name != Dummy3D"));
    EXPECT_EQ(m->halfPoint, Map::VEC_CellH_HALF);
    // The animator is taken from the model child, so it stays empty. The walking code therefore
    // has to cope without one.
    EXPECT_FALSE(m->animatorModel);
    EXPECT_TRUE(m->isRunning) << "it still walks";
}
