/*
 * Runs a defender's attack from launch to hit, with the attack type choosing the behaviour at each
 * stage. setDataStart fixes the level, size and trigger sphere, then setData launches a shot with
 * its damage and target, and the same object can be launched again. Hits arrive by three routes:
 * Update finds that a shot has reached its aim or that fire is burning its listed targets, an
 * animation event strikes in place, or a trigger contact reports what was touched. Damage comes
 * first and the skill's lasting effect after it. Ending an attack switches the object off without
 * destroying it.
 */
#include "battle/AttackModel.h"

#include "battle/DragonModel.h"
#include "battle/GamePlayController.h"
#include "battle/HeroModel.h"
#include "battle/MonsterModel.h"
#include "core/GS.h"
#include "core/Names.h"
#include "map/Map.h"
#include "platform/Log.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>
#include <exception>

using qm::Vector3;

namespace {

// 0.8 / 1.0 / 1.2 (areas and strikes) by the defender's level.
float levelScale(int level, float l1, float l2, float l3) {
    // Levels above 3 keep the third value, and anything below 2 gets the first.
    if (level >= 3) return l3;
    if (level == 2) return l2;
    return l1;
}

// An enemy's collider sits on a child object while its model sits on the parent, so the lookup
// goes one step up. Returns nullptr when there is no parent or no model on it.
MonsterModel* parentMonster(const qm::Collider* other) {
    qm::GameObject* parent = other->gameObject()->parentObject();
    return parent ? parent->GetComponent<MonsterModel>() : nullptr;
}

// Turns an object so that its right axis points along `dir` (bullets and
// lines are modelled lying along +x).
void turnRightAlong(qm::Transform* t, const Vector3& dir) {
    // Normalising a zero vector would give NaN and spoil the rotation.
    if (glm::length(dir) < 1e-6f) return;
    const Vector3 d = glm::normalize(dir);
    // A vertical flight has no yaw; keep the current heading then.
    if (std::abs(d.y) > 0.999f) return;
    // The look rotation aims the forward axis along the direction; the extra quarter turn puts +x
    // there instead.
    t->setRotation(qm::lookRotation(d) * qm::angleAxis(-90.0f, qm::axis::up));
}

} // namespace

// Copies the settings only. The target, wounds, collider and flight flags are not taken over, so a
// copy must go through setDataStart and setData before it can attack on its own.
AttackModel::AttackModel(const AttackModel& o)
    : qm::Component(o),
      type(o.type),
      level(o.level),
      damage(o.damage),
      radiusHeroAtk(o.radiusHeroAtk),
      dataSkill(o.dataSkill),
      directionLINE(o.directionLINE),
      minPercent(o.minPercent) {}

void AttackModel::Awake() {
    gameObject()->layer = kAttackLayer;
    collider = GetComponent<qm::SphereCollider>();
}

