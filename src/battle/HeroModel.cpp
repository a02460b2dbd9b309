/*
 * Runs one defender. Start reads its data row and builds its attack objects once; Update then
 * checks each frame whether a shot is due, and prepareAttack chooses attack or skill, finds
 * targets and hands over to actionAtkOrSkill, which aims a built object and activates it. Trigger
 * contacts keep the list of monsters that targeting reads. The attack objects live under a
 * separate holder that OnDestroy removes. Damage carries two buff factors, raised by the buff
 * methods and lowered again by timed routines.
 */
#include "battle/HeroModel.h"

#include "battle/GamePlayController.h"
#include "battle/GridController.h"
#include "battle/MonsterModel.h"
#include "core/GS.h"
#include "core/Names.h"
#include "data/HeroData.h"
#include "data/SkillData.h"
#include "map/Map.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "sound/SoundManager.h"

#include <algorithm>

using qm::Vector3;
using TypeAtk = AttackModel::TypeAtk;

namespace {

constexpr int kBlueBuffSkill = 82001;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Defenders a warden's circle never reaches: other wardens and the towers.
bool isUnbuffable(const std::string& defenderName) {
    return startsWith(defenderName, "4008") || startsWith(defenderName, "410");
}

// A null original gives null, so an attack without a wound effect can be copied by the same path.
qm::GameObject* copyUnder(qm::GameObject* original, qm::Transform* parent) {
    return original ? qm::Instantiate(original, parent) : nullptr;
}

} // namespace

// ---- set-up ----

qm::GameObject* HeroModel::ensureHolder() {
    if (!locationSkillAtk) {
        // Not a child of the defender, so the attacks do not turn with it.
        qm::GameObject* holder = qm::GameObject::Create(gameObject()->name + "_Atk");
        holder->transform()->setPosition(transform()->position());
        locationSkillAtk = holder;
    }
    return locationSkillAtk.get();
}

void HeroModel::Start() {
    std::string& objectName = gameObject()->name;
    // The name is the key to the data row, so a copy called "40011(Clone)" must become "40011"
    // before it is parsed. objectName is a reference, so this renames the object itself; 7 is the
    // length of "(Clone)".
    if (objectName.find("Clone") != std::string::npos) {
        const size_t at = objectName.find("(Clone)");
        if (at != std::string::npos) objectName.erase(at, 7);
    }
    heroData = HeroData::Instance().getHeroById(qm::parseInt32(objectName).value_or(0));
    if (!heroData) {
        qm::Log::error("HeroModel: no Hero row for " + objectName);
        // heroData stays null here, and Update and OnTriggerEnter each check for this state
        // themselves.
        SetEnabled(false);
        return;
    }
    id = heroData->id;

    qm::GameObject* holder = ensureHolder();
    // A buff can call ensureHolder before Start has cleaned the name, so a holder made that early
    // gets its final name here.
    if (holder->name != objectName + "_Atk") holder->name = objectName + "_Atk";
    const Vector3 pos = transform()->position();
    // Table ranges are divided by GS::numMap to get world units. Later distance checks repeat this
    // conversion and must stay in step with it.
    const float range = static_cast<float>(heroData->atkRange) / GS::numMap;

    // Each attack is built once here and fired again and again by activating it.
    auto build = [&](int skillId, bool isSkill, const Skill*& row, qm::Handle<qm::GameObject>& effect,
                     qm::Handle<AttackModel>& model, qm::Handle<qm::GameObject>& woundOut) {
        // If the row or the effect cannot be had, build returns early and leaves the handles
        // empty. prepareAttack and actionAtkOrSkill test for that before firing.
        row = SkillData::Instance().getSkillById(skillId);
        if (!row) {
            qm::Log::error("HeroModel: no Skill row " + std::to_string(skillId) + " for " + objectName);
            return;
        }
        qm::GameObject* e = qm::Instantiate("Effects/" + row->resouce1 + "/" + row->action,
                                            pos + Vector3(0, 20, 0), transform()->rotation(), holder->transform());
        if (!e) return;
        // The object stays off until actionAtkOrSkill has aimed it. checkActionOK takes an active
        // one for a shot still out, so leaving it on would hold back the first attack.
        e->SetActive(false);
        e->transform()->setLocalScale(Vector3(1));
        effect = e;
        qm::GameObject* w = nullptr;
        if (!row->actionHit.empty()) {
            w = qm::Instantiate("Effects/" + row->resouce2 + "/" + row->actionHit, pos + Vector3(0, 20, 0),
                                qm::identityRotation(), holder->transform());
            if (w) w->SetActive(false);
        }
        woundOut = w;
        AttackModel* m = e->GetComponent<AttackModel>();
        if (!m) {
            qm::Log::warning("HeroModel: " + row->resouce1 + "/" + row->action + " has no AttackModel");
            // A template without the component still gets one, so the effect can be aimed and
            // fired like the others.
            m = e->AddComponent<AttackModel>();
        }
        model = m;
        m->setDataStart(getTypeAtkModel(isSkill), heroData->level, range, w, row);
    };
    build(heroData->normalAtk, false, atkData, atkEffect, atkAtkModel, woundAtkEffect);
    // Towers and rows with skill 0 keep an empty skillEffect, which prepareAttack turns into a
    // normal attack.
    if (heroData->resource != "hero_tower" && heroData->skill != 0)
        build(heroData->skill, true, skillData, skillEffect, skillAtkModel, woundSkillEffect);

    qm::SphereCollider* sphere = GetOrAddComponent<qm::SphereCollider>();
    // This trigger sphere feeds OnTriggerEnter and OnTriggerExit, and so decides which monsters
    // are on the target list.
    sphere->radius = range;
    sphere->isTrigger = true;

    GamePlayController* fx = GamePlayController::instance;
    if (heroData->resource != "hero_tower" && fx && fx->upgradableHero) {
        qm::GameObject* symbol =
            qm::Instantiate(fx->upgradableHero, pos + Map::VEC_CellH, qm::identityRotation(), holder->transform());
        if (symbol) symbol->SetActive(false);
        upgradableSymbol = symbol;
    }

    if (qm::Transform* model = transform()->Find("Dummy3D")) anim = model->gameObject()->GetComponent<qm::Animator>();
    // A new defender may shoot after half an interval, not a whole one.
    lastAttack = qm::Time::time() - 0.5f * heroData->atkSpeed;
    // No target is known yet, so passing true turns the defender towards the camera.
    lookAtTarget(true);
}

