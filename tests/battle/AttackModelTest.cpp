// Attacks as their defenders fire them, from the shipped templates and Skill
// rows: what each type hits and misses, bullets and bombs whose target dies
// in flight, the explosion's share by distance, piercing and fan lines, the
// fire breath's damage per second, circles as wide as the range, trees, hit
// effects that end themselves, and the effects a hit leaves behind.
#include "HeroModelTestSupport.h"

#include "battle/BulletSkillController.h"
#include "battle/DragonModel.h"
#include "battle/jinxBulletSkillOffSprite.h"
#include "core/GS.h"

#include <cmath>
#include <memory>

namespace herotest {
namespace {

using T = AttackModel::TypeAtk;
using qm::Time;

class AttackModelTest : public Battlefield {
protected:
    // An attack object built as a defender builds it: hidden in a holder,
    // with its hit effect, set up once.
    AttackModel* make(int skillId, T type, int level = 1, float radius = 25.0f) {
        // The row names its templates in two halves: resouce1 and action for the attack, resouce2
        // and actionHit for the hit effect. An empty actionHit means the attack has no hit effect,
        // and w stays null.
        const Skill* row = skill(skillId);
        EXPECT_NE(row, nullptr) << skillId;
        // Made on first use and shared by all attacks of one test. gtest builds a new fixture for
        // each test, so the pointer never outlives the test that set it.
        if (!holder_) holder_ = GameObject::Create("test_Atk");
        GameObject* o = qm::Instantiate("Effects/" + row->resouce1 + "/" + row->action, Vector3(0, 20, 0),
                                        qm::identityRotation(), holder_->transform());
        EXPECT_NE(o, nullptr) << row->action;
        // Hidden before setDataStart, so the attack does not run with half its data. It stays
        // hidden until fire() activates it.
        o->SetActive(false);
        GameObject* w = nullptr;
        if (!row->actionHit.empty()) {
            w = qm::Instantiate("Effects/" + row->resouce2 + "/" + row->actionHit, Vector3(0, 20, 0),
                                qm::identityRotation(), holder_->transform());
            EXPECT_NE(w, nullptr) << row->actionHit;
        }
        auto* a = o->GetComponent<AttackModel>();
        EXPECT_NE(a, nullptr) << row->action;
        a->setDataStart(type, level, radius, w, row);
        return a;
    }

    // Placed, shot and activated, as a defender fires.
    static void fire(AttackModel* a, float damage, GameObject* target, Vector3 from = Map::VEC_CellH_HALF) {
        // Activation comes last: by the attack's first active frame its position, damage and
        // target are all in place. A null target is passed for circles, which strike around
        // themselves.
        a->transform()->setPosition(from);
        a->setData(damage, target);
        a->gameObject()->SetActive(true);
    }

    // A stand-in dragon keeper at the origin facing +z, for the fire breath.
    GameObject* dragonKeeper() {
        // The breath finds its place through headDragon, so the keeper needs a DragonModel with
        // that one field set. The head sits 9 up and 2 forward.
        GameObject* keeper = GameObject::Create("40071");
        GameObject* head = GameObject::Create("Head", keeper->transform());
        head->transform()->setLocalPosition(Vector3(0, 9, 2));
        keeper->AddComponent<DragonModel>()->headDragon = head->transform();
        return keeper;
    }

