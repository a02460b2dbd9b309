/*
 * Leads the player from the map list to the defender table, on to the skill table and into the
 * battle, by switching panels on and off within one scene. The chosen level is written to
 * KvUserMap when a map is pressed, before the later steps. The skill table reports back through
 * two callbacks set here, and the Back key undoes one layer at a time.
 */
#include "screens/SelectMapManager.h"

#include "core/BattleGate.h"
#include "core/GS.h"
#include "core/Names.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "screens/HeroInfoTable.h"
#include "screens/GuideMapController.h"
#include "screens/PopupAlert.h"
#include "screens/TeemoSkillTable.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"
#include "social/AdsController.h"
#include "text/TxtTrans.h"

using namespace qm;

void SelectMapManager::Awake() {
    Instance = this;
    wireSkillTable();
}

// Called from both Awake and Start; a second call merely assigns the same callbacks again. They
// hold handles, so they do nothing once this manager is gone.
void SelectMapManager::wireSkillTable() {
    if (TeemoSkillScript) {
        TeemoSkillScript->onClickClose = [self = Handle<SelectMapManager>(this)] {
            if (self) self->OnClickCloseTeemoSkill();
        };
        TeemoSkillScript->onCLickOk = [self = Handle<SelectMapManager>(this)] {
            if (self) self->OnClickOkTeemoSkill();
        };
    }
}

void SelectMapManager::Start() {
    // The scene may hand the skill table over after this manager woke.
    wireSkillTable();
    GS::setTimeScale(GS::TimeStatusValue::PLAYX1);
    if (AdsController* ads = AdsController::ins.get()) ads->requestFullAdsAfterTime(true);
    setTitleWithWorld();
}

void SelectMapManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) back();
}

// Each press closes one layer, checked from the topmost down, and returns. The skill table must be
// tested before the defender table, which stays active beneath it; the other order would close the
// wrong one.
void SelectMapManager::back() {
    if (PopupAlert::closeTopmost()) return;
    for (const Handle<GameObject>* panel : {&EndPlaytimePlanel, &SetPlaytimePlanel})
        if (*panel && (*panel)->activeSelf()) {
            (*panel)->SetActive(false);
            return;
        }
    if (HeroInfoTable::ins && HeroInfoTable::ins->isShowing()) {
        HeroInfoTable::ins->pressClose();
        return;
    }
    if (TeemoSkillScript && TeemoSkillScript->isInfoShowing()) {
        TeemoSkillScript->press_close_info_Teemo();
        return;
    }
    if (TeemoSkillTable && TeemoSkillTable->activeSelf()) {
        OnClickCloseTeemoSkill();
        return;
    }
    if (HeroTable && HeroTable->activeSelf()) {
        afterCloseHeroTabel();
        return;
    }
    SceneManager::LoadScene(sceneName::season);
}

std::string SelectMapManager::worldName(int world) {
    switch (world) {
    case 0: return TxtTrans::s01_Spring;
    case 1: return TxtTrans::s02_Autumn;
    default: return "---";
    }
}

void SelectMapManager::setTitleWithWorld() {
    const int w = KvUserMap::Instance().currentWorldLevel;
    curWorldName = worldName(w);
    // Worlds are stored from 0 and shown from 1, so world 0 reads as season 1.
    if (textSelectedMap) textSelectedMap->text = TxtTrans::s04_Season + std::to_string(w + 1) + ":" + curWorldName;
}

// With world 1 furthest and level 4 its last opened, every level of world 0 passes, world 1 passes
// up to level 4, and world 2 fails.
bool SelectMapManager::isMapOpen(int idLevel) const {
    const KvUserMap& progress = KvUserMap::Instance();
    const int furthest = progress.getMaxPassedMapWordId();
    const int world = progress.currentWorldLevel;
    if (world < furthest) return true;
    return world == furthest && idLevel <= progress.getMaxPassedMapLevelId(furthest);
}

void SelectMapManager::SelectMapBtnClick(int idLevel) {
    // The negative check is needed here because isMapOpen tests only the upper end.
    if (idLevel < 0 || !isMapOpen(idLevel)) return;
    SoundManager::playButtonCommon();
    KvUserMap& progress = KvUserMap::Instance();
    progress.currentMapLevel = idLevel;
    if (panelMapList) panelMapList->SetActive(false);
    if (HeroTable) HeroTable->SetActive(true);
    if (textSelectedMap)
        textSelectedMap->text = TxtTrans::s05_Map + std::to_string(progress.currentWorldLevel + 1) + "." +
                                std::to_string(idLevel + 1);
    GuideMapController::onMapPicked();
}

void SelectMapManager::afterClickOkHeroTable() {
    Log::info("Click OK Hero table");
    // With no defender chosen the player stays on this table. Otherwise the skill table opens over
    // it and HeroTable is left active, so closing the skill table uncovers it again.
    if (HeroManage::Instance().heroList.empty()) return;
    if (TeemoSkillTable) TeemoSkillTable->SetActive(true);
    GuideMapController::onHeroChoiceConfirmed();
}

void SelectMapManager::afterCloseHeroTabel() {
    if (HeroTable) HeroTable->SetActive(false);
    if (panelMapList) panelMapList->SetActive(true);
    setTitleWithWorld();
}

void SelectMapManager::OnClickOkTeemoSkill() {
    GuideMapController::onSkillChoiceConfirmed();
    enterBattleOrShowPlayTimePanel(SetPlaytimePlanel.get(), EndPlaytimePlanel.get(), "SelectMapManager");
}

void SelectMapManager::OnClickCloseTeemoSkill() {
    if (TeemoSkillTable) TeemoSkillTable->SetActive(false);
}

void SelectMapManager::OnClickBack() {
    SoundManager::playButtonCommon();
    SceneManager::LoadScene(sceneName::season);
}