// Chooses the attack type from the row's resource name. A name not listed, hero_tower among them,
// gets BulSi_1 for both attack and skill. Start and the methods that make extra shots all ask
// here, so a copy gets the same type as the object it was made from.
AttackModel::TypeAtk HeroModel::getTypeAtkModel(bool isSkill) const {
    const std::string& r = heroData ? heroData->resource : std::string();
    if (r == "hero_aixi") return isSkill ? TypeAtk::BulLINE_3 : TypeAtk::BulSi_1;
    if (r == "hero_anni") return isSkill ? TypeAtk::FIRE_9 : TypeAtk::BulSi_1;
    if (r == "hero_gailun") return isSkill ? TypeAtk::ONEPLACE_4 : TypeAtk::ROUND_5;
    if (r == "hero_jinx") return isSkill ? TypeAtk::EXPLORE_7 : TypeAtk::BulSi_1;
    if (r == "hero_lakes") return isSkill ? TypeAtk::SPLASH_2 : TypeAtk::EXPLORE_7;
    if (r == "hero_luckylady") return isSkill ? TypeAtk::Bul5LINEs_6 : TypeAtk::BulSi_1;
    if (r == "hero_nunu") return isSkill ? TypeAtk::ROUND_5 : TypeAtk::BulSi_1;
    if (r == "hero_suolaka") return isSkill ? TypeAtk::BUFFHERO_8 : TypeAtk::ONEPLACE_4;
    return TypeAtk::BulSi_1;
}

// ---- every frame ----

void HeroModel::Update() {
    if (!heroData) return;
    // While the dragon's fire burns, DragonAttack does the turning and also decides when the fire
    // ends.
    if (isRotatingFire) DragonAttack();
    else lookAtTarget(false);
    isActionOK = checkActionOK();
    if (isActionOK) prepareAttack();
    updateUpgradableSymbol();
}

bool HeroModel::checkActionOK() {
    // atkSpeed is the interval in seconds, not a rate: with 1.5 and a last attack at 10 s, the
    // next one is due just after 11.5 s. No shot starts while the fire is turning.
    bool ok = qm::Time::time() - lastAttack > heroData->atkSpeed && !isRotatingFire;
    if (!ok) {
        delayWarned_ = false;
        return false;
    }
    // A shot still out holds the next one back, so shots never overlap.
    const char* busy = nullptr;
    if (atkEffect && atkEffect->activeSelf()) busy = "atkEffect";
    else if (skillEffect && skillEffect->activeSelf()) busy = "";
    else if (attackModel2 && attackModel2->gameObject()->activeSelf()) busy = "attackModel2";
    else if (attackModel3 && attackModel3->gameObject()->activeSelf()) busy = "attackModel3";
    if (!busy) {
        delayWarned_ = false;
        return true;
    }
    // delayWarned_ limits the message to one per wait; without it a long shot would log on each
    // frame. Both branches that end the wait clear it.
    if (*busy && !delayWarned_) {
        qm::Log::warning("Time comes but " + gameObject()->name + " has " + busy +
                         ".activeSelf = true => delay attack");
        delayWarned_ = true;
    }
    return false;
}

