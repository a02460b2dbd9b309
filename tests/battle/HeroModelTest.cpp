// Defenders on a real little battlefield: set-up from their rows and
// templates, the range list from contacts, target choice with the focus
// target, cadence, extra shots, the dragon's breath, the warden's buff
// circle and the Mother Tree's blue buff, and attacks that are built once
// and reused.
#include "HeroModelTestSupport.h"

#include "battle/DragonModel.h"
#include "core/GS.h"
#include "platform/Animator.h"

#include <cmath>

namespace herotest {
namespace {

using qm::Time;

class HeroModelTest : public Battlefield {};

// Turns the row's atkRange into world units by dividing by GS::numMap. The row is used without a
// null check, so the id must exist in the hero table.
float rangeOf(int id) { return static_cast<float>(HeroData::Instance().getHeroById(id)->atkRange) / GS::numMap; }

TEST_F(HeroModelTest, EveryDefenderTemplateFightsAndTheDragonKeeperKnowsItsDragonsHead) {
    for (const Hero& row : HeroData::Instance().HeroList) {
        GameObject* o = qm::Instantiate("Map/MapItem/Hero/" + std::to_string(row.id), Vector3(0), qm::identityRotation());
        ASSERT_NE(o, nullptr) << row.id;
        EXPECT_NE(o->GetComponent<HeroModel>(), nullptr) << row.id;
        auto* dragon = o->GetComponent<DragonModel>();
        // The dragon component must be on the hero_anni rows and absent from the others, so a
        // template that gains or loses it by mistake fails here.
        if (row.resource == "hero_anni") {
            ASSERT_NE(dragon, nullptr) << row.id;
            ASSERT_TRUE(dragon->headDragon) << row.id;
            EXPECT_EQ(dragon->headDragon.get(), o->transform()->Find("Dummy3D/Body/Dragon/Head")) << row.id;
        } else {
            EXPECT_EQ(dragon, nullptr) << row.id;
        }
        // Each template is removed, with a step to let that take effect, before the next row's is
        // created at the same spot.
        qm::Destroy(o);
        qm::Engine::step(qm::Engine::kFixedStep);
    }
}

TEST_F(HeroModelTest, SetUpBuildsTheHolderAndBothAttacksOnceHiddenAndTheRangeSphere) {
    // Capturing starts before the defender is placed, because the loop at the end turns every
    // logged line into a failure: a normal set-up has to be silent.
    qm::LogCapture log;
    HeroModel* h = place(40022, Vector3(10, 0, 5));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->gameObject()->name, "40022");
    EXPECT_EQ(h->id, 40022);
    ASSERT_TRUE(h->locationSkillAtk);
    EXPECT_EQ(h->locationSkillAtk->name, "40022_Atk");
    EXPECT_EQ(h->locationSkillAtk->transform()->parent(), nullptr);  // does not turn with the defender
    EXPECT_EQ(h->locationSkillAtk->transform()->position(), Vector3(10, 0, 5));
    // The normal attack, the skill and both wound effects must exist from the start, switched off
    // and parented to the holder. Later tests read activeSelf on atkEffect as the sign that a shot
    // is in flight, which relies on this hidden start.
    for (auto* attack : {h->atkEffect.get(), h->skillEffect.get(), h->woundAtkEffect.get(), h->woundSkillEffect.get()}) {
        ASSERT_NE(attack, nullptr);
        EXPECT_FALSE(attack->activeSelf());
        EXPECT_EQ(attack->transform()->parent(), h->locationSkillAtk->transform());
    }
    EXPECT_EQ(h->atkAtkModel->type, AttackModel::TypeAtk::BulSi_1);
    EXPECT_EQ(h->skillAtkModel->type, AttackModel::TypeAtk::BulLINE_3);
    EXPECT_EQ(h->atkAtkModel->dataSkill, skill(500212));
    EXPECT_FLOAT_EQ(h->atkAtkModel->radiusHeroAtk, rangeOf(40022));
    EXPECT_EQ(h->atkEffect->layer, 6);
    auto* sphere = h->GetComponent<qm::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger);
    // The trigger sphere has the same radius as the attack's own range above, so the contacts that
    // fill the range list and the attack agree on how far the defender reaches.
    EXPECT_FLOAT_EQ(sphere->radius, rangeOf(40022));
    // The attack clock starts half an interval in the past, so the first shot is due after the
    // other half. With an atkSpeed of 2 s, the defender would fire 1 s after being placed.
    EXPECT_NEAR(h->lastAttack, Time::time() - qm::Engine::kFixedStep - 0.5f * h->heroData->atkSpeed, 0.02f);
    EXPECT_TRUE(h->anim);
    for (const auto& line : log.lines()) ADD_FAILURE() << line.text;
}

