/*
 * Walks a soldier cell by cell along one of GridController's paths, runs the timed effects on it
 * and settles how it ends. Start binds the data row, path and bar, run picks the next cell, and
 * Update moves towards it and asks for another on arrival. Effects set flags and damage rates that
 * Update turns into small hits through damgeMonster, while a coroutine per application takes them
 * back, using counters and epochs to see whether it is still current. Death and reaching the
 * path's end both set ended_, which stops walking and damage until the object is gone.
 */
#include "battle/MonsterModel.h"

#include "battle/GamePlayController.h"
#include "battle/GridController.h"
#include "battle/HealthBarController.h"
#include "battle/dieMushroom.h"
#include "core/GS.h"
#include "data/Monster.h"
#include "data/MonsterData.h"
#include "map/Map.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/Time.h"
#include "sound/SoundManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace monster_effects {
namespace {
// One generator serves all effects and starts from a fixed seed, so the sequence repeats from run
// to run unless seed() changes it.
std::mt19937_64& generator() {
    static std::mt19937_64 g{0x5eed0f5eedULL};
    return g;
}
} // namespace

float range(float min, float max) {
    // Written as a negation so that a NaN bound also returns min; the distribution requires
    // ordered bounds.
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(generator());
}

int rangeInt(int min, int max) {
    // Both ends can be drawn: rangeInt(1, 4) yields 1, 2, 3 or 4. Equal or reversed bounds give
    // min.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max)(generator());
}

void seed(unsigned long long s) { generator().seed(s); }
} // namespace monster_effects

namespace {

// One step from `from` towards `to` on the grid.
int stepTowards(int from, int to) { return from < to ? from + 1 : from > to ? from - 1 : from; }

// Takes a pointer to the controller's field, so callers test one result for null whether the
// controller or the template is absent.
GamePlayController::TemplateRef effectTemplate(GamePlayController::TemplateRef GamePlayController::*field) {
    return GamePlayController::instance ? GamePlayController::instance->*field : nullptr;
}

// The object's name without the copy suffix; the name itself is renamed too.
std::string stripClone(qm::GameObject* object) {
    std::string& name = object->name;
    if (name.find("Clone") != std::string::npos) {
        const std::string suffix = "(Clone)";
        for (size_t at = name.find(suffix); at != std::string::npos; at = name.find(suffix)) name.erase(at, suffix.size());
    }
    return name;
}

// The scale a slow visual takes for its duration in whole seconds; 0 keeps the template's.
float slowVisualScale(float sec) {
    // Only durations within 0.0001 of a whole second count: 2.00005 is taken as 2 and gives 0.9,
    // while 2.5 rounds to 3, is 0.5 away and gives 0.
    const float whole = std::round(sec);
    if (std::abs(sec - whole) > 1e-4f) return 0;
    switch (static_cast<int>(whole)) {
        case 1: return 0.8f;
        case 2: return 0.9f;
        case 3: return 1.0f;
        case 4: return 1.1f;
        default: return 0;
    }
}

float burningVisualScale(int level) {
    switch (level) {
        case 3: return 1.2f;
        case 2: return 1.05f;
        case 1: return 0.9f;
        default: return 0;
    }
}

} // namespace

// ---- start-up ----