void HeroModel::prepareAttack() {
    GridController* gc = GridController::instance;
    if (gc && gc->isFinishedGame) return;
    const std::string& r = heroData->resource;

    // In the general case the draw runs from 0.01 to 1, so a skillper of 0 never picks the skill,
    // 1 picks it on each draw, and 0.25 picks it for a draw of 0.2 but not 0.3. The draw comes
    // before the search for a target, so a ready defender with nobody in range still uses up
    // numbers; moving it would change the later draws of the battle.
    bool isSkill = false;
    bool skipSearch = false;
    if (r == "hero_tower") {
        isSkill = false;
    } else if (r == "hero_suolaka") {
        // This skill goes to other defenders, so it depends on having one to reach and on the last
        // use having run out, not on chance. It needs no monster, hence the skipped search.
        if (getCountSuolakaTargetHero() >= 1 && !isUsingSuolakaSkill) {
            isSkill = true;
            skipSearch = true;
        }
    } else {
        // The skill chance changes the battle, so it draws from the battle's generator.
        isSkill = GridController::rng().Range(0.01f, 1.0f) <= heroData->skillper;
    }
    // A chosen skill with no built effect falls back to the normal attack, which needs a target,
    // so the search is switched on again.
    if (isSkill && !skillEffect) {
        isSkill = false;
        skipSearch = false;
    }

    if (!skipSearch) {
        const bool hasFocus = gc && gc->atkTarget;
        // Leaving here does not touch lastAttack, so the defender stays ready and tries again on
        // the next frame.
        if (listMonsterInRange.empty() && !hasFocus) return;
        // This call must come before laterTarget, because it sets isAttackingRequestTarget, which
        // laterTarget uses to choose its index.
        target = getFirstEnemyTarget();
        if (!target) return;
        if (r == "hero_aixi" || r == "hero_luckylady" || r == "hero_nunu") {
            // Level 1 aims at one monster, level 2 at up to two and level 3 at up to three. Below
            // those levels the extra targets are set to null, so createAixiNunuPlusAtk makes no
            // shot for them.
            target2 = heroData->level >= 2 ? laterTarget(2) : nullptr;
            target3 = heroData->level == 3 ? laterTarget(3) : nullptr;
        }
        // Update turned the defender before this target was chosen, so it turns again before the
        // shot leaves.
        lookAtTarget(false);
    }

    if (isSkill) {
        // These four fields belong together: the firing methods read the object, its model, its
        // wound and its row as one set. Changing one without the others would mix attack and
        // skill.
        action = skillEffect;
        actionModel = skillAtkModel;
        effectHit = woundSkillEffect;
        actionData = skillData;
        playAnim("skill");
    } else {
        action = atkEffect;
        actionModel = atkAtkModel;
        effectHit = woundAtkEffect;
        actionData = atkData;
        playAnim("attack");
    }
    actionAtkOrSkill(isSkill);
}

// ---- targets ----

MonsterModel* HeroModel::getFirstEnemyTarget() {
    GridController* gc = GridController::instance;
    if (gc && gc->atkTarget) {
        // The battle's requested target is tried first and may be 2.9 units beyond the normal
        // range: with a range of 30 it is accepted up to 32.9. It does not have to be in
        // listMonsterInRange.
        const float reach = static_cast<float>(heroData->atkRange) / GS::numMap + 2.9f;
        qm::GameObject* focus = gc->atkTarget.get();
        if (glm::distance(focus->transform()->position(), transform()->position()) <= reach) {
            if (MonsterModel* m = focus->GetComponent<MonsterModel>()) {
                isAttackingRequestTarget = true;
                return m;
            }
        }
    }
    while (!listMonsterInRange.empty() && !listMonsterInRange.front()) listMonsterInRange.erase(listMonsterInRange.begin());
    // Monsters are appended as they enter, so the front is the earliest arrival still listed.
    // Empty handles at the front were dropped just above; those further back stay until they are
    // reached.
    isAttackingRequestTarget = false;
    return listMonsterInRange.empty() ? nullptr : listMonsterInRange.front().get();
}

MonsterModel* HeroModel::laterTarget(int number) {
    // Normally the first target took index 0, so number 2 reads index 1 and number 3 reads index
    // 2. With a requested target the front of the list was not used, and they read 0 and 1.
    const int index = isAttackingRequestTarget ? number - 2 : number - 1;
    if (index < 0 || index >= static_cast<int>(listMonsterInRange.size())) return nullptr;
    MonsterModel* m = listMonsterInRange[static_cast<size_t>(index)].get();
    if (!m) {
        // An entry whose monster is gone is removed, and this extra shot is left out for now
        // instead of trying the next entry.
        listMonsterInRange.erase(listMonsterInRange.begin() + index);
        return nullptr;
    }
    return m;
}