TEST_F(HeroModelTest, TowersBuildNoSkillAndShootFromTheirTop) {
    HeroModel* t = place(41001);
    ASSERT_NE(t, nullptr);
    // A tower has neither the skill object nor its data, so code that handles defenders in general
    // has to allow for both being null.
    EXPECT_FALSE(t->skillEffect);
    EXPECT_EQ(t->skillData, nullptr);
    EXPECT_FALSE(t->upgradableSymbol);
    EXPECT_EQ(t->shotOrigin(), Map::VEC_CellH_HALF + Map::VEC_CellH);
}

TEST_F(HeroModelTest, AttackTypesFollowTheKind) {
    using T = AttackModel::TypeAtk;
    // Each case gives the type expected for the normal attack, asked for with false, and for the
    // skill, asked for with true. The tower expects BulSi_1 for both, although it builds no skill.
    struct Case {
        int id;
        T attack, skill;
    } cases[] = {{40021, T::BulSi_1, T::BulLINE_3},  {40071, T::BulSi_1, T::FIRE_9},
                 {40041, T::ROUND_5, T::ONEPLACE_4}, {40011, T::BulSi_1, T::EXPLORE_7},
                 {40051, T::EXPLORE_7, T::SPLASH_2}, {40061, T::BulSi_1, T::Bul5LINEs_6},
                 {40031, T::BulSi_1, T::ROUND_5},    {40081, T::ONEPLACE_4, T::BUFFHERO_8},
                 {41001, T::BulSi_1, T::BulSi_1}};
    for (const Case& c : cases) {
        // The last two digits of the id spread the defenders along x: 41001 stands at 40, 40011 at
        // 440 and 40021 at 840. The cases are not removed between rounds, so no two may share a
        // spot.
        HeroModel* h = place(c.id, Vector3(static_cast<float>(c.id % 100) * 40, 0, 0));
        ASSERT_NE(h, nullptr) << c.id;
        EXPECT_EQ(h->getTypeAtkModel(false), c.attack) << c.id;
        EXPECT_EQ(h->getTypeAtkModel(true), c.skill) << c.id;
    }
}

TEST_F(HeroModelTest, ADefenderPlacedWithSoldiersInRangeShootsAfterHalfItsInterval) {
    // The soldier is there before the defender, so the measured time is the defender's own delay
    // and not the wait for a target.
    dummy(Vector3(15, 0, 0));
    HeroModel* h = place(40021);
    // With a skill chance of 0 the shot must be the normal attack, which is the one atkEffect
    // shows. Other tests that wait on atkEffect or compare exact damage do the same.
    setSkillChance(h, 0);
    const float placed = Time::time();
    ASSERT_TRUE(runUntil([&] { return h->atkEffect->activeSelf(); }, 2.0f));
    const float waited = Time::time() - placed;
    EXPECT_GT(waited, 0.5f * h->heroData->atkSpeed - 0.05f);
    EXPECT_LT(waited, 0.5f * h->heroData->atkSpeed + 0.05f);
}

