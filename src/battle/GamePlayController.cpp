/*
 * Loads the battle's effect templates in Awake and then publishes the controller through a static
 * pointer, by which other code reaches it. The target marker and the range ring are single shared
 * objects: selecting something new moves and shows them again instead of making another. Marker
 * placement depends on the capsule height measured here, with one cell height as the floor and the
 * fallback. Replays pass through a play-time check that either shows a panel or loads the play
 * scene.
 */
#include "battle/GamePlayController.h"

#include "battle/GridController.h"
#include "core/GS.h"
#include "core/Names.h"
#include "map/Map.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "sound/SoundManager.h"

#include <algorithm>

using namespace qm;

// Resolving comes first, so load is called only for a path that exists; a missing one gives null,
// which callers must test before copying.
GamePlayController::TemplateRef GamePlayController::loadEffect(const std::string& path) {
    // Effects are dress: a battle without one still plays, so a missing one
    // is a warning, written once as the scene starts.
    if (!Resources::resolve(path)) {
        Log::warning("GamePlayController: effect template " + path + " not found; shown as nothing");
        return nullptr;
    }
    return Templates::load(path);
}

void GamePlayController::Awake() {
    monsterDeadEffect = loadEffect("Effects/world_effect/monster_dead");
    dieMushroom = loadEffect("Effects/world_effect/DieMushroom");
    MoveBuffedItem = loadEffect("Effects/world_effect/MoveBuffedItem");
    banSymbol = loadEffect("Effects/world_effect/block");
    // Unlike the other effects, the marker is copied right away, since one hidden instance is
    // reused for each target. It stays empty if the template or the copy is missing, and
    // setTargetLocationSymbol then does nothing.
    if (TemplateRef marker = loadEffect("Effects/world_effect/ui_icon_target")) {
        GameObject* copy = Instantiate(marker, Vector3(0, 0, 0), identityRotation());
        if (copy) {
            copy->transform()->SetParent(transform(), true);
            copy->SetActive(false);
        }
        locationTarget = copy;
    }
    upgradableHero = loadEffect("Effects/world_effect/upgradeHero");
    genMonster = loadEffect("Effects/world_effect/genmonster");
    upgradeHeroEffect = loadEffect("Effects/world_effect/levelup");
    lightStartPlaceMonster = loadEffect("Effects/world_effect/startGameLight");
    tableStartPlaceMonster = loadEffect("Effects/world_effect/startTable");
    buffHeroSoulaka = loadEffect("Effects/world_effect/buff_skill_suolaka");
    timoWound = loadEffect("Effects/effect_002/timo_wound");
    timoEffect_atk = loadEffect("Effects/effect_002/TimoEff_Atk");
    timoEffect_buff = loadEffect("Effects/effect_002/TimoEff_buff");
    timoEffect_poison = loadEffect("Effects/effect_002/TimoEff_poison");
    timoEffect_wind = loadEffect("Effects/effect_002/TimoEff_wind");
    timoEffect_shield = loadEffect("Effects/effect_002/TimoEff_shield");
    jinxBoomEffect = loadEffect("Effects/effect_004/jinx_skill_wound");
    slowDownIce = loadEffect("Effects/effect_002/nunu_buff_ice_half");
    slowDownIceFull = loadEffect("Effects/effect_002/nunu_buff_ice_full");
    slowDownToxic = loadEffect("Effects/effect_002/aixi_buff_slow");
    slowDownToxicFull = loadEffect("Effects/effect_002/aixi_buff_slow_full");
    burningEffect = loadEffect("Effects/effect_002/buff_burning");
    TimoEffect_shock = loadEffect("Effects/effect_002/TimoEff_shock");
    aixiAttackEffect = loadEffect("Effects/effect_001/aixi_attack_wound");
    jinxAttackEffect = loadEffect("Effects/effect_004/jinx_attack_wound");
    nunuAttackEffect = loadEffect("Effects/effect_001/nunu_attack_wound");
    healthBarObj = loadEffect("Health/HealthBar");
    // Both names share one template, so a missing health bar leaves both null.
    healthBar = healthBarObj;
    upManaItem = loadEffect("Effects/world_effect/UpManaItem");
    // Set last, so whoever finds the instance after this point also finds the templates already
    // loaded.
    instance = this;
}