int HeroModel::getCountSuolakaTargetHero() {
    // Going from back to front, an erase does not shift the entries still to be checked. The test
    // before the decrement also ends the loop at 0 without the unsigned index wrapping into the
    // body.
    for (size_t i = targetDefenders.size(); i-- > 0;)
        if (!targetDefenders[i]) targetDefenders.erase(targetDefenders.begin() + static_cast<std::ptrdiff_t>(i));
    return static_cast<int>(targetDefenders.size());
}

void HeroModel::lookAtTarget(bool isStart) {
    // With no target after the start, posLookat keeps its old value, so the defender goes on
    // facing the last point it looked at.
    if (target) {
        posLookat = target->transform()->position();
    } else if (isStart) {
        if (qm::Camera* cam = qm::Camera::main()) posLookat = cam->transform()->position();
        else return;
    }
    qm::Transform* t = transform();
    const Vector3 here = t->position();
    // Taking the defender's own height leaves a level direction, so it turns without tilting up or
    // down.
    posLookat.y = here.y;
    // A point at the defender's own position gives no direction to look in, so the rotation is
    // left alone.
    if (glm::distance(posLookat, here) > 1e-4f) t->LookAt(posLookat, qm::axis::up);
}

// ---- firing ----

Vector3 HeroModel::shotOrigin() const {
    Vector3 p = transform()->position() + Map::VEC_CellH_HALF;
    if (heroData && heroData->resource == "hero_tower") p += Map::VEC_CellH;
    return p;
}

void HeroModel::actionAtkOrSkill(bool isSkillSelected) {
    // Leaving here fires nothing and keeps lastAttack as it was.
    if (!action || !actionModel || !actionData) return;
    action->transform()->setPosition(shotOrigin());
    // The two buff factors multiply each other: damagePer 1.5, atkPower 100 and factors 1.2 and
    // 1.5 give 270.
    damageatk = actionData->damagePer * static_cast<float>(heroData->atkPower) * buffFromSoulakaDam * buffFromTimoDam;
    qm::GameObject* tgt = target ? target->gameObject() : nullptr;
    AttackModel* m = actionModel.get();
    const std::string& r = heroData->resource;

    if (r == "hero_aixi") {
        m->setData(damageatk, tgt);
        if (!isSkillSelected) createAixiNunuPlusAtk();
        SoundManager::play(isSkillSelected ? "p_aixi_bullet_skill" : "p_aixi_bullet_attack");
    } else if (r == "hero_anni") {
        if (isSkillSelected) {
            createAnniSkillFireDragon();
            SoundManager::play("p_anni_bullet_skill");
        } else {
            m->setData(damageatk, tgt);
            SoundManager::play("p_anni_bullet_attack");
        }
    } else if (r == "hero_gailun") {
        if (isSkillSelected) {
            m->setData(damageatk, tgt);
            SoundManager::play("p_gailun_skill_wound");
        } else {
            m->setData(damageatk, nullptr);
            SoundManager::play("p_gailun_attack");
        }
    } else if (r == "hero_jinx") {
        if (isSkillSelected) {
            m->setData(damageatk, tgt);
            SoundManager::play("p_jinx_skill");
        } else {
            SoundManager::play("p_jinx_attack");
            m->setData(damageatk, tgt);
            // The start point is saved now because action can have moved by the time the delayed
            // shots leave. Target, damage and row are passed along too, so a later attack that
            // changes the fields does not change these two shots.
            const Vector3 at = action->transform()->position();
            StartCoroutine(createJinxPlusAtk(0.15f, 2, at, target, damageatk, actionData));
            StartCoroutine(createJinxPlusAtk(0.3f, 3, at, target, damageatk, actionData));
        }
    } else if (r == "hero_lakes") {
        m->setData(damageatk, tgt);
        SoundManager::play(isSkillSelected ? "p_lakes_skill" : "p_lakes_bullet_attack");
    } else if (r == "hero_luckylady") {
        if (isSkillSelected) {
            createLuckyLadySkill();
            SoundManager::play("p_luckylady_bullet_skill");
        } else {
            m->setData(damageatk, tgt);
            createAixiNunuPlusAtk();
            SoundManager::play("p_luckylady_bullet_attack");
        }
    } else if (r == "hero_nunu") {
        m->setData(damageatk, tgt);
        if (!isSkillSelected) createAixiNunuPlusAtk();
        SoundManager::play(isSkillSelected ? "p_nunu_bullet_skill" : "p_nunu_bullet_attack");
    } else if (r == "hero_suolaka") {
        if (isSkillSelected) {
            m->setData(damageatk, nullptr);
            // Blocks the next skill until IEsuolakaCoolDown clears the flag after buffTime
            // seconds. Normal attacks go on meanwhile.
            isUsingSuolakaSkill = true;
            StartCoroutine(IEsuolakaCoolDown(actionData->buffTime));
            SoundManager::play("p_suolaka_skill");
        } else {
            m->setData(damageatk, tgt);
            SoundManager::play("p_suolaka_bullet_attack");
        }
    } else {
        m->setData(damageatk, tgt);
        SoundManager::play("p_tower_01_bullet_attack");
    }
    // Activation comes last, when position, damage and target are set. Done earlier, the object
    // could start with the values of the shot before.
    action->SetActive(true);
    // The interval counts from the moment of firing. For the dragon's fire, endFireDragon sets it
    // again at the end.
    lastAttack = qm::Time::time();
}

