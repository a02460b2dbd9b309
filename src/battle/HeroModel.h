#pragma once
// One defender standing on a cell of the battle map. It reads its Hero row
// and its two Skill rows, builds its attack objects once, keeps the soldiers
// inside its range sphere from trigger contacts, turns towards its target and
// on its own cadence (game clock) fires its normal attack or its skill. The
// eight elf kinds differ by the Hero row's `resource`; towers never use a
// skill. Two damage factors multiply every shot: the grove warden's buff
// circle and the Mother Tree's blue buff.
//
// A defender never changes level: an upgrade replaces the object by the next
// level's template, so a fresh HeroModel starts with factors 1 and no buffs.
#include "battle/AttackModel.h"
#include "data/Hero.h"
#include "data/Skill.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"

#include <string>
#include <vector>

class MonsterModel;

class HeroModel : public qm::Component {
public:
    const Hero* heroData = nullptr;
    int id = 0;
    // Soldiers whose model is inside the range sphere, in order of entry.
    // Entries may name soldiers already gone; readers skip them.
    std::vector<qm::Handle<MonsterModel>> listMonsterInRange;
    qm::Handle<qm::Animator> anim;  // of the "Dummy3D" child
    qm::Handle<MonsterModel> target, target2, target3;
    // The attack holder "<name>_Atk": every attack, hit effect, symbol and buff
    // visual of this defender lives under it, so they do not turn with it.
    qm::Handle<qm::GameObject> locationSkillAtk;

    const Skill* atkData = nullptr;
    qm::Handle<qm::GameObject> atkEffect;
    qm::Handle<AttackModel> atkAtkModel;
    qm::Handle<qm::GameObject> woundAtkEffect;

    const Skill* skillData = nullptr;
    qm::Handle<qm::GameObject> skillEffect;
    qm::Handle<AttackModel> skillAtkModel;
    qm::Handle<qm::GameObject> woundSkillEffect;

    float lastAttack = 0;  // game clock
    qm::Handle<qm::GameObject> upgradableSymbol;
    bool isActionOK = false;
    bool isRotatingFire = false;
    qm::Handle<MonsterModel> targetFollowing;
    float timeStartFire = 0;
    bool isAttackingRequestTarget = false;

    // The attack or skill being fired now.
    qm::Handle<qm::GameObject> action;
    qm::Handle<AttackModel> actionModel;
    qm::Handle<qm::GameObject> effectHit;
    const Skill* actionData = nullptr;
    float damageatk = 0;

    bool isUsingSuolakaSkill = false;
    qm::Handle<AttackModel> attackModel2, attackModel3;
    qm::Handle<AttackModel> jinxAttkModel2, jinxAttkModel3;
    qm::Vector3 posLookat{0, 0, 0};
    // Elves the grove warden's buff circle can reach.
    std::vector<qm::Handle<qm::GameObject>> targetDefenders;
    float buffFromSoulakaDam = 1;
    std::vector<qm::Handle<qm::GameObject>> buffHeroEffectList;
    qm::Handle<qm::GameObject> skillBlue;
    int numberBlue = 0;
    float buffFromTimoDam = 1;
    // The storm caller's fan: the side bolts and their hit effects, made on
    // the first fan and fired again by every later one.
    std::vector<qm::Handle<AttackModel>> fanBullets;
    std::vector<qm::Handle<qm::GameObject>> fanWounds;

    HeroModel() = default;
    // A copy is a fresh defender: it builds its own holder and attacks at
    // start and never touches the original's.
    HeroModel(const HeroModel& other) : qm::Component(other) {}

    void Start() override;
    void Update() override;
    void OnTriggerEnter(qm::Collider* other) override;
    void OnTriggerExit(qm::Collider* other) override;
    void OnDestroy() override;

    // Called by a buff circle that reaches this defender.
    void buffHeroFromSoulaka(float dam, float sec);
    // Called by the Mother Tree's skills for every defender; only the blue
    // buff (82001) acts on defenders.
    void timoSkill(int IDtimoSkill, float buffTimo, int timeTimo);

    AttackModel::TypeAtk getTypeAtkModel(bool isSkill) const;
    MonsterModel* getFirstEnemyTarget();
    MonsterModel* laterTarget(int number);
    int getCountSuolakaTargetHero();
    // Ready to fire this frame: the cadence has passed and no shot is still out.
    bool checkActionOK();
    // Chooses skill or attack and a target, then fires; no-op when not ready.
    void prepareAttack();
    void actionAtkOrSkill(bool isSkillSelected);
    void createAixiNunuPlusAtk();
    void createLuckyLadySkill();
    void createAnniSkillFireDragon();
    void DragonAttack();
    void endFireDragon();
    // Faces the target (or, at start, the camera) about the vertical axis.
    void lookAtTarget(bool isStart = false);
    void updateUpgradableSymbol();
    void checkTargetHeroSuolaka(qm::Collider* other);
    void turnOffBlueTimo();
    void stopAttack();
    qm::Routine playIdle(float t);

    // The world position of this defender's attack origin for a shot.
    qm::Vector3 shotOrigin() const;

private:
    qm::Routine createJinxPlusAtk(float delay, int bullet, qm::Vector3 remembered, qm::Handle<MonsterModel> tgt,
                                  float dmg, const Skill* row);
    qm::Routine IEsuolakaCoolDown(float sec);
    qm::Routine offBuffHeroFromSoulaka(int index, float dam, float sec);
    qm::Routine IEoffBlueTimo(int numberAtStart, float buffTimo, int timeTimo);
    // Makes an extra attack object from the current attack on first use.
    AttackModel* makeExtraAttack(qm::GameObject* source, qm::GameObject* sourceWound, AttackModel::TypeAtk typeAtk);
    void playAnim(const char* state);
    // The holder, made on first need (a buff may arrive before Start).
    qm::GameObject* ensureHolder();
    // One warning per delayed shot, not one per frame while it flies.
    bool delayWarned_ = false;
};
