/*
 * Runs the skill buttons of the battle HUD from press to effect. A press either opens the shop,
 * when none of that skill is left, or shows the visual, spends one use and starts a delayed
 * routine that hands the skill id to the grid. Counts live in HeroManage, so labels and markers
 * are redrawn from there after a change. Buttons and skill ids run in different orders and must be
 * converted through skillOfButton or buttonOfSkill.
 */
#include "battle/skill_timo_controller.h"

#include "battle/BattleScreens.h"
#include "battle/GamePlayController.h"
#include "battle/GridController.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"
#include "text/TxtTrans.h"

#include <string>

using namespace qm;

namespace {

int countOf(int id) {
    // An id without a slot counts as none owned, so the slot is never used as an index unchecked.
    const auto slot = HeroManage::teemoSkillSlot(id);
    return slot ? HeroManage::Instance().teemoSkillNum[static_cast<size_t>(*slot)] : 0;
}

// A hidden copy far below the map, gone after a moment: the first real use
// then finds the effect ready.
void warmUp(const std::shared_ptr<const Template>& effect, float life) {
    if (!effect) return;
    if (GameObject* copy = Instantiate(effect, Vector3(0, 0, -1000), identityRotation())) {
        // Hidden at once so it is not drawn, while the delayed Destroy removes it after life
        // seconds.
        copy->SetActive(false);
        Destroy(copy, life);
    }
}

} // namespace

// Any number outside 1..5 gives 0, which buttonOfSkill also returns for an id that no button has.
int skill_timo_controller::skillOfButton(int button) {
    switch (button) {
    case 1: return 85001;
    case 2: return 82001;
    case 3: return 84001;
    case 4: return 83001;
    case 5: return 81001;
    default: return 0;
    }
}

int skill_timo_controller::buttonOfSkill(int id) {
    for (int button = 1; button <= 5; ++button)
        if (skillOfButton(button) == id) return button;
    return 0;
}

// Returns the member handle itself, and the fifth label for any number outside 1..4, so callers
// pass 1..5.
Handle<ui::Label>& skill_timo_controller::labelOfButton(int button) {
    switch (button) {
    case 1: return text_skill_1;
    case 2: return text_skill_2;
    case 3: return text_skill_3;
    case 4: return text_skill_4;
    default: return text_skill_5;
    }
}

void skill_timo_controller::Start() {
    instance = this;
    RefreshShowSkillTimo();
    const KvUserMap& progress = KvUserMap::Instance();
    if (LevelText)
        LevelText->text = TxtTrans::s05_Map + std::to_string(progress.currentWorldLevel + 1) + "." +
                          std::to_string(progress.currentMapLevel + 1);
    if (const GamePlayController* play = GamePlayController::instance) {
        warmUp(play->timoEffect_atk, 0.5f);
        warmUp(play->timoEffect_poison, 0.5f);
        warmUp(play->timoEffect_wind, 0.6f);
        warmUp(play->timoEffect_buff, 0.6f);
    }
    warmUp(skill_1_shield, 0.7f);
    warmUp(skill_2_BuffHero, 0.7f);
    warmUp(skill_3_wind, 0.8f);
    warmUp(skill_4_poison, 0.8f);
    warmUp(skill_5_atk, 0.9f);
}

void skill_timo_controller::OnDestroy() {
    // Cleared only while it still points here, so a newer controller that has already registered
    // keeps its place.
    if (instance == this) instance = nullptr;
}

void skill_timo_controller::RefreshShowSkillTimo() {
    for (int button = 1; button <= 5; ++button) {
        const int count = countOf(skillOfButton(button));
        if (Handle<ui::Label>& label = labelOfButton(button)) label->text = std::to_string(count);
        // Add_skill is indexed from 0 and buttons from 1, so button 1 uses entry 0. The marker is
        // switched both ways here, which hides it again after a purchase.
        if (GameObject* marker = Add_skill[static_cast<size_t>(button - 1)].get()) marker->SetActive(count <= 0);
    }
}