    GameObject* holder_ = nullptr;
};

TEST_F(AttackModelTest, EveryAttackAndHitTemplateOfTheSkillTablePlaysWithoutAWord) {
    qm::LogCapture log;
    for (const Skill& row : SkillData::Instance().SkillList) {
        std::vector<std::string> paths{"Effects/" + row.resouce1 + "/" + row.action};
        if (!row.actionHit.empty()) paths.push_back("Effects/" + row.resouce2 + "/" + row.actionHit);
        for (const std::string& path : paths) {
            // Every template is created first and they all play together afterwards. Only the
            // first path of a row, the attack itself, must carry an AttackModel; the hit effect
            // need not.
            GameObject* o = qm::Instantiate(path, Vector3(0), qm::identityRotation());
            ASSERT_NE(o, nullptr) << path;
            if (path == paths.front()) {
                EXPECT_NE(o->GetComponent<AttackModel>(), nullptr) << path;
            }
        }
    }
    // Long enough for the effects to play. After that any captured line, whatever its level,
    // counts as a failure and is quoted in the report.
    runSeconds(1.5f);
    for (const auto& line : log.lines()) ADD_FAILURE() << line.text;
}

// One soldier the shot is meant for, one it must leave alone.
TEST_F(AttackModelTest, EveryAttackTypeHitsWhatItAimsAtAndSparesTheRest) {
    // The spared soldier stands off the line of flight, or outside the area for the bomb, strike
    // and circle. The circle has make()'s default radius of 25, so the soldier at 22 is hit and
    // the one at 29 is not.
    struct Case {
        const char* what;
        int skillId;
        T type;
        Vector3 aimed, spared;
        bool targeted;  // the shot is given the aimed soldier as its target
    } cases[] = {
        {"homing bullet", 500211, T::BulSi_1, {18, 0, 0}, {0, 0, 18}, true},
        {"piercing line", 500221, T::BulLINE_3, {18, 0, 0}, {0, 0, 18}, true},
        {"fan bolt", 500621, T::Bul5LINEs_6, {18, 0, 0}, {0, 0, 18}, true},
        {"bomb", 500121, T::EXPLORE_7, {18, 0, 0}, {45, 0, 0}, true},
        {"strike", 500421, T::ONEPLACE_4, {18, 0, 0}, {30, 0, 0}, true},
        {"circle", 500411, T::ROUND_5, {22, 0, 0}, {0, 0, 29}, false},
        {"laser", 500521, T::SPLASH_2, {18, 0, 0}, {0, 0, 18}, true},
    };
    // The cases share one battlefield, which is why each one removes its two soldiers at the end
    // and steps the engine before the next begins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TargetDummy* aimed = dummy(c.aimed);
        TargetDummy* spared = dummy(c.spared);
        AttackModel* a = make(c.skillId, c.type);
        fire(a, 100, c.targeted ? aimed->gameObject() : nullptr);
        runSeconds(1.5f);
        EXPECT_EQ(aimed->hits, 1);
        EXPECT_GT(aimed->taken, 0.0f);
        EXPECT_EQ(spared->hits, 0);
        // Every attack ends by itself, freeing its defender.
        EXPECT_FALSE(a->gameObject()->activeSelf());
        qm::Destroy(aimed->gameObject());
        qm::Destroy(spared->gameObject());
        qm::Engine::step(qm::Engine::kFixedStep);
    }
}

TEST_F(AttackModelTest, TheFireBreathBurnsWhatIsInFrontOfTheDragonOnly) {
    GameObject* keeper = dragonKeeper();
    TargetDummy* front = dummy(Vector3(0, 0, 16));
    TargetDummy* behind = dummy(Vector3(0, 0, -16));
    AttackModel* a = make(500721, T::FIRE_9, 1);
    // For the breath the target is the dragon that breathes, not the soldier to burn. The attack
    // then hangs at local zero under the dragon's head, whatever position fire() gave it.
    fire(a, 100, keeper);
    EXPECT_EQ(a->transform()->parent(), keeper->GetComponent<DragonModel>()->headDragon.get());
    EXPECT_EQ(a->transform()->localPosition(), Vector3(0));
    runSeconds(1.0f);
    // At 100 damage a second, one second should burn nearly 100. The margin of 10 allows for the
    // time before the contact starts.
    EXPECT_GT(front->taken, 90.0f);
    EXPECT_EQ(behind->hits, 0);
    EXPECT_TRUE(a->gameObject()->activeSelf());  // the defender ends the breath
}

TEST_F(AttackModelTest, ABulletWhoseTargetDiesInFlightStopsWithoutDamage) {
    TargetDummy* target = dummy(Vector3(40, 0, 0));
    TargetDummy* onThePath = dummy(Vector3(20, 0, 0));
    AttackModel* a = make(500211, T::BulSi_1);
    fire(a, 100, target->gameObject());
    // Three frames put the bullet in flight but not yet at its target 40 away. The assertion after
    // it makes sure the target dies during the flight and not after it.
    qm::Engine::runFrames(3);
    ASSERT_TRUE(a->gameObject()->activeSelf());
    qm::Destroy(target->gameObject());
    qm::Engine::runFrames(2);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    runSeconds(1);
    // The second soldier stands halfway along the path. It stays unhurt because the bullet stops
    // where it is and does not fly on, and the hit effect stays hidden because nothing was hit.
    EXPECT_EQ(onThePath->hits, 0);
    EXPECT_FALSE(a->wound->activeSelf());
}

TEST_F(AttackModelTest, ABombWhoseTargetDiesFliesOnAndBurstsWhereItWas) {
    TargetDummy* target = dummy(Vector3(30, 0, 0));
    TargetDummy* neighbour = dummy(Vector3(32, 0, 3));
    AttackModel* a = make(500121, T::EXPLORE_7);
    fire(a, 100, target->gameObject());
    qm::Engine::runFrames(3);
    // Read before the target is destroyed, since its transform must not be used afterwards. The
    // bomb is expected to burst at this spot, raised by half a cell.
    const Vector3 lastSeen = target->transform()->position();
    qm::Destroy(target->gameObject());
    ASSERT_TRUE(runUntil([&] { return !a->startMovingSINGLE; }, 2.0f));
    EXPECT_LT(glm::distance(a->transform()->position(), lastSeen + Map::VEC_CellH_HALF), 0.01f);
    runSeconds(0.5f);
    EXPECT_EQ(neighbour->hits, 1);
    // The neighbour is about 3.6 from the burst, the root of 2 squared plus 3 squared. Its share
    // must lie strictly between the full 100 and the least share of 10.
    EXPECT_GT(neighbour->taken, 10.0f);
    EXPECT_LT(neighbour->taken, 100.0f);  // not at the centre of the blast
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // The blast shows at the bomb's size.
    EXPECT_FLOAT_EQ(a->wound->transform()->localScale().x,
                    static_cast<float>(skill(500121)->damageRange) / (GS::numMap * 100));
}

TEST_F(AttackModelTest, TheExplosionDealsItsFullDamageAtTheCentreAndATenthAtTheEdge) {
    AttackModel* a = make(500121, T::EXPLORE_7);
    a->transform()->setPosition(Vector3(0, 6, 0));
    // The radius in world units; the cases below give their distance as a fraction of it. The
    // share is one minus that fraction but never less than a tenth: 0.75 gives 0.25, while 0.95
    // would give 0.05 and gets 0.1. The bomb hangs at height 6 and the spots lie at 0, so a full
    // share at distance 0 shows that height does not count.
    const float r = static_cast<float>(skill(500121)->damageRange) / GS::numMap;
    struct Case {
        float at;
        float share;
    } cases[] = {{0, 1.0f}, {0.5f, 0.5f}, {0.75f, 0.25f}, {0.95f, 0.1f}, {1.0f, 0.1f}, {2.0f, 0.1f}};
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create("spot");
        o->transform()->setPosition(Vector3(c.at * r, 0, 0));
        EXPECT_NEAR(a->getPercentDistance(o), c.share, 1e-4f) << c.at;
    }
    qm::LogCapture log;
    // A null object is answered with half the damage and a log line, not with a crash.
    EXPECT_FLOAT_EQ(a->getPercentDistance(nullptr), 0.5f);
    EXPECT_TRUE(log.has("getPercentDistance but (collider == null || targetExp == null)"));

