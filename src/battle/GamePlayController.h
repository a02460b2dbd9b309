#pragma once
// The battle's registry of effect templates, loaded once when the play scene
// starts, with a few small services about heights and markers: the focus
// marker over the marked target, the range ring of the selected defender,
// and the play-time check before a replay or the next map.
//
// A template that is missing is logged once when the scene starts and stays
// none; every user checks before copying it.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Template.h"

#include <array>
#include <memory>
#include <string>

namespace qm {
class SphereCollider;
}

class GamePlayController : public qm::Component {
public:
    static inline GamePlayController* instance = nullptr;

    using TemplateRef = std::shared_ptr<const qm::Template>;

    TemplateRef monsterDeadEffect;      // Effects/world_effect/monster_dead
    TemplateRef dieMushroom;            // Effects/world_effect/DieMushroom, a floating "+N"
    TemplateRef MoveBuffedItem;         // Effects/world_effect/MoveBuffedItem
    TemplateRef banSymbol;              // Effects/world_effect/block
    qm::Handle<qm::GameObject> locationTarget;  // copy of Effects/world_effect/ui_icon_target, hidden
    TemplateRef upgradableHero;         // Effects/world_effect/upgradeHero
    TemplateRef genMonster;             // Effects/world_effect/genmonster
    TemplateRef upgradeHeroEffect;      // Effects/world_effect/levelup
    TemplateRef lightStartPlaceMonster; // Effects/world_effect/startGameLight
    TemplateRef tableStartPlaceMonster; // Effects/world_effect/startTable
    // Pictures of the five Mother Tree skills, 81001 to 85001.
    std::array<std::string, 5> iconSkillTimo{"TeemoSkill/skill_lightning", "TeemoSkill/skill_bluebuff",
                                             "TeemoSkill/skill_poison", "TeemoSkill/skill_storm",
                                             "TeemoSkill/skill_shield"};
    // The Mother Tree's lives counter (an HPTimo), wired in the scene.
    qm::Handle<qm::GameObject> TimoHP;
    TemplateRef buffHeroSoulaka;        // Effects/world_effect/buff_skill_suolaka
    TemplateRef timoWound;              // Effects/effect_002/timo_wound
    TemplateRef timoEffect_atk;         // Effects/effect_002/TimoEff_Atk
    TemplateRef timoEffect_buff;        // Effects/effect_002/TimoEff_buff
    TemplateRef timoEffect_poison;      // Effects/effect_002/TimoEff_poison
    TemplateRef timoEffect_wind;        // Effects/effect_002/TimoEff_wind
    TemplateRef timoEffect_shield;      // Effects/effect_002/TimoEff_shield
    TemplateRef jinxBoomEffect;         // Effects/effect_004/jinx_skill_wound
    TemplateRef slowDownIce;            // Effects/effect_002/nunu_buff_ice_half
    TemplateRef slowDownIceFull;        // Effects/effect_002/nunu_buff_ice_full
    TemplateRef slowDownToxic;          // Effects/effect_002/aixi_buff_slow
    TemplateRef slowDownToxicFull;      // Effects/effect_002/aixi_buff_slow_full
    TemplateRef burningEffect;          // Effects/effect_002/buff_burning
    TemplateRef TimoEffect_shock;       // Effects/effect_002/TimoEff_shock
    TemplateRef aixiAttackEffect;       // Effects/effect_001/aixi_attack_wound
    TemplateRef jinxAttackEffect;       // Effects/effect_004/jinx_attack_wound
    TemplateRef nunuAttackEffect;       // Effects/effect_001/nunu_attack_wound
    // Health/HealthBar; copies carry a HealthBarController.
    TemplateRef healthBarObj;
    TemplateRef healthBar;
    TemplateRef upManaItem;             // Effects/world_effect/UpManaItem
    // The range ring of the selected defender, wired in the scene.
    qm::Handle<qm::GameObject> heroSelectingSky;
    // The play-time limiter's panels, wired in the scene (may be none).
    qm::Handle<qm::GameObject> SetPlaytimePlanel;
    qm::Handle<qm::GameObject> EndPlaytimePlanel;

    // Loads every template above; then registers the instance.
    void Awake() override;
    void OnDestroy() override;

    // The world height of the top of an object's capsule (a monster's
    // "Dummy3D"), at least one cell height.
    float getHeightTopCollider(qm::GameObject* obj) const;
    // Shows the focus marker over the target, riding with it.
    void setTargetLocationSymbol(qm::GameObject* target);
    // Puts the range ring on a defender's range sphere.
    void setHeroSelectingSky(qm::SphereCollider* sphere);
    // Closes the upgrade panel and the range ring.
    void hideSelectedHeroUI();
    // A replay or the next map: loads the play scene again unless the
    // play-time limit says to stop.
    void CheckReloadScenePlay();

    // A template by resource path, logged once when missing (none then).
    static TemplateRef loadEffect(const std::string& path);
};

// On the upgrade panel's backdrop: a press there closes the panel and the
// range ring.
class upgradePanel : public qm::Component {
public:
    void press();
};