void MonsterModel::Start() {
    qm::Transform* t = transform();
    // run() copies nextPos into lastPos, so both must hold the spawn position for the first
    // segment to be measured from there.
    lastPos = nextPos = t->position();

    const std::string name = stripClone(gameObject());
    const int parsed = qm::parseInt32(name).value_or(0);
    monsterData = MonsterData::Instance().getMonsterById(parsed);
    if (!monsterData) {
        qm::Log::error("MonsterData is null : " + name);
        return;
    }
    id = monsterData->id;

    GridController* gc = GridController::instance;
    // pathNum counts from 1, so path 1 is listPath[0]. An empty path is refused too, because
    // front() needs an element.
    if (!gc || pathNum < 1 || static_cast<size_t>(pathNum - 1) >= gc->listPath.size() ||
        gc->listPath[static_cast<size_t>(pathNum - 1)].empty()) {
        qm::Log::error("pathNum - 1 >= GridController.instance.listPath.Count");
        return;
    }
    const qm::Vector2 spawn = gc->listPath[static_cast<size_t>(pathNum - 1)].front();
    // lastX and lastY hold the cell the walk has been planned up to, and they start from the
    // path's first point, not from the object's position.
    lastY = static_cast<int>(spawn.y);
    lastX = static_cast<int>(spawn.x);

    GamePlayController* gp = GamePlayController::instance;
    if (gp && gp->healthBarObj) {
        const float raise = gp->getHeightTopCollider(gameObject()) + Map::CELL_HEIGHT_HALF * 0.5f;
        qm::GameObject* bar =
            qm::Instantiate(gp->healthBarObj, t->position() + qm::Vector3(0, raise, 0), t->rotation(), t);
        if (bar) healthController = bar->GetComponent<HealthBarController>();
        // Difficulty scales the health once, here: a row with 100 hp at difficulty 1.5 gives a bar
        // of 150.
        if (healthController) healthController->setData(gc->difficult * static_cast<float>(monsterData->hp), true);
    }

    // An offset of one unit makes the first rotateMonster measure a direction of about (-1, 0, 0)
    // plus the step walked, instead of zero.
    lastPosRotate = t->position() + qm::Vector3(1, 0, 0);
    getHalfPoint();

    if (CompareTag("enemy")) {
        // run() comes first because RotateStart faces the nextPos that it sets.
        run();
        RotateStart();
    }
}

void MonsterModel::getHalfPoint() {
    qm::Transform* t = transform();
    // Only the first child is looked at, so the model must stay ahead of the bar and the effect
    // visuals, which are also children.
    qm::Transform* first = t->childCount() > 0 ? t->GetChild(0) : nullptr;
    dummy3D = first ? first->gameObject() : nullptr;
    if (first && first->gameObject()->name == "Dummy3D") {
        // The middle of the model's body, as an offset from where the soldier stands.
        if (auto* capsule = first->gameObject()->GetComponent<qm::CapsuleCollider>())
            halfPoint = capsule->bounds().center - t->position();
        else
            halfPoint = Map::VEC_CellH_HALF;
        animatorModel = first->gameObject()->GetComponent<qm::Animator>();
        return;
    }
    qm::Log::error(gameObject()->name + " has dummy3D.name != Dummy3D");
    halfPoint = Map::VEC_CellH_HALF;
    animatorModel = nullptr;
}

// ---- walking ----

void MonsterModel::run() {
    GridController* gc = GridController::instance;
    // After the game has finished no new cell is chosen; since reRun has cleared isRunning, a
    // soldier halts at the cell it was heading for.
    if (ended_ || !gc || gc->isFinishedGame || !CompareTag("enemy")) return;
    if (pathNum < 1 || static_cast<size_t>(pathNum - 1) >= gc->listPath.size()) return;
    const std::vector<qm::Vector2>& path = gc->listPath[static_cast<size_t>(pathNum - 1)];
    // An index outside the path means there is nowhere left to walk, which counts as having
    // arrived.
    if (cellNum < 0 || static_cast<size_t>(cellNum) >= path.size()) {
        AttackTeemo();
        return;
    }
    int tx = static_cast<int>(path[static_cast<size_t>(cellNum)].x);
    int ty = static_cast<int>(path[static_cast<size_t>(cellNum)].y);
    // Path points may lie several cells apart, and each call moves one cell at most on each axis.
    // The row gap closes first with the column moving along: from (2, 2) to (5, 4) the cells are
    // (3, 3), (4, 4), then (5, 4).
    if (ty != lastY) {
        lastY = stepTowards(lastY, ty);
        lastX = stepTowards(lastX, tx);
    } else if (tx != lastX) {
        lastX = stepTowards(lastX, tx);
    } else {
        // The point is reached, so the first step towards the next one is taken in the same call.
        // If that point is a duplicate, the segment has zero length and the next Update asks
        // again.
        ++cellNum;
        if (static_cast<size_t>(cellNum) >= path.size()) {
            AttackTeemo();
            return;
        }
        tx = static_cast<int>(path[static_cast<size_t>(cellNum)].x);
        ty = static_cast<int>(path[static_cast<size_t>(cellNum)].y);
        lastY = stepTowards(lastY, ty);
        lastX = stepTowards(lastX, tx);
    }

    // The new segment's length is measured from the cell just aimed at, even if the soldier stands
    // slightly past it.
    lastPos = nextPos;
    const qm::Vector3 anchor = GridController::cellAnchor(lastX, lastY);
    // The soldier's own height is kept, so walking changes only x and z.
    nextPos = qm::Vector3(anchor.x, transform()->position().y, anchor.z);
    isRunning = true;
    // currentSpeed is applied again for each cell, so a slow in force carries over into the next
    // segment.
    moveSpeed = monsterData ? static_cast<float>(monsterData->speed) / GS::numMap * currentSpeed : 0;
}