    // A real blast: the soldier it was thrown at stands at its centre, one at the
    // very edge of the radius takes the least share.
    TargetDummy* centre = dummy(Vector3(20, 0, 0));
    // This soldier's centre is one unit beyond the radius, yet it is still struck. One minus the
    // fraction would be negative there, so the floor of a tenth applies and 100 damage becomes 10.
    TargetDummy* edge = dummy(Vector3(20 + r + 1, 0, 0));
    fire(a, 100, centre->gameObject());
    runSeconds(1);
    EXPECT_NEAR(centre->taken, 100.0f, 0.01f);
    EXPECT_NEAR(edge->taken, 10.0f, 0.01f);
}

TEST_F(AttackModelTest, APiercingLineHitsEverySoldierInItsFlightWhileAFanBoltHitsOnlyTheFirst) {
    struct Case {
        int skillId;
        T type;
        int struck;
    } cases[] = {{500221, T::BulLINE_3, 3}, {500621, T::Bul5LINEs_6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        std::vector<TargetDummy*> row;
        // Three soldiers in a row on the line of flight. The piercing line must strike all of
        // them, the fan bolt only the nearest, at 10.
        for (float x : {10.0f, 18.0f, 26.0f}) row.push_back(dummy(Vector3(x, 0, 0)));
        // Beyond 0.7 s of flight: the line is gone before it gets there.
        TargetDummy* tooFar = dummy(Vector3(80, 0, 0));
        AttackModel* a = make(c.skillId, c.type, 1, 30);
        // Aimed level, as the fan aims at its marker at shot height.
        GameObject* mark = GameObject::Create("mark");
        mark->transform()->setPosition(Vector3(40, c.type == T::Bul5LINEs_6 ? Map::CELL_HEIGHT_HALF : 0, 0));
        fire(a, 100, mark);
        runSeconds(1.2f);
        int struck = 0;
        for (TargetDummy* s : row) {
            // No soldier may be hit twice by one shot. Without this check a sum of 3 could also
            // come from one soldier struck three times.
            EXPECT_LE(s->hits, 1);
            struck += s->hits;
        }
        EXPECT_EQ(struck, c.struck);
        EXPECT_EQ(row[0]->hits, 1);
        EXPECT_EQ(tooFar->hits, 0);
        EXPECT_FALSE(a->gameObject()->activeSelf());
        for (TargetDummy* s : row) qm::Destroy(s->gameObject());
        qm::Destroy(tooFar->gameObject());
        qm::Engine::step(qm::Engine::kFixedStep);
    }
}

TEST_F(AttackModelTest, ALineIgnoresWhatItTouchedBeforeItsFirstFrame) {
    // Standing right where the line starts: touched in the contacts pass before
    // the line's first frame, so it is not hit; the one further on is.
    TargetDummy* atTheStart = dummy(Vector3(0, 0, 0));
    TargetDummy* further = dummy(Vector3(20, 0, 0));
    AttackModel* a = make(500221, T::BulLINE_3);
    // The mark is no soldier; it only gives the line its direction along +x.
    GameObject* mark = GameObject::Create("mark");
    mark->transform()->setPosition(Vector3(40, 0, 0));
    fire(a, 100, mark);
    runSeconds(1);
    EXPECT_EQ(atTheStart->hits, 0);
    EXPECT_EQ(further->hits, 1);
}

TEST_F(AttackModelTest, ASoldierInTheFireBreathForOneAndAHalfSecondsTakesOneAndAHalfTimesItsDamage) {
    GridController* gc = controller();
    struct Case {
        bool focus;
        float factor;
    } cases[] = {{false, 1.0f}, {true, skill(500721)->criticalDamage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        GameObject* keeper = dragonKeeper();
        TargetDummy* s = dummy(Vector3(0, 0, 16));
        // Naming the soldier as the player's chosen target multiplies the burn by the row's
        // criticalDamage. The other case leaves the target empty and expects the plain damage.
        gc->atkTarget = c.focus ? s->gameObject() : nullptr;
        AttackModel* a = make(500721, T::FIRE_9, 1);
        fire(a, 200, keeper);
        qm::Engine::step(qm::Engine::kFixedStep);  // the contact begins
        ASSERT_EQ(a->listTargetFire.size(), 1u);
        // The step that began the contact may already have burned a little. Subtracting it leaves
        // exactly the 1.5 seconds that follow.
        const float before = s->taken;
        runSeconds(1.5f);
        // Without the focus this expects 1.5 times 200, or 300. The tolerance is one frame's burn
        // at 60 frames a second, about 3.3, because the run may count one frame more or less.
        EXPECT_NEAR(s->taken - before, 1.5f * 200 * c.factor, 200 * c.factor / 60 + 0.01f);
        // Out of the breath, no more burning from it.
        s->transform()->setPosition(Vector3(0, 0, -80));
        qm::Engine::step(qm::Engine::kFixedStep);
        EXPECT_TRUE(a->listTargetFire.empty());
        // The controller outlives the case, so its target is cleared before the soldier it points
        // to is destroyed.
        gc->atkTarget.reset();
        qm::Destroy(keeper);
        qm::Destroy(s->gameObject());
        qm::Engine::step(qm::Engine::kFixedStep);
    }
}

TEST_F(AttackModelTest, ACircleHurtsExactlyTheSoldiersWithinTheDefendersRange) {
    for (float range : {96.0f / GS::numMap, 128.0f / GS::numMap, 160.0f / GS::numMap}) {
        SCOPED_TRACE(range);
        AttackModel* a = make(500411, T::ROUND_5, 1, range);
        // Thin soldiers: their models' axes stand just inside and just outside.
        TargetDummy* inside = dummy(Vector3(range - 0.3f, 0, 0), 0.1f);
        // With a body radius of 0.1 and an offset of 0.3, one soldier lies wholly inside the range
        // and the other wholly outside. The result is the same whether bodies or axes are
        // measured.
        TargetDummy* outside = dummy(Vector3(0, 0, -(range + 0.3f)), 0.1f);
        fire(a, 50, nullptr);
        runSeconds(1);
        EXPECT_EQ(inside->hits, 1);
        EXPECT_EQ(outside->hits, 0);
        // The collider's radius is in local units, so its true reach is that radius times the
        // object's world scale. That product must equal the defender's range.
        EXPECT_NEAR(a->transform()->lossyScale().x * a->collider->radius, range, 1e-3f);
        qm::Destroy(a->gameObject());
        qm::Destroy(inside->gameObject());
        qm::Destroy(outside->gameObject());
        qm::Engine::step(qm::Engine::kFixedStep);
    }
}

TEST_F(AttackModelTest, TreesTakeAreaHitsInFullWithNoEffectAfterwards) {
    TargetDummy* t = tree(Vector3(14, 0, 0));
    AttackModel* ring = make(500321, T::ROUND_5, 1, 25);  // the ice circle freezes soldiers
    fire(ring, 80, nullptr);
    runSeconds(1);
    EXPECT_EQ(t->hits, 1);
    EXPECT_FLOAT_EQ(t->taken, 80.0f);
    EXPECT_FALSE(t->isSlowFull);
    // A bomb bursting at the tree's edge still deals it the whole shot.
    AttackModel* bomb = make(500121, T::EXPLORE_7);
    // The bomb is aimed at this soldier, 12 units from the tree's axis. A soldier at that distance
    // would get a reduced share, but the tree takes the full 100, and 80 from the ring makes 180.
    TargetDummy* s = dummy(Vector3(2, 0, 0));
    fire(bomb, 100, s->gameObject(), Vector3(-10, Map::CELL_HEIGHT_HALF, 0));
    runSeconds(1);
    EXPECT_EQ(t->hits, 2);
    EXPECT_FLOAT_EQ(t->taken, 180.0f);
}

TEST_F(AttackModelTest, HitsLeaveTheirRowsEffectOnTheSoldier) {
    struct Case {
        int skillId;
        T type;
        bool MonsterModel::*flag;
    } cases[] = {{500211, T::BulSi_1, &MonsterModel::isSlow},      // venom arrow: toxic slow
                 {500311, T::BulSi_1, &MonsterModel::isSlow},      // frost shard: slow
                 {500711, T::BulSi_1, &MonsterModel::isBurning},   // ember: burn
                 {500421, T::ONEPLACE_4, &MonsterModel::isShocking},  // wind arrow: stun
                 {500321, T::ROUND_5, &MonsterModel::isSlowFull}};    // ice circle: freeze
    // The flag is a pointer to a member of MonsterModel, so one loop can check a different effect
    // for each row through s->*c.flag. It is read as soon as the first hit lands, before a short
    // effect could run out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skillId);
        TargetDummy* s = dummy(Vector3(15, 0, 0));
        AttackModel* a = make(c.skillId, c.type, 1, 25);
        fire(a, 100, c.type == T::ROUND_5 ? nullptr : s->gameObject());
        ASSERT_TRUE(runUntil([&] { return s->hits > 0; }, 1.5f));
        EXPECT_TRUE(s->*c.flag);
        qm::Destroy(s->gameObject());
        qm::Engine::step(qm::Engine::kFixedStep);
    }
}

TEST_F(AttackModelTest, HitEffectsShowAtTheHitAndHideThemselvesAndAreasReuseTheirPool) {
    TargetDummy* s = dummy(Vector3(15, 0, 0));
    AttackModel* bullet = make(500311, T::BulSi_1, 3);
    fire(bullet, 10, s->gameObject());
    ASSERT_TRUE(runUntil([&] { return s->hits > 0; }, 1.0f));
    ASSERT_TRUE(bullet->wound->activeSelf());
    EXPECT_LT(glm::distance(bullet->wound->transform()->position(), Vector3(15, 0, 0) + Map::VEC_CellH_HALF), 3.0f);
    // A bullet made at level 3 shows its hit effect at 1.2 times the normal size.
    EXPECT_FLOAT_EQ(bullet->wound->transform()->localScale().x, 1.2f);
    runSeconds(1.0f);
    EXPECT_FALSE(bullet->wound->activeSelf());
    qm::Destroy(s->gameObject());
    qm::Engine::step(qm::Engine::kFixedStep);

    // Three soldiers hit at once by a circle: the pool grows to three, then serves again.
    std::vector<TargetDummy*> three{dummy(Vector3(-10, 0, 0)), dummy(Vector3(0, 0, 10)), dummy(Vector3(0, 0, -10))};
    AttackModel* ring = make(500411, T::ROUND_5, 1, 18);
    fire(ring, 1, nullptr);
    runSeconds(1.0f);
    EXPECT_EQ(ring->listWounds.size(), 3u);
    // The number of live objects after the first volley. If the second volley made new effects
    // instead of reusing the three hidden ones, this count would grow.
    const size_t objects = qm::Engine::objects().size();
    fire(ring, 1, nullptr);
    runSeconds(1.0f);
    EXPECT_EQ(ring->listWounds.size(), 3u);
    EXPECT_EQ(qm::Engine::objects().size(), objects);
    for (TargetDummy* d : three) EXPECT_EQ(d->hits, 2);
    for (const auto& w : ring->listWounds) EXPECT_FALSE(w->activeSelf());
}

TEST_F(AttackModelTest, AStrikeWithoutATargetStopsAtOnce) {
    AttackModel* a = make(500811, T::ONEPLACE_4);
    fire(a, 10, nullptr);
    // Before the first step the attack may still be active. What it must not be is active, moving
    // and holding a target all at once.
    EXPECT_FALSE(a->gameObject()->activeSelf() && a->startMovingSINGLE && a->target);
    qm::Engine::step(qm::Engine::kFixedStep);
    // Called by hand so that the strike's own step meets the missing target. It has to switch the
    // attack off and not wait for a target that never comes.
    a->attackONEPLACEtype();
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(AttackModelTest, ABulletAtSomethingThatIsNoSoldierStopsAndSaysSo) {
    GameObject* rock = GameObject::Create("rock");
    rock->transform()->setPosition(Vector3(20, 0, 0));
    AttackModel* a = make(500211, T::BulSi_1);
    qm::LogCapture log;
    // The rock has no MonsterModel, so the bullet finds nothing it could hurt. One step is enough
    // for it to log this and go inactive.
    fire(a, 10, rock);
    qm::Engine::step(qm::Engine::kFixedStep);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(log.has("targetMonsterModel<MonsterModel>() == null)"));
}

TEST_F(AttackModelTest, ABuffCircleReachesOnlyElvesWithAHeroModelAndLogsOddShapes) {
    AttackModel* circle = make(500821, T::BUFFHERO_8, 1, 20);
    circle->transform()->setPosition(Vector3(0));
    // The hero tag alone is not enough. This object is neither named Dummy3D nor has a parent, so
    // the handler logs its name and stops at the first check.
    GameObject* stray = GameObject::Create("Wing");
    stray->tag = "hero";
    auto* strayCollider = stray->AddComponent<qm::SphereCollider>();
    qm::LogCapture log;
    circle->attackType7_BuffHero(strayCollider);
    EXPECT_TRUE(log.has(circle->name() + " BUFFHERO but hdefender has child not Dummy3D or parent is null: Wing"));

    // Here the name and the parent are right, so the handler gets as far as the parent's
    // HeroModel, which is missing. The log line ends with the parent's name, 40021, with no space
    // before it.
    GameObject* statue = GameObject::Create("40021");
    GameObject* model = GameObject::Create("Dummy3D", statue->transform());
    model->tag = "hero";
    auto* modelCollider = model->AddComponent<qm::CapsuleCollider>();
    circle->attackType7_BuffHero(modelCollider);
    EXPECT_TRUE(log.has(circle->name() + " BUFFHERO but parent of Object not has HeroModel40021"));
}

TEST_F(AttackModelTest, EffectsEndByTheirOwnPlaybackPooledOnesHiddenOneOffsRemoved) {
    GameObject* pooled = qm::Instantiate("Effects/jinx/jinx_attack_hit", Vector3(0), qm::identityRotation());
    GameObject* oneOff = qm::Instantiate("Effects/effect_004/jinx_attack_wound", Vector3(0), qm::identityRotation());
    ASSERT_NE(pooled, nullptr);
    ASSERT_NE(oneOff, nullptr);
    // The handle turns false once its object is destroyed. The raw pointer would dangle, so oneOff
    // must not be touched after the run.
    qm::Handle<GameObject> gone(oneOff);
    runSeconds(1);
    EXPECT_FALSE(pooled->activeSelf());
    EXPECT_FALSE(gone);
    // Shown again, a pooled effect plays again from its start and hides again.
    pooled->SetActive(true);
    qm::Engine::runFrames(3);
    EXPECT_TRUE(pooled->activeSelf());
    runSeconds(1);
    EXPECT_FALSE(pooled->activeSelf());
}

TEST_F(AttackModelTest, TheBigBombSwitchesItsOwnRocketSmokeAndSparksTogether) {
    GameObject* bomb = qm::Instantiate("Effects/jinx/jinx_skill", Vector3(0), qm::identityRotation());
    // A second bomb that receives no event. Its parts must stay visible, which shows that the
    // switch reaches only the children of the bomb it was called on.
    GameObject* other = qm::Instantiate("Effects/jinx/jinx_skill", Vector3(0), qm::identityRotation());
    auto* parts = bomb->GetComponent<jinxBulletSkillOffSprite>();
    ASSERT_NE(parts, nullptr);
    parts->OnAnimationEvent("turnoffsprite");
    for (const char* p : {"rocket", "smoke", "partical"}) {
        EXPECT_FALSE(bomb->transform()->Find(p)->gameObject()->activeSelf()) << p;
        EXPECT_TRUE(other->transform()->Find(p)->gameObject()->activeSelf()) << p;
    }
    parts->OnAnimationEvent("turnOnSprite");
    for (const char* p : {"rocket", "smoke", "partical"}) EXPECT_TRUE(bomb->transform()->Find(p)->gameObject()->activeSelf());
}

TEST_F(AttackModelTest, AFreeSkillBulletFliesBackwardsAlongItsRightAxisAndIsGoneAfterFiveSeconds) {
    GameObject* o = GameObject::Create("bullet");
    auto* b = o->AddComponent<BulletSkillController>();
    b->speed = 10;
    qm::Handle<GameObject> alive(o);
    runSeconds(1);
    // The bullet is not turned, so its right axis is +x and backwards means -x. One second at
    // speed 10 ends near -10, with 0.3 allowed for frame rounding.
    EXPECT_NEAR(o->transform()->position().x, -10.0f, 0.3f);
    // With the first second this makes 5.1 in all, just past the five-second life.
    runSeconds(4.1f);
    EXPECT_FALSE(alive);
}

} // namespace
} // namespace herotest