void AttackModel::setDataStart(TypeAtk type1, int level1, float radiusHeroAtk1, qm::GameObject* wound1,
                               const Skill* dataSkill1) {
    // Looked up again here, so the setup does not depend on Awake having run.
    collider = GetComponent<qm::SphereCollider>();
    type = type1;
    level = level1;
    radiusHeroAtk = radiusHeroAtk1;
    if (wound1) {
        wound = wound1;
        listWounds.push_back(wound);
        // createWound treats an inactive wound as free, so the original is the first one it hands
        // out.
        wound1->SetActive(false);
    }
    dataSkill = dataSkill1;

    qm::Transform* t = transform();
    // Finds or adds the sphere and makes it a trigger. The types that do not call this keep
    // whatever collider their object came with.
    auto triggerSphere = [this]() -> qm::SphereCollider* {
        if (!collider) collider = AddComponent<qm::SphereCollider>();
        collider->isTrigger = true;
        return collider.get();
    };
    switch (type) {
    case TypeAtk::BulSi_1:
        t->setLocalScale(Vector3(1));
        break;
    case TypeAtk::SPLASH_2:
    case TypeAtk::ONEPLACE_4:
        t->setLocalScale(Vector3(levelScale(level, 0.8f, 1.0f, 1.2f)));
        break;
    case TypeAtk::BulLINE_3:
        t->setLocalScale(Vector3(1));
        triggerSphere()->radius = 2.5f;
        break;
    case TypeAtk::Bul5LINEs_6:
        t->setLocalScale(Vector3(1));
        triggerSphere()->radius = 1.5f;
        break;
    case TypeAtk::EXPLORE_7: {
        t->setLocalScale(Vector3(1));
        qm::SphereCollider* s = triggerSphere();
        s->radius = dataSkill ? static_cast<float>(dataSkill->damageRange) / GS::numMap : 0.0f;
        // Stays off during the flight, so that passing enemies are not hit; explodeNow turns it
        // on.
        s->SetEnabled(false);
        break;
    }
    case TypeAtk::ROUND_5:
    case TypeAtk::BUFFHERO_8: {
        // The circle's art is drawn at radius 100; scaling it by range / 100
        // and giving the sphere 100 / scale of local radius makes the hurt
        // (or buff) area exactly the defender's range.
        const float scale = radiusHeroAtk > 0 ? radiusHeroAtk / 100.0f : 1.0f;
        t->setLocalScale(Vector3(scale));
        qm::SphereCollider* s = triggerSphere();
        // A range of 150 gives scale 1.5 and a local radius of 100, which the scale brings back to
        // 150. A range of zero keeps scale 1, so nothing divides by zero.
        s->radius = radiusHeroAtk / scale;
        // The buff circle starts closed; the "triggerOn" animation event opens it.
        if (type == TypeAtk::BUFFHERO_8) s->SetEnabled(false);
        break;
    }
    case TypeAtk::FIRE_9:
        t->setLocalScale(Vector3(levelScale(level, 1.0f, 1.23f, 1.4f)));
        listTargetFire.clear();
        break;
    }
}

// Launches one shot and expects setDataStart to have set the type. It does not activate the
// object, so that is left to the caller. A timer left from the previous shot would switch this one
// off early, hence the stop before anything else starts.
void AttackModel::setData(float damage1, qm::GameObject* target11) {
    target = target11;
    damage = damage1;
    startMovingSINGLE = true;
    isReadyAtkROUND = true;
    // A shot re-aimed while the last one is still out starts its timers afresh.
    if (isActiveAndEnabled()) StopAllCoroutines();
    switch (type) {
    case TypeAtk::ONEPLACE_4:
        if (target) transform()->setPosition(target->transform()->position());
        else stopAtkEffect();
        break;
    case TypeAtk::BulSi_1:
    case TypeAtk::SPLASH_2:
    case TypeAtk::BulLINE_3:
    case TypeAtk::Bul5LINEs_6:
        setdirectionLINE();
        break;
    case TypeAtk::EXPLORE_7:
        setdirectionLINE();
        // The previous blast left the sphere enabled, and stopAtkEffect does not close it.
        if (collider) collider->SetEnabled(false);
        break;
    case TypeAtk::FIRE_9:
        listTargetFire.clear();
        // For fire the target is the defender that breathes it, not a monster; the burning
        // monsters are kept in listTargetFire.
        setDirectionFIRE(target11);
        break;
    default:
        break;
    }
}

// Fixes heading, start point and last known target position at launch. Without a target it changes
// nothing.
void AttackModel::setdirectionLINE() {
    if (!target) return;
    qm::Transform* t = transform();
    const Vector3 targetPos = target->transform()->position();
    Vector3 dir = targetPos - t->position();
    // Fan bullets fly at the target's own position; the other types aim half a cell off it, as the
    // homing code does.
    if (type != TypeAtk::Bul5LINEs_6) dir += Map::VEC_CellH_HALF;
    turnRightAlong(t, dir);
    if (glm::length(dir) > 1e-6f) directionLINE = glm::normalize(dir);
    originPos = t->position();
    // updateExplode flies on to this point if the target disappears.
    posOldTarget = targetPos;
    isSetDirecttionLINE = true;
    // Makes the next updateLine start a fresh lifetime timer.
    isSetDeActiveLINE = false;
}