TEST_F(HeroModelTest, ABulletStillChasingItsSoldierHoldsTheNextShotBack) {
    HeroModel* h = place(40021);
    setSkillChance(h, 0);
    TargetDummy* runner = dummy(Vector3(20, 0, 0));
    ASSERT_TRUE(runUntil([&] { return h->atkEffect->activeSelf(); }, 2.0f));
    // Faster than the arrow: it never catches up while the soldier runs.
    runner->velocity = Vector3(300, 0, 0);
    qm::LogCapture log;
    // Three intervals pass while the first bullet is still out. The next shot falls due in that
    // time but must wait, since the attack object is reused and is still busy.
    runSeconds(3 * h->heroData->atkSpeed);
    EXPECT_TRUE(h->atkEffect->activeSelf());
    EXPECT_EQ(runner->hits, 0);
    int warnings = 0;
    for (const auto& line : log.lines())
        warnings += line.text == "Time comes but 40021 has atkEffect.activeSelf = true => delay attack";
    EXPECT_EQ(warnings, 1);  // once for the held-back shot, not every frame
    runner->velocity = Vector3(0);
    ASSERT_TRUE(runUntil([&] { return runner->hits > 0; }, 5.0f));
    // The long chase still ends in a single hit: the bullet is spent when it lands, and the shots
    // held back meanwhile are not paid out together.
    EXPECT_EQ(runner->hits, 1);
}

TEST_F(HeroModelTest, SoldiersJoinTheRangeListInOrderOfEntryAndLeaveItWhenTheyGo) {
    HeroModel* h = place(40021);
    setSkillChance(h, 0);
    TargetDummy* first = dummy(Vector3(-15, 0, 0));
    // This step lets the first soldier enter the range before the second exists. That fixes the
    // order of entry, which decides who is the target.
    qm::Engine::step(qm::Engine::kFixedStep);
    TargetDummy* second = dummy(Vector3(0, 0, 15));
    // At 80 units this soldier lies beyond the range, so the list must hold two entries and not
    // three.
    TargetDummy* outside = dummy(Vector3(80, 0, 0));
    qm::Engine::step(qm::Engine::kFixedStep);
    ASSERT_EQ(h->listMonsterInRange.size(), 2u);
    EXPECT_EQ(h->listMonsterInRange[0].get(), first);
    EXPECT_EQ(h->listMonsterInRange[1].get(), second);
    (void)outside;
    EXPECT_EQ(h->getFirstEnemyTarget(), first);
    // The first soldier walks out: the next one becomes the target.
    first->transform()->setPosition(Vector3(-90, 0, 0));
    qm::Engine::step(qm::Engine::kFixedStep);
    ASSERT_EQ(h->listMonsterInRange.size(), 1u);
    EXPECT_EQ(h->getFirstEnemyTarget(), second);
    // A destroyed soldier leaves the list too.
    qm::Destroy(second->gameObject());
    qm::Engine::step(qm::Engine::kFixedStep);
    EXPECT_EQ(h->getFirstEnemyTarget(), nullptr);
}

TEST_F(HeroModelTest, AMisshapenSoldierContactIsLoggedAndIgnored) {
    HeroModel* h = place(40021);
    // Tagged as an enemy but named Body and without a parent. The range list takes an enemy
    // contact when the object is called Dummy3D and has a parent, so this one must be reported and
    // left out.
    GameObject* odd = GameObject::Create("Body");
    odd->tag = "enemy";
    odd->AddComponent<qm::SphereCollider>()->radius = 2;
    qm::LogCapture log;
    qm::Engine::step(qm::Engine::kFixedStep);
    EXPECT_TRUE(h->listMonsterInRange.empty());
    EXPECT_TRUE(log.has("other.tag == enemy || but other.gameObject.name != Dummy3D or parent is null: Body"));
}