// Copies a built attack, and its wound if there is one, so that a further shot can be out at the
// same time. The copy is set up with the current actionData and returned inactive. The callers
// keep it in a slot and use it again; null means no extra shot.
AttackModel* HeroModel::makeExtraAttack(qm::GameObject* source, qm::GameObject* sourceWound, TypeAtk typeAtk) {
    if (!source || !locationSkillAtk) return nullptr;
    qm::GameObject* copy = copyUnder(source, locationSkillAtk->transform());
    if (!copy) return nullptr;
    // The source can itself be flying when it is copied, as with the delayed jinx shots, so the
    // copy is switched off before it is set up.
    copy->SetActive(false);
    qm::GameObject* woundCopy = nullptr;
    if (sourceWound) {
        woundCopy = copyUnder(sourceWound, sourceWound->transform()->parent());
        if (woundCopy) woundCopy->SetActive(false);
    }
    AttackModel* m = copy->GetComponent<AttackModel>();
    if (!m) return nullptr;
    m->setDataStart(typeAtk, heroData->level, static_cast<float>(heroData->atkRange) / GS::numMap, woundCopy,
                    actionData);
    return m;
}

void HeroModel::createAixiNunuPlusAtk() {
    const TypeAtk normal = getTypeAtkModel(false);
    auto fireAt = [&](const qm::Handle<MonsterModel>& extra, qm::Handle<AttackModel>& slot) {
        // No second or third target means no extra shot, even if its slot was filled by an earlier
        // attack.
        if (!extra) return;
        // Made at the first extra shot and kept. checkActionOK waits until attackModel2 and
        // attackModel3 are inactive, so using them again does not pull back a shot in flight.
        if (!slot) slot = makeExtraAttack(action.get(), effectHit.get(), normal);
        if (!slot) return;
        slot->transform()->setPosition(transform()->position() + Map::VEC_CellH_HALF);
        slot->setData(damageatk, extra->gameObject());
        slot->gameObject()->SetActive(true);
    };
    fireAt(target2, attackModel2);
    fireAt(target3, attackModel3);
}

// The arguments are taken by value because the routine outlives the call that starts it; a
// reference to a local of the caller would dangle after the wait.
qm::Routine HeroModel::createJinxPlusAtk(float delay, int bullet, Vector3 remembered, qm::Handle<MonsterModel> tgt,
                                         float dmg, const Skill* row) {
    co_await qm::seconds(delay);
    if (!tgt) co_return;  // the stone is not thrown at a soldier already gone
    // Shots 2 and 3 leave from opposite sides of the remembered point, each shifted by a fifth of
    // CELL_HEIGHT_HALF. The side is taken from the defender's heading after the delay.
    const Vector3 offset = transform()->right() * (Map::CELL_HEIGHT_HALF * 0.2f);
    qm::Handle<AttackModel>& slot = bullet == 2 ? jinxAttkModel2 : jinxAttkModel3;
    if (!slot) {
        // makeExtraAttack reads actionData, which may point to the skill's row by now. The row of
        // this attack is put in for the call and the field is restored after it.
        const Skill* saved = actionData;
        actionData = row;
        slot = makeExtraAttack(atkEffect.get(), woundAtkEffect.get(), getTypeAtkModel(false));
        actionData = saved;
    }
    if (!slot) co_return;
    slot->transform()->setPosition(bullet == 2 ? remembered + offset : remembered - offset);
    slot->setData(dmg, tgt->gameObject());
    slot->gameObject()->SetActive(true);
}