void MonsterModel::reRun() {
    isRunning = false;
    if (CompareTag("enemy")) run();
}

void MonsterModel::RotateStart() {
    if (ended_) return;
    qm::Transform* t = transform();
    qm::Vector3 d = nextPos - t->position();
    // Height is dropped so that the soldier does not tilt, and a zero vector is skipped because it
    // cannot be normalized.
    d.y = 0;
    if (glm::length(d) > 1e-6f) t->setForward(glm::normalize(d));
}

void MonsterModel::rotateMonster() {
    qm::Transform* t = transform();
    const qm::Vector3 pos = t->position();
    direction = qm::Vector3(pos.x - lastPosRotate.x, 0, pos.z - lastPosRotate.z);
    const float speed = monsterData ? static_cast<float>(monsterData->speed) : 0;
    // The fraction of the turn made this frame: speed 40 gives 20 / 40 = 0.5 s, so a frame of 0.02
    // s turns by 0.04. The clamp keeps a long frame from turning past the direction.
    const float turn = speed > 0 ? std::clamp(qm::Time::deltaTime() / (20.0f / speed), 0.0f, 1.0f) : 0.0f;
    if (turn > 0 && glm::length(direction) > 1e-6f) {
        const qm::Vector3 forward = t->forward();
        const qm::Vector3 turned = forward + (glm::normalize(direction) - forward) * turn;
        // Blending two opposite directions can cancel out to nothing; such a frame keeps the old
        // facing.
        if (glm::length(turned) > 1e-6f) t->setForward(glm::normalize(turned));
    }
    if (pos != lastPosRotate) lastPosRotate = pos;
}

void MonsterModel::Update() {
    if (isMovedBuff || ended_) return;
    const float dt = qm::Time::deltaTime();

    if (isRunning) {
        qm::Transform* t = transform();
        const qm::Vector3 pos = t->position();
        // Arrival is judged by distance covered from lastPos, not by closeness to nextPos, so a
        // long frame that jumps past the cell still counts. At speed 0 the soldier stays in this
        // branch and walks on once its speed returns.
        if (glm::distance(lastPos, pos) < glm::distance(lastPos, nextPos)) {
            const qm::Vector3 towards = nextPos - pos;
            if (glm::length(towards) > 1e-6f) t->setPosition(pos + glm::normalize(towards) * (moveSpeed * dt));
        } else {
            // The next segment starts from where the soldier stands, overshoot and all.
            reRun();
        }
    }
    // reRun above may have reached the path's end, and an ended soldier must not be hurt as well.
    if (ended_) return;

    // Rates are per second: 30 in a frame of 0.02 s takes 0.6. Each following line checks ended_
    // again because the tick before it may have killed the soldier.
    if (isSlow) damgeMonster(buffDamageIceHalf * dt, 1, true);
    if (isSlowFull && !ended_) damgeMonster(buffDamageIceFull * dt, 1, true);
    if (isBurning && !ended_) damgeMonster(buffDamageBurning * dt, 1, true);
    if (isToxic && !ended_) damgeMonster(buffDamageToxic * dt, 1, true);
    if (ended_) return;

    if (CompareTag("enemy")) rotateMonster();
}

void MonsterModel::updateSpeed() {
    if (!CompareTag("enemy")) return;
    // Speed is worked out afresh from the flags, so effects can end in any order. Wind with a slow
    // gives 0; when the wind ends, 0.5 remains.
    currentSpeed = (isWind ? 0.0f : 1.0f) * (isSlowFull ? 0.0f : 1.0f) * (isSlow ? 0.5f : 1.0f) *
                   (isShocking ? 0.0f : 1.0f);
    if (!monsterData) {
        qm::Log::error("updateSpeed() monsterData == null: " + gameObject()->name);
        return;
    }
    moveSpeed = static_cast<float>(monsterData->speed) / GS::numMap * currentSpeed;
    // The walk animation slows and stops together with the movement.
    if (animatorModel) animatorModel->speed = currentSpeed;
}