TEST_F(HeroModelTest, TheFocusTargetIsPreferredUpTo2Point9BeyondTheRangeAndTakesTheCriticalFactor) {
    GridController* gc = controller();
    // The cases sit on either side of the 2.9 allowance: 2.8 beyond the range is still chosen, 3.1
    // is not.
    const float r = rangeOf(40021);
    struct Case {
        float beyond;
        bool focusChosen;
    } cases[] = {{2.8f, true}, {3.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beyond);
        HeroModel* h = place(40021);
        setSkillChance(h, 0);
        // An ordinary target well inside the range, so the defender has something else to shoot at
        // and the choice between the two is a real one.
        TargetDummy* near = dummy(Vector3(-12, 0, 0));
        // A thin soldier, so it stays out of the range sphere itself.
        TargetDummy* focus = dummy(Vector3(0, 0, r + c.beyond), 0.1f);
        gc->atkTarget = focus->gameObject();
        // Stops at the first hit on either soldier, so the counts below describe exactly one shot.
        ASSERT_TRUE(runUntil([&] { return near->hits + focus->hits > 0; }, 3.0f));
        // The plain damage of one shot is the skill row's damagePer times the hero's atkPower. The
        // focus target takes this multiplied by criticalDamage, the ordinary target takes it
        // unchanged.
        const float shot = skill(500211)->damagePer * static_cast<float>(h->heroData->atkPower);
        if (c.focusChosen) {
            EXPECT_TRUE(h->isAttackingRequestTarget);
            EXPECT_EQ(focus->hits, 1);
            EXPECT_NEAR(focus->taken, shot * skill(500211)->criticalDamage, 0.01f);
            EXPECT_EQ(near->hits, 0);
        } else {
            EXPECT_FALSE(h->isAttackingRequestTarget);
            EXPECT_EQ(near->hits, 1);
            EXPECT_NEAR(near->taken, shot, 0.01f);
            EXPECT_EQ(focus->hits, 0);
        }
        // The focus is cleared before its soldier is destroyed, and a step is run after the
        // removals, so the next case starts with no focus and an empty field.
        gc->atkTarget.reset();
        qm::Destroy(h->gameObject());
        qm::Destroy(near->gameObject());
        qm::Destroy(focus->gameObject());
        qm::Engine::step(qm::Engine::kFixedStep);
    }
}

TEST_F(HeroModelTest, TheVenomArcherFiresOneBulletALevelAtMostOneASoldier) {
    struct Case {
        int id;
        int soldiers;
        // The expected bullets are the smaller of the level, which is the id's last digit, and the
        // number of soldiers: 40023 fires three at three soldiers, two at two and one at one.
        int bullets;
    } cases[] = {{40021, 3, 1}, {40022, 3, 2}, {40023, 3, 3}, {40023, 1, 1}, {40023, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " with " << c.soldiers);
        HeroModel* h = place(c.id);
        setSkillChance(h, 0);
        std::vector<TargetDummy*> soldiers;
        // The soldiers stand 12 apart, at x of -15, -3 and 9, so that bullets aimed at different
        // soldiers can be told apart by whom they hit.
        for (int i = 0; i < c.soldiers; ++i) soldiers.push_back(dummy(Vector3(-15 + 12 * i, 0, 12)));
        ASSERT_TRUE(runUntil([&] { return h->atkEffect->activeSelf(); }, 2.0f));
        // Counted in the step where the first bullet appears, so the whole volley has to be
        // launched together.
        EXPECT_EQ(activeChildren(h->locationSkillAtk.get()), c.bullets);
        // Every bullet lands on its own soldier, each for the full shot.
        runSeconds(0.5f);
        int struck = 0;
        for (TargetDummy* s : soldiers) {
            if (s->hits) ++struck;
            // No soldier may be hit twice. Together with the struck count below, this shows that
            // the bullets were shared out and not stacked on one target.
            EXPECT_LE(s->hits, 1);
        }
        EXPECT_EQ(struck, c.bullets);
        qm::Destroy(h->gameObject());
        for (TargetDummy* s : soldiers) qm::Destroy(s->gameObject());
        qm::Engine::step(qm::Engine::kFixedStep);
    }
}

TEST_F(HeroModelTest, TheSlingerThrowsThreeStonesTheLastTwoOnlyAtALivingSoldier) {
    HeroModel* h = place(40011);
    setSkillChance(h, 0);
    TargetDummy* s = dummy(Vector3(0, 0, 20));
    ASSERT_TRUE(runUntil([&] { return h->atkEffect->activeSelf(); }, 2.0f));
    // The stones leave one after another, so 0.8 s is allowed for all three to be thrown and to
    // land.
    runSeconds(0.8f);
    EXPECT_EQ(s->hits, 3);
    ASSERT_TRUE(h->jinxAttkModel2);
    ASSERT_TRUE(h->jinxAttkModel3);
    // Next volley: the soldier dies from the first stone, so no more are thrown.
    s->hp = s->taken + 1;
    // The handle turns false once the soldier is destroyed. The raw pointer would dangle by then,
    // so it must not be used after this point.
    qm::Handle<TargetDummy> alive(s);
    ASSERT_TRUE(runUntil([&] { return !alive; }, 3.0f));
    bool thrown = false;
    // The predicate returns false on purpose, so the run lasts the full half second. Along the way
    // it remembers whether either extra stone was switched on, even for a single step.
    runUntil([&] {
        thrown = thrown || h->jinxAttkModel2->gameObject()->activeSelf() || h->jinxAttkModel3->gameObject()->activeSelf();
        return false;
    }, 0.5f);
    EXPECT_FALSE(thrown);
}

