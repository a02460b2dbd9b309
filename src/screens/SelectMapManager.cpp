#include "screens/SelectMapManager.h"

#include "core/BattleGate.h"
#include "core/GS.h"
#include "core/Names.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "sound/SoundManager.h"
#include "storage/KvUserMap.h"
#include "text/TxtTrans.h"

using namespace qm;

void SelectMapManager::Start() {
    GS::setTimeScale(GS::TimeStatusValue::PLAYX1);
    setTitleWithWorld();
}

void SelectMapManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) SceneManager::LoadScene(sceneName::season);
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
    if (textSelectedMap) textSelectedMap->text = TxtTrans::s04_Season + std::to_string(w + 1) + ":" + curWorldName;
}

bool SelectMapManager::isMapOpen(int idLevel) const {
    const KvUserMap& progress = KvUserMap::Instance();
    const int furthest = progress.getMaxPassedMapWordId();
    const int world = progress.currentWorldLevel;
    if (world < furthest) return true;
    return world == furthest && idLevel <= progress.getMaxPassedMapLevelId(furthest);
}

void SelectMapManager::SelectMapBtnClick(int idLevel) {
    if (idLevel < 0 || !isMapOpen(idLevel)) return;
    SoundManager::playButtonCommon();
    KvUserMap& progress = KvUserMap::Instance();
    progress.currentMapLevel = idLevel;
    if (textSelectedMap)
        textSelectedMap->text = TxtTrans::s05_Map + std::to_string(progress.currentWorldLevel + 1) + "." +
                                std::to_string(idLevel + 1);
    // The defender and Mother Tree skill tables open here once they exist;
    // until then the choice goes straight on.
    OnClickOkTeemoSkill();
}

void SelectMapManager::OnClickOkTeemoSkill() {
    enterBattleOrShowPlayTimePanel(SetPlaytimePlanel.get(), EndPlaytimePlanel.get(), "SelectMapManager");
}

void SelectMapManager::OnClickBack() {
    SoundManager::playButtonCommon();
    SceneManager::LoadScene(sceneName::season);
}