void AttackModel::setDirectionFIRE(qm::GameObject* owner) {
    if (!owner) return;
    qm::Transform* ownerT = owner->transform();
    qm::Transform* head = ownerT;
    if (DragonModel* dragon = owner->GetComponent<DragonModel>())
        if (dragon->headDragon) head = dragon->headDragon.get();
    qm::Transform* t = transform();
    // The breath keeps its own size (its level's) while it rides on the head.
    t->SetParent(head, true);
    // Reparenting kept the world position, so the breath is moved onto the head here. This must
    // come before LookAt, which turns it from where it then stands towards a point two cells ahead
    // of the owner.
    t->setLocalPosition(Vector3(0));
    t->LookAt(ownerT->position() + ownerT->forward() * (2.0f * Map::CELL_HEIGHT) + Map::VEC_CellH_HALF);
}

// Splash, round and buff attacks need no step per frame; they act through trigger contacts.
void AttackModel::Update() {
    switch (type) {
    case TypeAtk::BulSi_1: updateBulletSingle(); break;
    case TypeAtk::ONEPLACE_4: updateOnePlace(); break;
    case TypeAtk::BulLINE_3:
    case TypeAtk::Bul5LINEs_6: updateLine(); break;
    case TypeAtk::EXPLORE_7: updateExplode(); break;
    case TypeAtk::FIRE_9: updateFire(); break;
    default: break;
    }
}

// Distance covered this frame, with bulletSpeed divided by GS::numMap. If numMap were 100, a speed
// of 600 over a 0.02 s frame would give 0.12. Without a skill the shot does not advance.
float AttackModel::flightStep() const {
    return static_cast<float>(dataSkill ? dataSkill->bulletSpeed : 0) * qm::Time::deltaTime() / GS::numMap;
}

// Homes in by aiming afresh at the monster each frame. A target that is gone or has no
// MonsterModel ends the shot without damage.
void AttackModel::updateBulletSingle() {
    if (!startMovingSINGLE) return;
    if (!target) {
        stopAtkEffect();
        return;
    }
    MonsterModel* monster = target->GetComponent<MonsterModel>();
    if (!monster) {
        stopAtkEffect();
        qm::Log::warning("targetMonsterModel<MonsterModel>() == null)");
        return;
    }
    qm::Transform* t = transform();
    const Vector3 aim = monster->transform()->position() + Map::VEC_CellH_HALF;
    tempVec = aim - t->position();
    turnRightAlong(t, tempVec);
    const float len = glm::length(tempVec);
    const Vector3 unit = len > 1e-6f ? tempVec / len : Vector3(0);
    tempVecSpeed = unit * flightStep();
    // The shot hits when the distance left is shorter than this frame's step, so it cannot
    // overshoot: with a step of 0.12, 0.30 left becomes 0.18, while 0.10 left is a hit. The second
    // test covers a shot already on its aim when the step is zero.
    if (len < glm::length(tempVecSpeed) || len < 1e-6f) {
        const Vector3 hitAt = t->position();
        stopAtkEffect();
        // The monster may be gone after taking the damage, so the handle is checked again before
        // the lasting effect is applied.
        qm::Handle<MonsterModel> hit(monster);
        monster->damgeMonster(damage, criticalFactor(), false);
        showWoundAt(hitAt);
        if (hit) setBuffEffect(hit.get());
        return;
    }
    t->setPosition(t->position() + tempVecSpeed);
}

void AttackModel::updateOnePlace() {
    // Follows the target while it exists, then stays where it was last seen.
    if (target) transform()->setPosition(target->transform()->position());
}

// Called by the animation event of the same name, so the damage falls at that moment of the
// animation. A hit does not end the effect here; only a missing target or model does.
void AttackModel::attackONEPLACEtype() {
    try {
        if (!target) {
            stopAtkEffect();
            return;
        }
        MonsterModel* monster = target->GetComponent<MonsterModel>();
        if (!monster) {
            stopAtkEffect();
            return;
        }
        qm::Handle<MonsterModel> hit(monster);
        monster->damgeMonster(damage, criticalFactor(), false);
        showWoundAt(transform()->position());
        if (hit) setBuffEffect(hit.get());
    } catch (const std::exception& e) {
        qm::Log::error(std::string("Error attackONEPLACEtype : ") + e.what());
    }
}