TEST_F(HeroModelTest, NothingFiresWhilePausedAndDoubleSpeedHalvesTheCadence) {
    dummy(Vector3(15, 0, 0));
    HeroModel* h = place(40021);
    setSkillChance(h, 0);
    Time::setTimeScale(0);
    // Three seconds pass with the time scale at 0. The attack clock must stand still, while the
    // soldier stays in the range list.
    qm::Engine::runFor(3.0);
    EXPECT_FALSE(h->atkEffect->activeSelf());
    EXPECT_EQ(h->listMonsterInRange.size(), 1u);
    Time::setTimeScale(2);
    const float realStart = Time::realtimeSinceStartup();
    ASSERT_TRUE(runUntil([&] { return h->atkEffect->activeSelf(); }, 2.0f));
    const float real = Time::realtimeSinceStartup() - realStart;
    // One half is the usual first wait of half an interval, the other comes from double speed: an
    // atkSpeed of 2 s gives 0.5 s of real time. It also shows that the pause did not count towards
    // the wait.
    EXPECT_NEAR(real, 0.5f * 0.5f * h->heroData->atkSpeed, 0.05f);
}

TEST_F(HeroModelTest, TheDragonBreathesForItsLevelsTimeOrStopsEarlyWhenItsTargetLeaves) {
    // The bounds are seconds of breath. Left alone, it lasts about 1.5 s at this level. When the
    // target leaves after 0.3 s it may end sooner, but not before 1.1 s, so losing the target does
    // not cut it off at once.
    struct Case {
        bool targetLeaves;
        float least, most;
    } cases[] = {{false, 1.45f, 1.55f}, {true, 1.1f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetLeaves);
        HeroModel* h = place(40073);
        // A chance of 1 makes the first attack the skill, so the breath starts without waiting on
        // luck.
        setSkillChance(h, 1);
        TargetDummy* s = dummy(Vector3(0, 0, 14));
        ASSERT_TRUE(runUntil([&] { return h->isRotatingFire; }, 2.0f));
        // The defender's own start stamp is used because it marks the moment the breath began,
        // which is what the duration is measured from.
        const float start = h->timeStartFire;
        EXPECT_TRUE(h->skillEffect->activeSelf());
        // The breath rides on the dragon's head.
        EXPECT_TRUE(h->skillEffect->transform()->IsChildOf(h->GetComponent<DragonModel>()->headDragon.get()));
        // At the size of its level (give or take the keeper's skill bounce), not of
        // the little dragon's head.
        EXPECT_NEAR(h->skillEffect->transform()->lossyScale().x, 1.4f, 0.15f);
        if (c.targetLeaves) {
            runSeconds(0.3f);
            s->transform()->setPosition(Vector3(200, 0, 0));
        }
        ASSERT_TRUE(runUntil([&] { return !h->isRotatingFire; }, 3.0f));
        const float lasted = Time::time() - start;
        EXPECT_GE(lasted, c.least);
        EXPECT_LE(lasted, c.most);
        EXPECT_FALSE(h->skillEffect->activeSelf());
        // The attack clock is stamped again when the breath ends, so the next interval runs from
        // there and not from when the breath began.
        EXPECT_FLOAT_EQ(h->lastAttack, Time::time());
        EXPECT_EQ(h->anim->currentState(), "idle");
        qm::Destroy(h->gameObject());
        qm::Destroy(s->gameObject());
        qm::Engine::step(qm::Engine::kFixedStep);
    }
}

