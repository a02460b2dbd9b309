// The floating bar as the game ships it ("Health/HealthBar"): its two forms,
// its number, when it shows and hides, and that it faces the camera.
#include "battle/HealthBarController.h"
#include "battle/MonsterModelTestSupport.h"
#include "platform/Camera.h"
#include "platform/Time.h"

#include <gtest/gtest.h>

#include <string>

using namespace monstertest;

namespace {

class HealthBarTest : public BattleTest {
protected:
    // Callers must check the result with ASSERT_NE before use. A gtest ASSERT cannot be used in a
    // function that returns a value, so a failed Instantiate is recorded by the EXPECT and handed
    // on as null.
    HealthBarController* makeBar() {
        qm::GameObject* o = qm::Instantiate(gp->healthBarObj, qm::Vector3(0, 10, 0), qm::identityRotation());
        EXPECT_NE(o, nullptr);
        return o ? o->GetComponent<HealthBarController>() : nullptr;
    }
};

} // namespace

TEST_F(HealthBarTest, TheShippedBarFindsItsPartsAndStartsHidden) {
    HealthBarController* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->BarEnemy && bar->BarTree && bar->BGBar && bar->bgEnemy && bar->bgTree);
    ASSERT_TRUE(bar->textEnemyHP && bar->textTreeHP);
    qm::Engine::step(kFrame);
    EXPECT_EQ(bar->gameObject()->name, "HealthBar");
    EXPECT_FLOAT_EQ(bar->deltaX, 0.5f);
    // The widest fill is one unit less than the background's width, so a background 41 wide gives
    // a maxUI of 40.
    EXPECT_FLOAT_EQ(bar->maxUI, bar->BGBar->size.x - 1.0f);
    EXPECT_FALSE(bar->bgEnemy->activeSelf());
    EXPECT_FALSE(bar->bgTree->activeSelf());
}

TEST_F(HealthBarTest, ASoldiersBarShowsItsHitPointsCutToAWholeNumber) {
    HealthBarController* bar = makeBar();
    qm::Engine::step(kFrame);
    bar->setData(100, true);
    EXPECT_EQ(bar->HPBar.get(), bar->BarEnemy.get());
    EXPECT_FLOAT_EQ(bar->BarEnemy->fill, 1);
    EXPECT_FALSE(bar->bgEnemy->activeSelf()) << "full bars wait for the first hit";

    bar->setHP(12.9f, true);
    EXPECT_EQ(bar->textEnemyHP->text, "12");
    EXPECT_TRUE(bar->bgEnemy->activeSelf());
    EXPECT_FALSE(bar->bgTree->activeSelf());
    // The fill follows the uncut value: 12.9 of 100 gives 0.129, while the text beside it reads
    // 12.
    EXPECT_NEAR(bar->currentUI, bar->maxUI * 0.129f, 1e-4f);
    EXPECT_NEAR(bar->BarEnemy->fill, 0.129f, 1e-4f);
}

TEST_F(HealthBarTest, ATreesBarStartsEmptyAndFillsInItsOwnForm) {
    HealthBarController* bar = makeBar();
    qm::Engine::step(kFrame);
    // The second argument picks the form: true selects BarEnemy and starts it full, false selects
    // BarTree and starts it empty.
    bar->setData(1000, false);
    EXPECT_EQ(bar->HPBar.get(), bar->BarTree.get());
    EXPECT_FLOAT_EQ(bar->BarTree->fill, 0);
    bar->setHP(250, true);
    EXPECT_TRUE(bar->bgTree->activeSelf());
    EXPECT_FALSE(bar->bgEnemy->activeSelf());
    EXPECT_EQ(bar->textTreeHP->text, "250");
    EXPECT_FLOAT_EQ(bar->BarTree->fill, 0.25f);
    // Overfilled, the fill stops at the frame; the number still tells.
    bar->setHP(1500, true);
    // 1500 of 1000 would be one and a half bars, so the width must be held at maxUI while the text
    // keeps the real value.
    EXPECT_FLOAT_EQ(bar->currentUI, bar->maxUI);
    EXPECT_EQ(bar->textTreeHP->text, "1500");
    // The two forms read apart by more than their fill colour.
    EXPECT_NE(bar->textTreeHP->color, bar->textEnemyHP->color);
}

TEST_F(HealthBarTest, TheBarHidesThreeSecondsAfterTheLastHit) {
    HealthBarController* bar = makeBar();
    qm::Engine::step(kFrame);
    bar->setData(100, true);
    bar->setHP(90, true);
    seconds(2);
    bar->setHP(80, true);
    // This is 4.5 s after the first hit but 2.5 s after the second. A wait still counting from the
    // first hit would have hidden the bar at 3 s, so the check proves that each hit restarts the
    // wait. The next 0.6 s brings it to 3.1 s.
    seconds(2.5);
    EXPECT_TRUE(bar->bgEnemy->activeSelf()) << "2.5 s after the second hit";
    seconds(0.6);
    EXPECT_FALSE(bar->bgEnemy->activeSelf());
    EXPECT_EQ(qm::Engine::routineCount(), 0) << "nothing waits on a hidden bar";
}

TEST_F(HealthBarTest, HitsEveryFrameKeepOneWaitingRoutine) {
    HealthBarController* bar = makeBar();
    qm::Engine::step(kFrame);
    bar->setData(1000, true);
    // Counted after setData but before the first hit, so the one extra routine allowed below is
    // the wait to hide. If each hit left its own wait running, 120 hits in a row would pile up far
    // more than one.
    const int before = qm::Engine::routineCount();
    for (int i = 0; i < 120; ++i) {
        bar->setHP(1000.0f - static_cast<float>(i), true);
        qm::Engine::step(kFrame);
    }
    EXPECT_LE(qm::Engine::routineCount(), before + 1);
    EXPECT_TRUE(bar->bgEnemy->activeSelf());
}

TEST_F(HealthBarTest, TheBarTurnsWithTheCamera) {
    qm::GameObject* eye = qm::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<qm::Camera>();
    eye->transform()->setPosition({0, 120, -90});
    eye->transform()->LookAt(qm::Vector3(0, 0, 0));
    HealthBarController* bar = makeBar();
    qm::Engine::step(kFrame);
    const qm::Quaternion want = eye->transform()->rotation();
    const qm::Quaternion got = bar->transform()->rotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared; 1 means the two agree.
    EXPECT_NEAR(std::abs(glm::dot(want, got)), 1.0f, 1e-5f);
}

struct HpTextCase {
    float value;
    const char* shown;
};

class HealthBarNumber : public ::testing::TestWithParam<HpTextCase> {};

TEST_P(HealthBarNumber, IsTheValueCutToAWholeNumber) {
    EXPECT_EQ(HealthBarController::hpText(GetParam().value), GetParam().shown);
}

// The fractions tell cutting from rounding: rounded, 0.99 would show 1 and 1999.5 would show 2000.
INSTANTIATE_TEST_SUITE_P(Values, HealthBarNumber,
                         ::testing::Values(HpTextCase{12.9f, "12"}, HpTextCase{12.0f, "12"}, HpTextCase{0.99f, "0"},
                                           HpTextCase{1999.5f, "1999"}, HpTextCase{0.0f, "0"}));