// ---- damage and the end ----

bool MonsterModel::isFocusTarget() const {
    GridController* gc = GridController::instance;
    return gc && gc->atkTarget.get() == gameObject();
}

void MonsterModel::damgeMonster(float damg, float criticalDam, bool /*isBuffing*/) {
    // Its death is already settled; the object goes at the end of this frame.
    if (ended_) return;
    if (!healthController) {
        qm::Log::error("healthController == null: " + gameObject()->name);
        return;
    }
    // The critical factor applies only to the focused soldier: 20 with criticalDam 1.5 takes 30
    // from it and 20 from others. Callers that pass 1 get the same damage either way.
    const float taken = isFocusTarget() ? damg * criticalDam : damg;
    if (healthController->current - taken > 0) {
        healthController->setHP(healthController->current - taken, true);
        return;
    }

    // Set before the effects and the reward, so a further hit in this frame cannot pay a second
    // time. Exactly zero health already leads here.
    ended_ = true;
    isRunning = false;
    qm::Transform* t = transform();
    const qm::Vector3 pos = t->position();
    const int mushroom = monsterData ? monsterData->mushroom : 0;
    if (auto tpl = effectTemplate(&GamePlayController::monsterDeadEffect)) qm::Instantiate(tpl, pos, t->rotation());
    // The text is created without a parent, so it does not go with the soldier's object.
    if (auto tpl = effectTemplate(&GamePlayController::dieMushroom)) {
        if (qm::GameObject* text =
                qm::Instantiate(tpl, pos + qm::Vector3(0, Map::CELL_HEIGHT_HALF, 0), qm::identityRotation()))
            if (auto* label = text->GetComponent<::dieMushroom>()) label->setText("+" + std::to_string(mushroom));
    }
    GridController* gc = GridController::instance;
    if (gc) {
        gc->CurrentMushroom(gc->CurrentMushroom() + mushroom);
        if (gc->atkTarget.get() == gameObject()) gc->setNullAtkTartget();
        GridController::battleEvent("monster_killed", [&] {
            return nlohmann::json{{"id", id}, {"path", pathNum}, {"mushroom", mushroom}};
        });
        gc->Remove1MonsterToMap(this);
    }
    SoundManager::play("p_Battle_Monsterdeath");
    // The poison clouds are children and would go with the soldier, so they must be moved out
    // before Destroy.
    if (isToxic) BringToxicEffectOut();
    qm::Destroy(gameObject());
}

void MonsterModel::BringToxicEffectOut() {
    auto poison = effectTemplate(&GamePlayController::timoEffect_poison);
    if (!poison) return;
    qm::Transform* t = transform();
    // Counts down because SetParent takes the child out of this list and shifts those after it.
    // Clouds are recognised by the template name that timoSkill gives them, and each lives one
    // more second.
    for (int i = t->childCount() - 1; i >= 0; --i) {
        qm::Transform* child = t->GetChild(i);
        if (child->gameObject()->name != poison->name()) continue;
        qm::Destroy(child->gameObject(), 1);
        child->SetParent(t->parent(), true);
    }
}

void MonsterModel::AttackTeemo() {
    if (ended_) return;
    // The same flag as in death: a soldier either dies and pays or gets through and costs a life,
    // not both. No mushrooms are paid here.
    ended_ = true;
    isRunning = false;
    GridController* gc = GridController::instance;
    if (gc) {
        gc->minusTeemmo();
        if (gc->atkTarget.get() == gameObject()) gc->setNullAtkTartget();
        gc->Remove1MonsterToMap(this);
    }
    SoundManager::play("p_Battle_Teemohurt");
    qm::Transform* t = transform();
    if (auto tpl = effectTemplate(&GamePlayController::timoWound))
        qm::Instantiate(tpl, t->position() + Map::VEC_CellH_HALF, t->rotation());
    qm::Destroy(gameObject());
}

// ---- slow, full slow and burning ----