TEST_F(HeroModelTest, TwoBlueBuffsThreeSecondsApartStepDownThenBackToExactlyOne) {
    effects();
    HeroModel* h = place(40021);
    h->timoSkill(81001, 0.5f, 15);  // other skills leave defenders alone
    EXPECT_FLOAT_EQ(h->buffFromTimoDam, 1.0f);
    h->timoSkill(82001, 0.5f, 15);
    ASSERT_TRUE(h->skillBlue);
    EXPECT_TRUE(h->skillBlue->activeSelf());
    runSeconds(3);
    h->timoSkill(82001, 0.5f, 15);
    // The amounts add onto 1: 1 + 0.5 + 0.5 = 2. They are not multiplied together, which would
    // give 2.25.
    EXPECT_FLOAT_EQ(h->buffFromTimoDam, 2.0f);
    EXPECT_FLOAT_EQ(h->skillBlue->transform()->localScale().x, 1.1f);
    // Now 15.1 s after the first buff and 12.1 s after the second. Only the first has run out, so
    // the factor drops to 1.5 and the shared visual stays on; 3 s later the second ends as well
    // and switches it off.
    runSeconds(12.1f);
    EXPECT_FLOAT_EQ(h->buffFromTimoDam, 1.5f);
    EXPECT_TRUE(h->skillBlue->activeSelf());
    runSeconds(3);
    EXPECT_FLOAT_EQ(h->buffFromTimoDam, 1.0f);
    EXPECT_FALSE(h->skillBlue->activeSelf());
}

TEST_F(HeroModelTest, TheBlueBuffMultipliesEveryShot) {
    HeroModel* h = place(40021);
    setSkillChance(h, 0);
    h->timoSkill(82001, 0.5f, 15);
    TargetDummy* s = dummy(Vector3(15, 0, 0));
    ASSERT_TRUE(runUntil([&] { return s->hits > 0; }, 2.0f));
    // The 1.5 is the base of 1 plus the buff's 0.5, applied on top of the normal shot damage.
    EXPECT_NEAR(s->taken, 1.5f * skill(500211)->damagePer * static_cast<float>(h->heroData->atkPower), 0.01f);
}

TEST_F(HeroModelTest, TheWardensCircleBuffsTheElvesAroundButNotWardensOrTowers) {
    const float cell = Map::CELL_WIDTH;
    HeroModel* warden = place(40081);
    HeroModel* archer = place(40021, Vector3(cell, 0, 0));
    HeroModel* tower = place(41001, Vector3(0, 0, cell));
    HeroModel* other = place(40081, Vector3(-cell, 0, 0));
    HeroModel* farAway = place(40031, Vector3(6 * cell, 0, 0));
    qm::Engine::step(qm::Engine::kFixedStep);
    // Only the archer counts: the tower and the second warden are close enough but of the wrong
    // kind, and the last defender stands six cells away.
    EXPECT_EQ(warden->getCountSuolakaTargetHero(), 1);
    const Skill* circle = skill(500821);
    ASSERT_TRUE(runUntil([&] { return archer->buffFromSoulakaDam > 1.0f; }, 3.0f));
    EXPECT_TRUE(warden->isUsingSuolakaSkill);
    runSeconds(0.5f);
    // Half a second after the cast the archer still has one share of the buff and one effect, so
    // standing in the circle does not add the buff again at every step.
    EXPECT_FLOAT_EQ(archer->buffFromSoulakaDam, 1.0f + circle->bufferEffect);
    ASSERT_EQ(archer->buffHeroEffectList.size(), 1u);
    EXPECT_TRUE(archer->buffHeroEffectList[0]->activeSelf());
    for (HeroModel* h : {warden, tower, other, farAway}) EXPECT_FLOAT_EQ(h->buffFromSoulakaDam, 1.0f) << h->id;
    // The cool-down lasts the buff's time; the warden casts again at once after it.
    const float cast = warden->lastAttack;
    ASSERT_TRUE(runUntil([&] { return !warden->isUsingSuolakaSkill; }, circle->buffTime + 0.5f));
    EXPECT_NEAR(Time::time() - cast, circle->buffTime, 0.05f);
    // The warden has to cast again within 0.1 s of the cool-down's end, with lastAttack stamped at
    // that new cast. No further attack interval is added on top.
    ASSERT_TRUE(runUntil([&] { return warden->isUsingSuolakaSkill; }, 0.1f));
    EXPECT_FLOAT_EQ(warden->lastAttack, Time::time());
}

