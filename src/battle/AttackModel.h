#pragma once
// One attack object of a defender: the normal attack, the skill, the extra
// shots and the copies of a fan. The defender builds it once, sets it up with
// setDataStart, and for every shot places it, calls setData and activates it.
// From then on the attack works alone: a bullet homes on its target, a line
// flies straight, a bomb flies to a spot and bursts, an area hurts whatever
// enters it, a fire breath burns what it touches, a buff circle strengthens
// the elves around. It ends by deactivating its own object, which frees the
// defender to fire again.
#include "data/Skill.h"
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <string>
#include <string_view>
#include <vector>

class MonsterModel;

class AttackModel : public qm::Component {
public:
    enum class TypeAtk {
        BulSi_1 = 0,      // homing bullet
        SPLASH_2 = 1,     // area shaped by its template
        BulLINE_3 = 2,    // piercing line
        ONEPLACE_4 = 3,   // strike on the target's spot
        ROUND_5 = 4,      // circle around the defender
        Bul5LINEs_6 = 5,  // single-hit line (fan bullet)
        EXPLORE_7 = 6,    // bomb with explosion
        BUFFHERO_8 = 7,   // buff circle for defenders
        FIRE_9 = 8,       // fire breath
    };
    // Every attack lives on the layer where range spheres and attacks meet
    // the models and trees, and taps never look.
    static constexpr int kAttackLayer = 6;

    TypeAtk type = TypeAtk::BulSi_1;
    int level = 1;
    float damage = 0;          // this shot's damage; per game second for a fire breath
    float radiusHeroAtk = 0;   // the defender's range in world units
    const Skill* dataSkill = nullptr;
    qm::Handle<qm::GameObject> target;
    qm::Handle<qm::GameObject> wound;  // the hit effect, first entry of listWounds
    bool startMovingSINGLE = false;
    bool isReadyAtkROUND = false;
    bool isSetDirecttionLINE = false;
    bool isSetDeActiveLINE = false;
    qm::Vector3 directionLINE{0, 1, 0};
    qm::Vector3 posOldTarget{0, 0, 0};
    qm::Vector3 originPos{0, 0, 0};
    qm::Vector3 tempVec{0, 0, 0};
    qm::Vector3 tempVecSpeed{0, 0, 0};
    qm::Handle<qm::SphereCollider> collider;
    std::vector<qm::Handle<MonsterModel>> listTargetFire;
    float minPercent = 0.1f;
    std::vector<qm::Handle<qm::GameObject>> listWounds;

    AttackModel() = default;
    // A copy (extra shots, fan bullets) keeps the settings but not the
    // original's hit-effect pool, fire list or shot in progress: it is set up
    // afresh with its own hit effect.
    AttackModel(const AttackModel& other);

    // Once per attack object, before its first shot.
    void setDataStart(TypeAtk type1, int level1, float radiusHeroAtk1, qm::GameObject* wound1,
                      const Skill* dataSkill1);
    // Once per shot, after placing and before activating.
    void setData(float damage1, qm::GameObject* target11);
    // The strike of a ONEPLACE_4 attack, on its template's cue.
    void attackONEPLACEtype();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(qm::Collider* other) override;
    void OnTriggerExit(qm::Collider* other) override;
    // "attackONEPLACEtype": a strike lands; "triggerOn" / "triggerOff": a
    // buff circle opens and closes its trigger while its ring spreads.
    void OnAnimationEvent(std::string_view name) override;

    // The explosion share of a monster: full at the centre, minPercent at the edge.
    float getPercentDistance(const qm::GameObject* targetExp) const;
    void stopAtkEffect();
    qm::Routine IEstopAtkEffect(float sec);

    static bool isColliderIsEnemy(const qm::Collider* other);
    static bool isColliderIsEnemyOrTree(const qm::Collider* other);

    // Pieces of a shot, public for the defender and for tests.
    void setdirectionLINE();
    void setDirectionFIRE(qm::GameObject* owner);
    void setBuffEffect(MonsterModel* monster);
    void attackByCollider(qm::Collider* other);
    void attackType7_BuffHero(qm::Collider* other);
    // A hit effect from the pool (area hits), shown at pos.
    qm::GameObject* createWound(const qm::Vector3& pos);
    // The hit effect's scale for this attack.
    float woundScale() const;

private:
    // The row's critical factor (1 without a row) and this frame's flight
    // step in world units.
    float criticalFactor() const { return dataSkill ? dataSkill->criticalDamage : 1.0f; }
    float flightStep() const;
    void updateBulletSingle();
    void updateOnePlace();
    void updateLine();
    void updateExplode();
    void updateFire();
    void showWoundAt(const qm::Vector3& pos);
    void explodeNow();
};