void skill_timo_controller::press_skill_1() { pressSkill(1); }
void skill_timo_controller::press_skill_2() { pressSkill(2); }
void skill_timo_controller::press_skill_3() { pressSkill(3); }
void skill_timo_controller::press_skill_4() { pressSkill(4); }
void skill_timo_controller::press_skill_5() { pressSkill(5); }

void skill_timo_controller::pressSkill(int button) {
    const int id = skillOfButton(button);
    SoundManager::playButtonCommon();
    BattleScreens& screens = BattleScreens::get();
    if (button == 5) screens.hideGuidePanelTeemo();
    screens.showGame(true);
    // Tested before anything is shown or spent, so a press with none left only leads to the shop.
    if (countOf(id) <= 0) {
        showPopupBuySkill();
        return;
    }
    std::shared_ptr<const Template> visual;
    switch (button) {
    case 1: visual = skill_1_shield; break;
    case 2: visual = skill_2_BuffHero; break;
    case 3: visual = skill_3_wind; break;
    case 4: visual = skill_4_poison; break;
    default: visual = skill_5_atk; break;
    }
    if (visual) {
        Vector3 at = posTeemoSkill;
        // The shield appears on the Mother Tree's health object when there is one; otherwise it
        // uses posTeemoSkill like the other skills.
        if (button == 1)
            if (const GamePlayController* play = GamePlayController::instance; play && play->TimoHP)
                at = play->TimoHP->transform()->position();
        Instantiate(visual, at, identityRotation());
    }
    // Spent before the count is read again, so the label shows what remains. A missing visual does
    // not stop the skill from being used.
    HeroManage::Instance().UseTeemoSkill(id);
    const int left = countOf(id);
    if (Handle<ui::Label>& label = labelOfButton(button)) label->text = std::to_string(left);
    if (left <= 0)
        if (GameObject* marker = Add_skill[static_cast<size_t>(button - 1)].get()) marker->SetActive(true);
    // The lightning skill, 81001, starts no sound here.
    if (id != 81001) SoundManager::play("p_suolaka_skill");
    StartCoroutine(IE_useSkill(id));
}

Routine skill_timo_controller::IE_useSkill(int id) {
    co_await seconds(0.5);
    // The grid is looked up after the wait, not before it, because the battle may have ended
    // meanwhile; then the skill has no effect although its use is spent.
    if (GridController* grid = GridController::instance) grid->UseTimoSkill(id);
}

void skill_timo_controller::showPopupBuySkill() {
    BattleScreens& screens = BattleScreens::get();
    screens.pauseGame();
    // The callback holds a handle instead of a bare pointer, so closing the shop after this
    // controller is destroyed does nothing.
    screens.openSkillShop([self = Handle<skill_timo_controller>(this)] {
        if (self) self->resumeAfterCloseTimoSkill();
    });
}

void skill_timo_controller::resumeAfterCloseTimoSkill() {
    BattleScreens& screens = BattleScreens::get();
    screens.closeSkillShop();
    screens.showGame(false);
    screens.updateCoinText();
    // Counts may have changed in the shop, so every label and marker is redrawn.
    RefreshShowSkillTimo();
}

void skill_timo_controller::AddTimoSkill() {
    // Steps through 81001, 82001 and so on to 85001, adding to each of the five skills once.
    for (int id = 81001; id <= 85001; id += 1000) HeroManage::Instance().PlusTeemoSkill(id);
    RefreshShowSkillTimo();
}

void SetTextSkillTimoAtStartGame::Start() {
    if (auto* label = GetComponent<ui::Label>()) {
        // A slot outside the array shows "0" instead of being used as an index.
        const int slot = id_order;
        label->text = slot >= 0 && slot < HeroManage::kTeemoSkills
                          ? std::to_string(HeroManage::Instance().teemoSkillNum[static_cast<size_t>(slot)])
                          : std::string("0");
    }
}