// The first update after a launch starts the lifetime timer, 0.7 s for a line and 0.6 s for a fan
// bullet. The same flag lets OnTriggerEnter count hits, so contacts before that update do nothing.
void AttackModel::updateLine() {
    if (!isSetDeActiveLINE) {
        isSetDeActiveLINE = true;
        StartCoroutine(IEstopAtkEffect(type == TypeAtk::BulLINE_3 ? 0.7f : 0.6f));
    }
    // The timer above is already running, so a shot without a heading still ends.
    if (!isSetDirecttionLINE) return;
    qm::Transform* t = transform();
    t->setPosition(t->position() + directionLINE * flightStep());
    // A fan bullet ends at its range or its timer, whichever comes first.
    if (type == TypeAtk::Bul5LINEs_6 && glm::distance(t->position(), originPos) > radiusHeroAtk) stopAtkEffect();
}

// Unlike the single bullet, this shot survives the loss of its target and explodes at the last
// known position.
void AttackModel::updateExplode() {
    if (!startMovingSINGLE) return;
    if (target) posOldTarget = target->transform()->position();
    qm::Transform* t = transform();
    const Vector3 aim = posOldTarget + Map::VEC_CellH_HALF;
    tempVec = aim - t->position();
    turnRightAlong(t, tempVec);
    const float len = glm::length(tempVec);
    const Vector3 unit = len > 1e-6f ? tempVec / len : Vector3(0);
    tempVecSpeed = unit * flightStep();
    if (len < glm::length(tempVecSpeed) || len < 1e-6f) {
        // Placed exactly on the aim, because the blast's reach and its falloff are both measured
        // from here.
        t->setPosition(aim);
        explodeNow();
        return;
    }
    t->setPosition(t->position() + tempVecSpeed);
}

void AttackModel::explodeNow() {
    // Stops updateExplode from running again, so one shot explodes once.
    startMovingSINGLE = false;
    // The sphere stays open for this 0.1 s, which is the time in which contacts can report who is
    // inside.
    StartCoroutine(IEstopAtkEffect(0.1f));
    if (!collider) {
        qm::Log::error("typeEXPLODE with collider == null: " + name());
    } else {
        // Everything inside the blast hears it at the next contacts pass.
        collider->SetEnabled(true);
    }
    showWoundAt(transform()->position());
}

void AttackModel::updateFire() {
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (size_t i = listTargetFire.size(); i-- > 0;) {
        MonsterModel* m = listTargetFire[i].get();
        if (!m) {
            listTargetFire.erase(listTargetFire.begin() + static_cast<std::ptrdiff_t>(i));
            if (target && !target->GetComponent<MonsterModel>()) target.reset();
            continue;
        }
        // For fire, damage is a rate per second: 50 over a 0.02 s frame takes 1.
        m->damgeMonster(damage * qm::Time::deltaTime(), criticalFactor(), false);
    }
}

// Applies the skill's lasting effect, whose strength is a share of this attack's damage:
// bufferEffect 0.2 with damage 50 passes 10. Types 5 and 6 slow like 1 and 2 but show a different
// effect; other numbers do nothing. Without a controller the templates are passed empty.
void AttackModel::setBuffEffect(MonsterModel* monster) {
    if (!monster || !dataSkill) return;
    const float sec = dataSkill->buffTime;
    const float perSecond = dataSkill->bufferEffect * damage;
    GamePlayController* fx = GamePlayController::instance;
    const GamePlayController::TemplateRef none;
    switch (dataSkill->buffType) {
    case 1: monster->slowDown(sec, perSecond, fx ? fx->slowDownIce : none); break;
    case 2: monster->slowDownFull(sec, perSecond, fx ? fx->slowDownIceFull : none); break;
    case 3: monster->shocking(sec, perSecond); break;
    case 4: monster->burning(sec, perSecond, level); break;
    case 5: monster->slowDown(sec, perSecond, fx ? fx->slowDownToxic : none); break;
    case 6: monster->slowDownFull(sec, perSecond, fx ? fx->slowDownToxicFull : none); break;
    default: break;
    }
}

bool AttackModel::isColliderIsEnemy(const qm::Collider* other) {
    // Both tag and name must match, so other colliders tagged as enemy do not count as a hit.
    return other && other->CompareTag(tagName::enemy) && other->gameObject()->name == "Dummy3D";
}