void HeroModel::createLuckyLadySkill() {
    if (!target || !action || !actionModel) return;
    const Vector3 lift(0, Map::CELL_HEIGHT_HALF, 0);
    const Vector3 heroPoint = transform()->position() + lift;
    const Vector3 targetPoint = target->transform()->position() + lift;
    Vector3 toTarget = targetPoint - heroPoint;
    // A target on the defender's own spot gives a zero vector, which cannot be normalized, so the
    // heading is used instead.
    const Vector3 dir = glm::length(toTarget) > 1e-5f ? glm::normalize(toTarget) : transform()->forward();

    qm::GameObject* hit = effectHit.get();
    // The wound object doubles as the aim point: it is placed 10 units along the line of fire and
    // handed to the middle bolt as its target.
    if (hit) hit->transform()->setPosition(heroPoint + dir * 10.0f);
    action->transform()->setPosition(heroPoint);
    actionModel->setData(damageatk, hit);

    // Levels 1, 2 and 3 give 2, 4 and 6 side bolts, so 3, 5 or 7 with the middle one. Levels
    // outside that range are clamped to it.
    const int sideBolts = 2 * std::clamp(heroData->level, 1, 3);
    const TypeAtk skillType = getTypeAtkModel(true);
    const float range = static_cast<float>(heroData->atkRange) / GS::numMap;
    for (int i = 1; i <= sideBolts; ++i) {
        const size_t slot = static_cast<size_t>(i - 1);
        // The side bolts of the fan are made once and fired again by later fans.
        if (fanBullets.size() <= slot) fanBullets.resize(slot + 1);
        if (fanWounds.size() <= slot) fanWounds.resize(slot + 1);
        if (!fanBullets[slot]) {
            qm::GameObject* woundCopy = hit ? copyUnder(hit, hit->transform()->parent()) : nullptr;
            if (woundCopy) woundCopy->SetActive(false);
            qm::GameObject* bolt = copyUnder(action.get(), action->transform()->parent());
            // On this failure, or on a missing AttackModel below, the slot stays empty, the fan
            // lacks this bolt and the next fan tries to make it again.
            if (!bolt) continue;
            bolt->SetActive(false);
            AttackModel* m = bolt->GetComponent<AttackModel>();
            if (!m) continue;
            m->setDataStart(skillType, heroData->level, range, woundCopy, actionData);
            fanBullets[slot] = m;
            fanWounds[slot] = woundCopy;
        }
        AttackModel* m = fanBullets[slot].get();
        qm::GameObject* mark = fanWounds[slot].get();
        const float sign = (i % 2 == 1) ? 1.0f : -1.0f;
        // The bolts go out in pairs, one to each side: i = 1 and 2 turn by +18 and -18 degrees, 3
        // and 4 by +36 and -36, 5 and 6 by +54 and -54.
        const qm::Quaternion turn = qm::angleAxis(sign * static_cast<float>((i + 1) / 2) * 18.0f, qm::axis::up);
        if (mark) {
            // Each mark lies as far from the defender as the target does, turned by the bolt's
            // angle, and serves that bolt as its target.
            mark->transform()->setPosition(heroPoint + turn * toTarget);
            mark->SetActive(false);
        }
        m->transform()->setPosition(heroPoint + turn * (action->transform()->position() - heroPoint));
        m->setData(damageatk, mark);
        // The middle bolt is not activated here; actionAtkOrSkill does that after this method
        // returns.
        m->gameObject()->SetActive(true);
    }
}

void HeroModel::createAnniSkillFireDragon() {
    timeStartFire = qm::Time::time();
    // The fire gets the defender itself as its object, while targetFollowing remembers the monster
    // it was lit for. Setting isRotatingFire then makes Update call DragonAttack and holds back
    // other shots.
    actionModel->setData(damageatk, gameObject());
    targetFollowing = target;
    isRotatingFire = true;
}

void HeroModel::DragonAttack() {
    const float d = GS::getTimeDragonSpitFire(heroData->level);
    const float elapsed = qm::Time::time() - timeStartFire;
    if (elapsed > d) {
        endFireDragon();
        return;
    }
    MonsterModel* followed = targetFollowing.get();
    // Being alive is not enough: a followed monster that has walked out of the list counts as
    // lost.
    const bool stillInRange =
        followed && std::any_of(listMonsterInRange.begin(), listMonsterInRange.end(),
                                [followed](const qm::Handle<MonsterModel>& h) { return h.get() == followed; });
    // A lost monster ends the fire early once three quarters of its time have passed. With d = 4,
    // one lost at 1 s leaves the fire burning in its last direction until just after 3 s, while
    // one lost at 3.5 s ends it at once.
    if (stillInRange) lookAtTarget(false);
    else if (elapsed > 0.75f * d) endFireDragon();
}