qm::GameObject* MonsterModel::makeStackVisual(const std::shared_ptr<const qm::Template>& effect, bool wasOn) {
    if (!effect) return nullptr;
    qm::Transform* t = transform();
    // The first visual sits at a fixed offset; later ones of the same effect are scattered so that
    // they do not cover each other. Callers must therefore pass the effect's flag as it was before
    // they set it.
    qm::Vector3 at = t->position() + qm::Vector3(0, 0, -0.9f);
    if (wasOn)
        at = t->position() + qm::Vector3(monster_effects::range(-2.5f, 2.5f), monster_effects::range(-1.0f, 2.0f),
                                         -monster_effects::range(0.6f, 1.0f));
    qm::GameObject* visual = qm::Instantiate(effect, at, t->rotation(), t);
    if (visual) visual->SetActive(true);
    return visual;
}

void MonsterModel::slowDown(float sec1, float buffDamage1, const std::shared_ptr<const qm::Template>& effect) {
    if (ended_) return;
    // The count identifies this application, and its coroutine carries it along. It is not reset
    // when the slow ends.
    const int count = ++currentSlowDownCount;
    const float now = qm::Time::time();
    // offIDSlowDown names the application that ends last. With 4 s at time 0 and 2 s at time 1,
    // the second would end at 3, so the first keeps the role: at 3 only the second's share goes,
    // at 4 the whole slow ends.
    if (nextTimeOffSlowDown < now + sec1) {
        nextTimeOffSlowDown = now + sec1;
        offIDSlowDown = count;
    }
    // Ice puts out fire, the counterpart of burning() ending both slows.
    if (isBurning) turnOffBurning();
    qm::GameObject* visual = makeStackVisual(effect, isSlow);
    if (visual) {
        if (const float k = slowVisualScale(sec1); k > 0) visual->transform()->setLocalScale(qm::Vector3(k));
        listSlowDownEffObj.emplace_back(visual);
    }
    isSlow = true;
    // Damage adds up but the slowdown does not: applications of 5 and 8 take 13 per second, while
    // the speed stays at half.
    buffDamageIceHalf += buffDamage1;
    updateSpeed();
    SoundManager::play("p_aixi_skill_wound");
    StartCoroutine(IE_offSlowDown(sec1, count, visual, buffDamage1));
}

void MonsterModel::slowDownFull(float sec1, float buffDamage1, const std::shared_ptr<const qm::Template>& effect) {
    if (ended_) return;
    const int count = ++currentSlowDownFullCount;
    const float now = qm::Time::time();
    // Same bookkeeping as slowDown but with its own counters, so both slows can run at once and
    // end separately.
    if (nextTimeOffSlowDownFull < now + sec1) {
        nextTimeOffSlowDownFull = now + sec1;
        offIDSlowDownFull = count;
    }
    if (isBurning) turnOffBurning();
    qm::GameObject* visual = makeStackVisual(effect, isSlowFull);
    if (visual) {
        if (const float k = slowVisualScale(sec1); k > 0) visual->transform()->setLocalScale(qm::Vector3(k));
        listSlowDownFullEffObj.emplace_back(visual);
    }
    isSlowFull = true;
    buffDamageIceFull += buffDamage1;
    updateSpeed();
    SoundManager::play("p_aixi_skill_wound");
    StartCoroutine(IE_offSlowDownFull(sec1, count, visual, buffDamage1));
}

void MonsterModel::burning(float sec1, float buffDamage1, int level) {
    if (ended_) return;
    const int count = ++currentBurningCount;
    const float now = qm::Time::time();
    if (nextTimeOffBurning < now + sec1) {
        nextTimeOffBurning = now + sec1;
        offIDBurning = count;
    }
    // Fire melts the ice: both slows end.
    if (isSlow) turnOffSlowdown();
    if (isSlowFull) turnOffSlowdownFull();
    qm::GameObject* visual = makeStackVisual(effectTemplate(&GamePlayController::burningEffect), isBurning);
    if (visual) {
        // The level only sets the size of the flame; the damage comes from buffDamage1.
        if (const float k = burningVisualScale(level); k > 0) visual->transform()->setLocalScale(qm::Vector3(k));
        listBurningEffObj.emplace_back(visual);
    }
    isBurning = true;
    buffDamageBurning += buffDamage1;
    StartCoroutine(IE_offBurning(sec1, count, visual, buffDamage1));
}