bool AttackModel::isColliderIsEnemyOrTree(const qm::Collider* other) {
    return isColliderIsEnemy(other) || (other && other->CompareTag("item"));
}

// Sends a contact to the attack type that uses it. Single bullets and in-place strikes ignore
// contacts because they deal damage by their own routes.
void AttackModel::OnTriggerEnter(qm::Collider* other) {
    // A fan bullet that has already hit is out, whatever else it touched in
    // the same contacts pass.
    if (!isActiveAndEnabled() || !other) return;
    if (isColliderIsEnemyOrTree(other)) {
        switch (type) {
        case TypeAtk::ROUND_5:
            if (isReadyAtkROUND) attackByCollider(other);
            break;
        case TypeAtk::BulLINE_3:
            if (isSetDeActiveLINE) attackByCollider(other);
            break;
        case TypeAtk::Bul5LINEs_6:
            if (isSetDeActiveLINE) {
                attackByCollider(other);
                // Ends the bullet at its first hit, whereas a line flies on through everything it
                // touches.
                stopAtkEffect();
            }
            break;
        case TypeAtk::EXPLORE_7:
        case TypeAtk::SPLASH_2:
            attackByCollider(other);
            break;
        case TypeAtk::FIRE_9: {
            MonsterModel* m = isColliderIsEnemy(other) ? parentMonster(other)
                                                       : other->gameObject()->GetComponent<MonsterModel>();
            if (m) {
                // Entering only lists the monster and applies the lasting effect once; updateFire
                // then deals the damage frame by frame.
                listTargetFire.emplace_back(m);
                setBuffEffect(m);
            }
            break;
        }
        default:
            break;
        }
    }
    if (type == TypeAtk::BUFFHERO_8 && other->CompareTag(tagName::hero)) attackType7_BuffHero(other);
}

void AttackModel::OnTriggerExit(qm::Collider* other) {
    if (type != TypeAtk::FIRE_9 || !other || !isColliderIsEnemyOrTree(other)) return;
    // Must find the model the same way as OnTriggerEnter, or the entry would not match and the
    // monster would go on burning outside the fire.
    MonsterModel* m =
        isColliderIsEnemy(other) ? parentMonster(other) : other->gameObject()->GetComponent<MonsterModel>();
    if (!m) return;
    auto it = std::find_if(listTargetFire.begin(), listTargetFire.end(),
                           [m](const qm::Handle<MonsterModel>& h) { return h.get() == m; });
    if (it != listTargetFire.end()) listTargetFire.erase(it);
}

// Damages one enemy or tree. Distance weakens an explosion for enemies only; trees take it in full
// and get no lasting effect.
void AttackModel::attackByCollider(qm::Collider* other) {
    const float crit = criticalFactor();
    if (isColliderIsEnemy(other)) {
        MonsterModel* m = parentMonster(other);
        if (!m) return;
        qm::Handle<MonsterModel> hit(m);
        const float dmg = type == TypeAtk::EXPLORE_7 ? damage * getPercentDistance(m->gameObject()) : damage;
        m->damgeMonster(dmg, crit, false);
        // An explosion has already shown its single wound in explodeNow.
        if (type != TypeAtk::EXPLORE_7) createWound(other->transform()->position() + Map::VEC_CellH_HALF);
        if (hit) setBuffEffect(hit.get());
        return;
    }
    if (other->CompareTag("item")) {
        MonsterModel* tree = other->gameObject()->GetComponent<MonsterModel>();
        if (!tree) return;
        tree->damgeMonster(damage, crit, false);
        if (type != TypeAtk::EXPLORE_7) createWound(other->transform()->position() + Map::VEC_CellH_HALF);
    }
}

void AttackModel::attackType7_BuffHero(qm::Collider* other) {
    qm::GameObject* parent = other->gameObject()->parentObject();
    if (other->gameObject()->name != "Dummy3D" || !parent) {
        qm::Log::error(name() + " BUFFHERO but hdefender has child not Dummy3D or parent is null: " +
                       other->gameObject()->name);
        return;
    }
    // No warden buffs another warden, and towers take no buffs.
    if (parent->name.rfind("4008", 0) == 0 || parent->name.rfind("410", 0) == 0) return;
    const Vector3 centre = transform()->position();
    // A trigger fires as soon as the edges overlap; this asks for the hero's own collider position
    // to be within range.
    if (glm::distance(other->transform()->position(), centre) > radiusHeroAtk) return;
    HeroModel* hero = parent->GetComponent<HeroModel>();
    if (!hero) {
        qm::Log::error(name() + " BUFFHERO but parent of Object not has HeroModel" + parent->name);
        return;
    }
    createWound(parent->transform()->position() + Map::VEC_CellH_HALF);
    hero->buffHeroFromSoulaka(dataSkill ? dataSkill->bufferEffect : 0.0f, dataSkill ? dataSkill->buffTime : 0.0f);
}