TEST_F(HeroModelTest, WardenBuffsStackAndNeverFallBelowOne) {
    effects();
    HeroModel* h = place(40021);
    h->buffHeroFromSoulaka(0.2f, 2);
    h->buffHeroFromSoulaka(0.3f, 4);
    // 1 + 0.2 + 0.3 = 1.5. Each buff has its own time: after 2.1 s the 0.2 is taken off, leaving
    // 1.3, and after 4.1 s the factor is back at 1.
    EXPECT_FLOAT_EQ(h->buffFromSoulakaDam, 1.5f);
    ASSERT_EQ(h->buffHeroEffectList.size(), 2u);
    EXPECT_FLOAT_EQ(h->buffHeroEffectList[1]->transform()->localScale().x, 0.9f);
    runSeconds(2.1f);
    EXPECT_FLOAT_EQ(h->buffFromSoulakaDam, 1.3f);
    // A finished effect is switched off but keeps its place in the list, so index 0 can still be
    // read after its buff has ended.
    EXPECT_FALSE(h->buffHeroEffectList[0]->activeSelf());
    runSeconds(2.0f);
    EXPECT_FLOAT_EQ(h->buffFromSoulakaDam, 1.0f);
}

TEST_F(HeroModelTest, AWardenAloneOnlyStrikesSoldiers) {
    HeroModel* warden = place(40081);
    TargetDummy* s = dummy(Vector3(12, 0, 0));
    ASSERT_TRUE(runUntil([&] { return s->hits > 0; }, 3.0f));
    // With no defender to buff, the circle must not be cast even though the skill chance is left
    // untouched. The warden falls back to its normal attack data.
    EXPECT_FALSE(warden->isUsingSuolakaSkill);
    EXPECT_EQ(warden->actionData, warden->atkData);
    EXPECT_NEAR(s->taken, skill(500811)->damagePer * static_cast<float>(warden->heroData->atkPower), 0.01f);
}

TEST_F(HeroModelTest, TheUpgradeMarkerShowsWhileTheNextLevelIsAffordable) {
    GridController* gc = controller();
    effects();
    HeroModel* h = place(40021);
    HeroModel* top = place(40023, Vector3(40, 0, 0));
    ASSERT_TRUE(h->upgradableSymbol);
    // Exactly the cost of the next level is enough to show the marker; one mushroom less hides it
    // again. The 40023 defender keeps its marker off with the same purse.
    gc->currentMushroom = hero(40022)->buildCost;
    qm::Engine::step(qm::Engine::kFixedStep);
    EXPECT_TRUE(h->upgradableSymbol->activeSelf());
    EXPECT_FALSE(top->upgradableSymbol->activeSelf());
    gc->currentMushroom = hero(40022)->buildCost - 1;
    qm::Engine::step(qm::Engine::kFixedStep);
    EXPECT_FALSE(h->upgradableSymbol->activeSelf());
}

TEST_F(HeroModelTest, NoShotIsPreparedOnceTheBattleIsSettled) {
    GridController* gc = controller();
    // Set before the defender is placed, so no attack can already be under way. Two seconds is the
    // same limit in which other tests expect a first shot from this defender.
    gc->isFinishedGame = true;
    dummy(Vector3(15, 0, 0));
    HeroModel* h = place(40021);
    runSeconds(2);
    EXPECT_FALSE(h->atkEffect->activeSelf());
}

TEST_F(HeroModelTest, SellingADefenderTakesItsAttacksAndEffectsWithIt) {
    effects();
    // Counted after effects() so that its own objects belong to the baseline and only what the
    // defender adds is measured.
    const size_t before = qm::Engine::objects().size();
    HeroModel* h = place(40061);
    h->timoSkill(82001, 0.5f, 15);
    h->buffHeroFromSoulaka(0.2f, 5);
    ASSERT_TRUE(h->skillBlue);
    // Proves that the defender did add objects; otherwise the equal count at the end would say
    // nothing.
    ASSERT_GT(qm::Engine::objects().size(), before);
    qm::Destroy(h->gameObject());
    qm::Engine::step(qm::Engine::kFixedStep);
    // The attack holder is not a child of the defender, so destroying the defender does not remove
    // it by itself. The defender has to clean up the holder and its buff effects for the count to
    // return to the baseline.
    EXPECT_EQ(qm::Engine::objects().size(), before);
}