void HeroModel::endFireDragon() {
    // The wait for the next attack starts when the fire ends, not when it was lit.
    lastAttack = qm::Time::time();
    targetFollowing.reset();
    isRotatingFire = false;
    // Only the heading stays; any tilt from following the target goes.
    transform()->setRotation(qm::angleAxis(transform()->eulerAngles().y, qm::axis::up));
    if (skillEffect) skillEffect->SetActive(false);
    playAnim("idle");
}

qm::Routine HeroModel::IEsuolakaCoolDown(float sec) {
    co_await qm::seconds(sec);
    isUsingSuolakaSkill = false;
}

// ---- the upgrade marker ----

void HeroModel::updateUpgradableSymbol() {
    if (!upgradableSymbol || heroData->resource == "hero_tower") return;
    bool show = false;
    // Only levels 1 and 2 can show the marker, and the next level is looked up as id + 1. The
    // marker therefore relies on the levels of a defender having consecutive ids.
    if (heroData->level == 1 || heroData->level == 2) {
        GridController* gc = GridController::instance;
        show = gc && gc->CheckAvaibleBuildHero(id + 1);
    }
    // This runs each frame, so SetActive is called only when the state changes.
    if (upgradableSymbol->activeSelf() != show) upgradableSymbol->SetActive(show);
}

// ---- contacts ----

void HeroModel::OnTriggerEnter(qm::Collider* other) {
    if (!enabled() || !other) return;
    if (other->CompareTag(tagName::enemy)) {
        // The collider sits on the child named Dummy3D and the MonsterModel on its parent, so the
        // contact has to be traced one step up.
        qm::GameObject* parent = other->gameObject()->parentObject();
        if (other->gameObject()->name == "Dummy3D" && parent) {
            // Adding at the end keeps the order of arrival, which getFirstEnemyTarget relies on.
            if (MonsterModel* m = parent->GetComponent<MonsterModel>()) listMonsterInRange.emplace_back(m);
        } else {
            qm::Log::error("other.tag == enemy || but other.gameObject.name != Dummy3D or parent is null: " +
                           other->gameObject()->name);
        }
    }
    if (heroData && heroData->resource == "hero_suolaka") checkTargetHeroSuolaka(other);
}

void HeroModel::checkTargetHeroSuolaka(qm::Collider* other) {
    if (!other->CompareTag(tagName::hero)) return;
    qm::GameObject* parent = other->gameObject()->parentObject();
    if (other->gameObject()->name != "Dummy3D" || !parent) {
        qm::Log::error("other.tag == hero || but other.gameObject.name != Dummy3D or parent is null: " +
                       other->gameObject()->name);
        return;
    }
    // Filtered here, these defenders never count as a reason to use the skill.
    if (isUnbuffable(parent->name)) return;
    const float range = static_cast<float>(heroData->atkRange) / GS::numMap;
    // Touching colliders are not enough: the other defender's own position must be within range.
    // OnTriggerExit handles enemies only, so an entry leaves this list when its object is gone and
    // getCountSuolakaTargetHero clears it out.
    if (glm::distance(parent->transform()->position(), transform()->position()) <= range)
        targetDefenders.emplace_back(parent);
}

void HeroModel::OnTriggerExit(qm::Collider* other) {
    if (!other || !other->CompareTag(tagName::enemy) || other->gameObject()->name != "Dummy3D") return;
    qm::GameObject* parent = other->gameObject()->parentObject();
    if (!parent) return;
    MonsterModel* m = parent->GetComponent<MonsterModel>();
    if (!m) return;
    auto it = std::find_if(listMonsterInRange.begin(), listMonsterInRange.end(),
                           [m](const qm::Handle<MonsterModel>& h) { return h.get() == m; });
    if (it != listMonsterInRange.end()) listMonsterInRange.erase(it);
    // Without a target, lookAtTarget keeps the last heading until prepareAttack finds the next
    // monster.
    if (target.get() == m) target.reset();
}

// ---- buffs ----