namespace {
// One application's time is up while others of its effect run on: only its
// own visual and its own share of the damage go.
void dropApplication(std::vector<qm::Handle<qm::GameObject>>& list, const qm::Handle<qm::GameObject>& visual,
                     float& rate, float damage) {
    // Handles whose object is already gone are cleared out along with this visual.
    std::erase_if(list, [&](const qm::Handle<qm::GameObject>& h) { return !h || h.get() == visual.get(); });
    if (visual) qm::Destroy(visual.get());
    rate -= damage;
    // Rounding in the subtraction could leave a tiny negative rate, which Update would turn into
    // healing.
    if (rate < 0) rate = 0;
}

void destroyAll(std::vector<qm::Handle<qm::GameObject>>& list) {
    for (auto& visual : list)
        if (visual) qm::Destroy(visual.get());
    list.clear();
}
} // namespace

qm::Routine MonsterModel::IE_offSlowDown(float sec, int count, qm::Handle<qm::GameObject> visual, float damage) {
    // The epoch is remembered before the wait; a different value afterwards means the visuals and
    // the rate were already cleared, and subtracting this share would take it from a newer slow.
    const int epoch = slowEpoch_;
    co_await qm::seconds(sec);
    if (epoch != slowEpoch_) co_return;  // the effect was ended as a whole meanwhile
    if (count == offIDSlowDown)
        turnOffSlowdown();
    else
        dropApplication(listSlowDownEffObj, visual, buffDamageIceHalf, damage);
}

qm::Routine MonsterModel::IE_offSlowDownFull(float sec, int count, qm::Handle<qm::GameObject> visual, float damage) {
    const int epoch = slowFullEpoch_;
    co_await qm::seconds(sec);
    if (epoch != slowFullEpoch_) co_return;  // the effect was ended as a whole meanwhile
    if (count == offIDSlowDownFull)
        turnOffSlowdownFull();
    else
        dropApplication(listSlowDownFullEffObj, visual, buffDamageIceFull, damage);
}

qm::Routine MonsterModel::IE_offBurning(float sec, int count, qm::Handle<qm::GameObject> visual, float damage) {
    const int epoch = burningEpoch_;
    co_await qm::seconds(sec);
    if (epoch != burningEpoch_) co_return;  // the effect was ended as a whole meanwhile
    if (count == offIDBurning)
        turnOffBurning();
    else
        dropApplication(listBurningEffObj, visual, buffDamageBurning, damage);
}

void MonsterModel::turnOffSlowdown() {
    destroyAll(listSlowDownEffObj);
    buffDamageIceHalf = 0;
    isSlow = false;
    // Applications from before this end never touch the slows that come after.
    ++slowEpoch_;
    // Without this reset a shorter slow could fail to claim the off ID. If a slow due to end at 4
    // is cut short by fire and a new one is due at 3.5, nobody would own the end and isSlow would
    // stay set.
    nextTimeOffSlowDown = 0;
    offIDSlowDown = 0;
    updateSpeed();
}

void MonsterModel::turnOffSlowdownFull() {
    destroyAll(listSlowDownFullEffObj);
    buffDamageIceFull = 0;
    isSlowFull = false;
    ++slowFullEpoch_;
    nextTimeOffSlowDownFull = 0;
    offIDSlowDownFull = 0;
    // Reads the flags again, so a half slow still running leaves the soldier at 0.5 rather than
    // full speed.
    updateSpeed();
}

void MonsterModel::turnOffBurning() {
    // Fire has no part in the speed product, so unlike the slows it ends without updateSpeed.
    destroyAll(listBurningEffObj);
    buffDamageBurning = 0;
    isBurning = false;
    ++burningEpoch_;
    nextTimeOffBurning = 0;
    offIDBurning = 0;
}

void MonsterModel::turnOffAllEffect() {
    // Ends fire, shock and both slows; poison and wind have their own turnOffToxic and turnOffWind
    // and are not touched here.
    turnOffBurning();
    turnOffShocking();
    turnOffSlowdown();
    turnOffSlowdownFull();
}

// ---- shock ----

void MonsterModel::shocking(float sec1, float /*buffDamage1*/) {
    if (ended_) return;
    const float now = qm::Time::time();
    // A shock that would end before the running one changes nothing.
    if (now + sec1 < nextTimeOffShocking) return;
    nextTimeOffShocking = now + sec1;
    // Shocks replace each other instead of stacking. After 3 s at time 0 and 4 s at time 1, the
    // first coroutine wakes at 3, sees count 2 instead of its 1 and leaves the shock on until 5.
    const int count = ++currentShockingCount;
    if (!CompareTag("enemy")) return;
    qm::Transform* t = transform();
    // The visual is made once and afterwards only switched on and off.
    if (!shockEff) {
        if (auto tpl = effectTemplate(&GamePlayController::TimoEffect_shock))
            shockEff = qm::Instantiate(tpl, t->position() + qm::Vector3(0, Map::CELL_HEIGHT, 0), t->rotation(), t);
    }
    if (shockEff) shockEff->SetActive(true);
    isShocking = true;
    updateSpeed();
    StartCoroutine(IE_offShocking(sec1, count));
}