TEST_F(HeroModelTest, ACopyOfAPlacedDefenderBuildsItsOwnAttacksAndLeavesTheOriginalsAlone) {
    HeroModel* h = place(40031);
    GameObject* copy = qm::Instantiate(h->gameObject(), Vector3(40, 0, 0), qm::identityRotation());
    // The copy builds its attacks during this step. Had it kept the references copied from the
    // original, both defenders would drive the same objects.
    qm::Engine::step(qm::Engine::kFixedStep);
    auto* twin = copy->GetComponent<HeroModel>();
    ASSERT_TRUE(twin->locationSkillAtk);
    EXPECT_NE(twin->locationSkillAtk.get(), h->locationSkillAtk.get());
    EXPECT_NE(twin->atkEffect.get(), h->atkEffect.get());
    qm::Destroy(copy);
    qm::Engine::step(qm::Engine::kFixedStep);
    // Destroying the copy cleans up the copy's holder, so the original's must still be there
    // afterwards.
    EXPECT_TRUE(h->locationSkillAtk);
    EXPECT_TRUE(h->atkEffect);
}

// The soldiers' own status visuals (slow, freeze, burn, shock) come and go
// with their effects; switched off here, whatever is left to count in the
// world belongs to the defenders.
void quietSoldierEffects(GamePlayController* fx) {
    for (auto* slot : {&fx->slowDownIce, &fx->slowDownIceFull, &fx->slowDownToxic, &fx->slowDownToxicFull,
                       &fx->burningEffect, &fx->TimoEffect_shock, &fx->monsterDeadEffect, &fx->dieMushroom})
        slot->reset();
}

// Many shots of every kind create nothing after the first volleys: the
// attacks, extra shots, fan bolts and hit effects are all reused.
TEST_F(HeroModelTest, AttackObjectsAreReusedShotAfterShot) {
    controller();
    quietSoldierEffects(effects());
    const int kinds[] = {40013, 40023, 40033, 40043, 40053, 40063, 40073, 40083, 41003};
    for (int id : kinds) {
        SCOPED_TRACE(id);
        HeroModel* h = place(id);
        // An even chance brings both the normal attack and the skill into play. Towers have no
        // skill, and the warden's circle depends on having someone to buff, so both are left out.
        if (h->heroData->resource != "hero_tower" && h->heroData->resource != "hero_suolaka") setSkillChance(h, 0.5f);
        // Gives the warden a neighbour to buff, so its circle and buff effects are exercised too.
        if (h->heroData->resource == "hero_suolaka") place(40021, Vector3(Map::CELL_WIDTH, 0, 0));
        std::vector<TargetDummy*> soldiers;
        for (int i = 0; i < 4; ++i) soldiers.push_back(dummy(Vector3(-12 + 8 * i, 0, 14)));
        // Eight seconds of warm-up let every reusable object be created once. The count taken next
        // must then hold through 20 more seconds of shooting.
        runSeconds(8);
        const size_t warm = qm::Engine::objects().size();
        int hitsBefore = 0;
        for (TargetDummy* s : soldiers) hitsBefore += s->hits;
        runSeconds(20);
        int hitsAfter = 0;
        for (TargetDummy* s : soldiers) hitsAfter += s->hits;
        // Guards the object count below: a defender that had stopped shooting would also create
        // nothing.
        EXPECT_GT(hitsAfter, hitsBefore + 5);
        EXPECT_EQ(qm::Engine::objects().size(), warm);
        // The reset empties the world for the next kind, so the layers, the controller and the
        // silenced effects all have to be set up again, in that order, before anything is placed.
        qm::Engine::reset();
        declareBattleLayers();
        controller();
        quietSoldierEffects(effects());
    }
}

} // namespace
} // namespace herotest