void HeroModel::buffHeroFromSoulaka(float dam, float sec) {
    // Buffs from this source add up instead of multiplying: from a factor of 1, two of 0.2 give
    // 1.4.
    buffFromSoulakaDam += dam;
    int index = -1;
    // A visual that an ended buff switched off is used again, so the list grows only when more
    // buffs overlap than before.
    for (size_t i = 0; i < buffHeroEffectList.size(); ++i)
        if (buffHeroEffectList[i] && !buffHeroEffectList[i]->activeSelf()) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        GamePlayController* fx = GamePlayController::instance;
        qm::GameObject* visual = nullptr;
        if (fx && fx->buffHeroSoulaka)
            visual = qm::Instantiate(fx->buffHeroSoulaka, transform()->position(), qm::identityRotation(),
                                     ensureHolder()->transform());
        // A missing visual still takes a slot, so the buff still ends on time.
        if (!visual) visual = qm::GameObject::Create("buff_skill_suolaka", ensureHolder()->transform());
        buffHeroEffectList.emplace_back(visual);
        index = static_cast<int>(buffHeroEffectList.size()) - 1;
    }
    qm::GameObject* visual = buffHeroEffectList[static_cast<size_t>(index)].get();
    static constexpr float kScales[3] = {1.0f, 0.9f, 1.1f};
    // Overlapping visuals get different sizes: slots 0, 1 and 2 use 1.0, 0.9 and 1.1, and slot 3
    // starts again at 1.0.
    visual->transform()->setLocalScale(Vector3(kScales[index % 3]));
    visual->SetActive(true);
    // The routine gets the slot and the amount of this one buff, so overlapping buffs each end by
    // themselves. The code here never removes a slot, which keeps the index good during the wait.
    StartCoroutine(offBuffHeroFromSoulaka(index, dam, sec));
}

qm::Routine HeroModel::offBuffHeroFromSoulaka(int index, float dam, float sec) {
    co_await qm::seconds(sec);
    // Takes back this buff's share, 1.4 - 0.2 = 1.2 for example. The floor of 1 keeps an ending
    // buff from pushing damage below its unbuffed value.
    buffFromSoulakaDam = std::max(buffFromSoulakaDam - dam, 1.0f);
    if (index < 0 || index >= static_cast<int>(buffHeroEffectList.size())) {
        qm::Log::warning("offBuffHeroFromSoulaka() id=" + std::to_string(index) + "but buffHeroEffectList has " +
                         std::to_string(buffHeroEffectList.size()));
        co_return;
    }
    if (qm::GameObject* visual = buffHeroEffectList[static_cast<size_t>(index)].get()) visual->SetActive(false);
}

void HeroModel::timoSkill(int IDtimoSkill, float buffTimo, int timeTimo) {
    if (IDtimoSkill != kBlueBuffSkill) return;
    // Each buff takes the next number, which lets its routine tell later whether a newer one has
    // started.
    numberBlue += 1;
    buffFromTimoDam += buffTimo;
    if (!skillBlue) {
        GamePlayController* fx = GamePlayController::instance;
        if (fx && fx->timoEffect_buff)
            skillBlue = qm::Instantiate(fx->timoEffect_buff, transform()->position(), qm::identityRotation(),
                                        ensureHolder()->transform());
    }
    if (skillBlue) {
        // The visual grows with the total: a factor of 1.5 gives size 1.0, 1.8 gives 1.1 and 2.3
        // gives 1.2. The size is set when a buff starts, not when one ends.
        const float scale = buffFromTimoDam <= 1.5f ? 1.0f : (buffFromTimoDam <= 2.0f ? 1.1f : 1.2f);
        skillBlue->transform()->setLocalScale(Vector3(scale));
        skillBlue->SetActive(true);
    }
    StartCoroutine(IEoffBlueTimo(numberBlue, buffTimo, timeTimo));
}

qm::Routine HeroModel::IEoffBlueTimo(int numberAtStart, float buffTimo, int timeTimo) {
    co_await qm::seconds(timeTimo);
    // Only the newest buff's routine switches the visual off. With buffs of 10 s started at 0 s
    // and 5 s, the first routine takes off its share at 10 s, and the second finds its own number
    // at 15 s and resets everything.
    if (numberBlue == numberAtStart) turnOffBlueTimo();
    else buffFromTimoDam = std::max(buffFromTimoDam - buffTimo, 1.0f);
}

void HeroModel::turnOffBlueTimo() {
    if (skillBlue) skillBlue->SetActive(false);
    // Sets the factor to exactly 1, so no rounding remainder from earlier additions and
    // subtractions is carried on.
    buffFromTimoDam = 1;
}

// ---- the rest ----

void HeroModel::stopAttack() {
    if (atkEffect) atkEffect->SetActive(false);
    playAnim("idle");
}

qm::Routine HeroModel::playIdle(float t) {
    co_await qm::seconds(t);
    playAnim("idle");
}

void HeroModel::playAnim(const char* state) {
    // The animator is looked up on the Dummy3D child in Start and may be missing; the defender
    // then fights without animation.
    if (anim) anim->Play(state);
}

// The holder is not a child of the defender, so it would stay in the scene with its attacks and
// visuals if it were not destroyed here.
void HeroModel::OnDestroy() {
    // Everything this defender fired or showed goes with it.
    if (locationSkillAtk) qm::Destroy(locationSkillAtk.get());
}