// The explosion's wound follows its trigger radius, damageRange / numMap, with 100 as scale 1, so
// a radius of 250 gives 2.5.
float AttackModel::woundScale() const {
    if (type == TypeAtk::EXPLORE_7)
        return dataSkill ? static_cast<float>(dataSkill->damageRange) / (GS::numMap * 100.0f) : 1.0f;
    return levelScale(level, 1.0f, 1.1f, 1.2f);
}

// Restarts the one shared wound, which suits attacks that hit a single place at a time; attacks
// with several hits at once use createWound.
void AttackModel::showWoundAt(const Vector3& pos) {
    qm::GameObject* w = wound.get();
    if (!w) return;
    w->transform()->setPosition(pos);
    w->transform()->setLocalScale(Vector3(woundScale()));
    // Shown again from its start, even when the last hit is still playing.
    w->SetActive(false);
    w->SetActive(true);
}

// Takes an idle wound from the list or adds a copy. For three hits at once with only the original
// idle, the first uses it and the other two make copies, which later hits reuse once they are
// switched off.
qm::GameObject* AttackModel::createWound(const Vector3& pos) {
    for (const auto& h : listWounds) {
        qm::GameObject* w = h.get();
        if (w && !w->activeSelf()) {
            w->transform()->setPosition(pos);
            w->transform()->setLocalScale(Vector3(woundScale()));
            w->SetActive(true);
            return w;
        }
    }
    qm::GameObject* original = wound.get();
    if (!original) return nullptr;
    qm::GameObject* copy = qm::Instantiate(original, pos, original->transform()->rotation(),
                                           original->transform()->parent());
    if (!copy) return nullptr;
    copy->transform()->setLocalScale(Vector3(woundScale()));
    copy->SetActive(true);
    listWounds.emplace_back(copy);
    return copy;
}

// Share of the blast damage, falling in a straight line from the centre to the edge but not below
// minPercent. With radius 4, a monster at distance 1 takes 0.75, and one at 4 or beyond takes
// minPercent.
float AttackModel::getPercentDistance(const qm::GameObject* targetExp) const {
    if (!collider || !targetExp) {
        qm::Log::warning("getPercentDistance but (collider == null || targetExp == null)");
        return 0.5f;
    }
    const Vector3 centre = transform()->position();
    const Vector3 at = targetExp->transform()->position();
    // Height is left out, so only the distance along the ground counts.
    const float d = glm::length(Vector3(at.x - centre.x, 0, at.z - centre.z));
    // The sphere's radius is local, so the object's scale turns it into a world distance.
    const float r = collider->radius * transform()->localScale().x;
    if (r <= 0) return minPercent;
    return std::max((r - d) / r, minPercent);
}

// Clears the flight flags so that a reused object does not move before its next launch.
void AttackModel::stopAtkEffect() {
    startMovingSINGLE = false;
    isSetDirecttionLINE = false;
    isSetDeActiveLINE = false;
    gameObject()->SetActive(false);
}

// Waits, then ends the attack, unless setData cancels the wait by launching again.
qm::Routine AttackModel::IEstopAtkEffect(float sec) {
    co_await qm::seconds(sec);
    stopAtkEffect();
}

// Entry point for the animation clips; names not listed here are ignored.
void AttackModel::OnAnimationEvent(std::string_view eventName) {
    if (eventName == "attackONEPLACEtype") {
        attackONEPLACEtype();
    } else if (eventName == "triggerOn" || eventName == "triggerOff") {
        // A buff circle opens its trigger while its ring spreads.
        if (collider) collider->SetEnabled(eventName == "triggerOn");
    }
}
