#pragma once
// One kingdom soldier on the battle grid, from the moment the wave generator
// spawns it until it dies or reaches the Mother Tree. It walks its path cell
// by cell, turns smoothly towards where it walks, carries a floating health
// bar, takes damage from the defenders' attacks and the Mother Tree's skills,
// and carries the timed effects that slow, stop or hurt it (slow, full slow,
// burning, shock, poison, wind).
//
// Trees (ItemModel) derive from it so defenders hit them with the same calls;
// walking, turning and speed do nothing unless the object is tagged "enemy",
// which only soldiers are.
//
// A soldier's end (killed or arrived) is processed once: several hits may
// land in the frame its hit points reach 0 (its object goes only at the end
// of the frame), and only the first pays, leaves the monster list and plays
// the death; later damage in that frame is ignored.
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Template.h"

#include <memory>
#include <vector>

struct Monster;
class HealthBarController;

class MonsterModel : public qm::Component {
public:
    MonsterModel() = default;
    MonsterModel(const MonsterModel& other) = default;
    ~MonsterModel() override = default;

    // The soldier's table row (shared, owned by the table), looked up by the
    // object's name at start; none for a tree.
    const Monster* monsterData = nullptr;
    int id = 0;
    // The path walked, from 1: entry pathNum - 1 of the battle's listPath.
    int pathNum = 1;
    // Index, within the path's points, of the point it is heading for.
    int cellNum = 0;
    // Column and row of the cell at the end of the segment being walked.
    int lastX = 0;
    int lastY = 0;
    // The floating bar, a child object.
    qm::Handle<HealthBarController> healthController;
    // The shock visual, made on the first shock and re-activated after.
    qm::Handle<qm::GameObject> shockEff;
    bool isSlow = false;
    bool isSlowFull = false;
    bool isBurning = false;
    bool isShocking = false;
    bool isWind = false;
    bool isToxic = false;
    // Product of the effect factors (see updateSpeed).
    float currentSpeed = 1;
    qm::Vector3 nextPos{0, 0, 0};
    qm::Vector3 lastPos{0, 0, 0};
    // Added to the position where the Mother Tree's skills show on it.
    qm::Vector3 halfPoint{0, 0, 0};
    // The model child (first child, "Dummy3D") and its animator.
    qm::Handle<qm::GameObject> dummy3D;
    qm::Handle<qm::Animator> animatorModel;
    // A tree moved out of the grid: no more per-frame work.
    bool isMovedBuff = false;
    bool isRunning = false;
    // World units per second on the current segment.
    float moveSpeed = 0;
    qm::Vector3 lastPosRotate{0, 0, 0};
    qm::Vector3 direction{0, 0, 0};
    // Slow: applications counted, the application whose expiry ends it, and
    // the latest end time of any application (game clock). Likewise for full
    // slow and burning.
    int currentSlowDownCount = 0;
    int offIDSlowDown = 0;
    float nextTimeOffSlowDown = 0;
    int currentSlowDownFullCount = 0;
    int offIDSlowDownFull = 0;
    float nextTimeOffSlowDownFull = 0;
    int currentBurningCount = 0;
    int offIDBurning = 0;
    float nextTimeOffBurning = 0;
    int currentShockingCount = 0;
    float nextTimeOffShocking = 0;
    // Damage per game second while each effect is on.
    float buffDamageIceHalf = 0;
    float buffDamageIceFull = 0;
    float buffDamageBurning = 0;
    float buffDamageToxic = 0;
    // One visual per running application, children of the soldier.
    std::vector<qm::Handle<qm::GameObject>> listSlowDownEffObj;
    std::vector<qm::Handle<qm::GameObject>> listSlowDownFullEffObj;
    std::vector<qm::Handle<qm::GameObject>> listBurningEffObj;
    int numbertoxic = 0;
    int numberWind = 0;

    // Start-up: the row, the spawn cell, the bar, the model, the first step.
    void Start() override;
    // Walking, damage over time, turning.
    void Update() override;

    // Picks the next cell and starts the segment to it.
    void run();
    // Ends the segment and, for a soldier, starts the next.
    void reRun();
    // Faces the first segment at once.
    void RotateStart();
    // Turns a little towards where it walks.
    void rotateMonster();
    // Speed factor from the effects: slow halves it; full slow, shock and wind stop it.
    void updateSpeed();
    // Finds the model child, the point skill effects show at, and the animator.
    void getHalfPoint();

    // Takes a hit. criticalDam multiplies it when this is the player's focus
    // target; isBuffing marks damage over time (trees then show no sparkle).
    virtual void damgeMonster(float damg, float criticalDam, bool isBuffing);

    // Timed effects from the attacks: seconds, damage per second, the visual.
    void slowDown(float sec1, float buffDamage1, const std::shared_ptr<const qm::Template>& effect);
    void slowDownFull(float sec1, float buffDamage1, const std::shared_ptr<const qm::Template>& effect);
    // `level` is the attacking defender's level (the flames' size).
    void burning(float sec1, float buffDamage1, int level);
    // Stops the soldier for sec1 seconds; buffDamage1 is accepted and unused.
    void shocking(float sec1, float buffDamage1);
    // The Mother Tree's strike (81001), poison (83001) and storm (84001).
    void timoSkill(int IDtimoSkill, int damTimo, int timeTimo);

    // A tree moved out: burning, shock, slow, full slow end (poison and wind stay).
    void turnOffAllEffect();
    void turnOffBurning();
    void turnOffShocking();
    void turnOffSlowdown();
    void turnOffSlowdownFull();
    void turnOffToxic();
    void turnOffWind();

    // The soldier reached the Mother Tree: one life lost, no mushrooms paid.
    void AttackTeemo();
    // Lets the poison clouds stay a second where the soldier died.
    void BringToxicEffectOut();

    // Its death or arrival has been processed (it goes at the end of the frame).
    bool hasEnded() const { return ended_; }

protected:
    // The scene object that is the player's focus target is this one.
    bool isFocusTarget() const;
    // Effect visuals in the soldier's space, shared by the three stacking effects.
    qm::GameObject* makeStackVisual(const std::shared_ptr<const qm::Template>& effect, bool wasOn);

    qm::Routine IE_offSlowDown(float sec, int count, qm::Handle<qm::GameObject> visual, float damage);
    qm::Routine IE_offSlowDownFull(float sec, int count, qm::Handle<qm::GameObject> visual, float damage);
    qm::Routine IE_offBurning(float sec, int count, qm::Handle<qm::GameObject> visual, float damage);
    qm::Routine IE_offShocking(float sec, int count);
    qm::Routine IE_timoStrike(float damage);
    qm::Routine IE_offToxic(float sec, int number, float damage);
    qm::Routine IE_offWind(float sec, int number);

    // Set once the death or the arrival has been processed.
    bool ended_ = false;
    // Bumped each time an effect is ended as a whole, so the expiries of the
    // applications from before never touch the applications that come after.
    int slowEpoch_ = 0;
    int slowFullEpoch_ = 0;
    int burningEpoch_ = 0;
    int toxicEpoch_ = 0;
};

// The generator behind the effects' looks (where a visual sits, which shake
// a tree plays). Never used for anything that changes a battle's outcome, so
// whether effects are shown leaves the battle's own random draws untouched.
namespace monster_effects {
// Uniform in [min, max].
float range(float min, float max);
// Uniform whole number in [min, max].
int rangeInt(int min, int max);
void seed(unsigned long long s);
} // namespace monster_effects