void GamePlayController::OnDestroy() {
    // Clears the pointer only if it still names this controller; otherwise destroying an old one
    // after a new one has woken would unregister the new one.
    if (instance == this) instance = nullptr;
}

float GamePlayController::getHeightTopCollider(GameObject* obj) const {
    if (!obj) return Map::CELL_HEIGHT;
    GameObject* body = obj;
    // An enemy's capsule is looked for on its Dummy3D, searched among direct children only.
    // Without that child the enemy object itself is measured; other objects are always measured
    // directly.
    if (obj->CompareTag(tagName::enemy)) {
        GameObject* dummy = nullptr;
        for (Transform* child : obj->transform()->children())
            if (child->gameObject()->name == "Dummy3D") {
                dummy = child->gameObject();
                break;
            }
        if (dummy) body = dummy;
        else Log::info("setTargetLocationSymbol() for " + obj->name + " but Dummy3D not found");
    }
    auto* capsule = body->GetComponent<CapsuleCollider>();
    if (!capsule) {
        Log::info("setTargetLocationSymbol() for " + obj->name + " but CapsuleCollider not found");
        return Map::CELL_HEIGHT;
    }
    // Direction 1 is an upright capsule, reaching half its height above its centre; a lying one
    // reaches only its radius. With centre 1, height 2 and radius 0.5, the top is 2 upright and
    // 1.5 lying.
    const float top = capsule->direction == 1 ? capsule->center.y + capsule->height * 0.5f
                                              : capsule->center.y + capsule->radius;
    // The collider's sizes are local, so the body's world scale is applied: a top of 2 at scale
    // 1.5 gives 3. Small bodies are raised to one cell height.
    return std::max(Map::CELL_HEIGHT, top * body->transform()->lossyScale().y);
}

void GamePlayController::setTargetLocationSymbol(GameObject* target) {
    if (!target || !locationTarget) return;
    Transform* marker = locationTarget->transform();
    // Placed in world space before parenting, with a small gap above the capsule's top. The true
    // argument then keeps that world position while the marker follows the target.
    marker->setPosition(target->transform()->position() +
                        Vector3(0, getHeightTopCollider(target) + Map::CELL_HEIGHT_HALF * 0.75f, 0));
    marker->setRotation(identityRotation());
    marker->SetParent(target->transform(), true);
    locationTarget->SetActive(true);
}

void GamePlayController::setHeroSelectingSky(SphereCollider* sphere) {
    if (!sphere || !heroSelectingSky) return;
    Transform* ring = heroSelectingSky->transform();
    ring->setPosition(sphere->transform()->position());
    // The radius becomes the scale on all three axes, so a radius of 3 gives a scale of 3.
    const float r = sphere->radius;
    ring->setLocalScale(Vector3(r, r, r));
    heroSelectingSky->SetActive(true);
}

void GamePlayController::hideSelectedHeroUI() {
    // Panel and ring are checked separately, so a missing grid or panel does not keep the ring on
    // screen.
    if (GridController* grid = GridController::instance; grid && grid->upgradeHeroPanel)
        grid->upgradeHeroPanel->gameObject()->SetActive(false);
    if (heroSelectingSky) heroSelectingSky->SetActive(false);
}

void GamePlayController::CheckReloadScenePlay() {
    // With no limit set, or while play time still runs, the scene loads without looking at the
    // panels.
    if (!GS::isSetPlayTime || GS::isInPlayTime()) {
        SceneManager::LoadScene(sceneName::play);
        return;
    }
    // Reached only when a limit is set and play time is over: freeze time picks the end panel,
    // anything else the one for setting play time. Showing either returns without loading the
    // scene.
    GameObject* panel = GS::isInFreezeTime() ? EndPlaytimePlanel.get() : SetPlaytimePlanel.get();
    if (panel) {
        panel->SetActive(true);
        return;
    }
    // Nobody may be kept from playing by a panel this screen does not have.
    Log::info("GamePlayController: no play-time panel on this screen; the map loads again");
    SceneManager::LoadScene(sceneName::play);
}

void upgradePanel::press() {
    // The click sounds even when no controller is registered; only the hiding needs one.
    SoundManager::playButtonCommon();
    if (GamePlayController* play = GamePlayController::instance) play->hideSelectedHeroUI();
}