qm::Routine MonsterModel::IE_offShocking(float sec, int count) {
    co_await qm::seconds(sec);
    if (count == currentShockingCount) turnOffShocking();
}

void MonsterModel::turnOffShocking() {
    if (shockEff) shockEff->SetActive(false);
    isShocking = false;
    updateSpeed();
}

// ---- the Mother Tree's skills ----

void MonsterModel::timoSkill(int IDtimoSkill, int damTimo, int timeTimo) {
    if (ended_) return;
    qm::Transform* t = transform();
    const float sec = static_cast<float>(timeTimo);
    switch (IDtimoSkill) {
        case 81001: {
            if (auto tpl = effectTemplate(&GamePlayController::timoEffect_atk))
                qm::Instantiate(tpl, t->position() + halfPoint, qm::identityRotation());
            // The damage follows the visual after a short wait. If the soldier dies meanwhile,
            // damgeMonster ignores the late hit.
            StartCoroutine(IE_timoStrike(static_cast<float>(damTimo)));
            break;
        }
        case 83001: {
            if (auto tpl = effectTemplate(&GamePlayController::timoEffect_poison)) {
                if (qm::GameObject* cloud = qm::Instantiate(tpl, t->position() + halfPoint, qm::identityRotation(), t)) {
                    // The plain template name replaces the copy's name so that BringToxicEffectOut
                    // can find the cloud.
                    cloud->name = tpl->name();
                    qm::Destroy(cloud, sec);
                }
            }
            // Whole damage per second; what does not divide evenly is dropped.
            const float rate = timeTimo != 0 ? static_cast<float>(damTimo / timeTimo) : 0.0f;
            // 100 damage over 3 s gives 33 per second, about 99 in all. A duration of 0 gives rate
            // 0 instead of dividing by it.
            buffDamageToxic += rate;
            isToxic = true;
            ++numbertoxic;
            StartCoroutine(IE_offToxic(sec, numbertoxic, rate));
            break;
        }
        case 84001: {
            if (auto tpl = effectTemplate(&GamePlayController::timoEffect_wind)) {
                if (qm::GameObject* wind = qm::Instantiate(tpl, t->position(), qm::identityRotation(), t))
                    qm::Destroy(wind, sec);
            }
            isWind = true;
            updateSpeed();
            ++numberWind;
            // A newer wind raises numberWind, so only the latest one's coroutine lets the soldier
            // walk again.
            StartCoroutine(IE_offWind(sec, numberWind));
            break;
        }
        default: break;
    }
}

qm::Routine MonsterModel::IE_timoStrike(float damage) {
    co_await qm::seconds(0.33);
    damgeMonster(damage, 1, false);
}

qm::Routine MonsterModel::IE_offToxic(float sec, int number, float damage) {
    const int epoch = toxicEpoch_;
    co_await qm::seconds(sec);
    if (epoch != toxicEpoch_) co_return;  // ended as a whole meanwhile
    // The newest poison ends the whole effect, earlier ones take back only their own rate: with 30
    // and then 20 running, the first to end leaves 20.
    if (number == numbertoxic)
        turnOffToxic();
    else
        buffDamageToxic = std::max(0.0f, buffDamageToxic - damage);
}

void MonsterModel::turnOffToxic() {
    isToxic = false;
    // Numbers start again from 1 after this, so a waiting coroutine could match a new poison by
    // number; the epoch tells them apart.
    numbertoxic = 0;
    buffDamageToxic = 0;
    ++toxicEpoch_;
}

qm::Routine MonsterModel::IE_offWind(float sec, int number) {
    co_await qm::seconds(sec);
    if (number == numberWind) turnOffWind();
}

void MonsterModel::turnOffWind() {
    // Only the stop is lifted here; the wind visual has its own timed Destroy from timoSkill.
    isWind = false;
    updateSpeed();
}
