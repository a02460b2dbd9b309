/*
 * Picks between loading the play scene and showing a panel. The settings are loaded first, since
 * the choice rests on GS's play-time values, and a missing panel falls through to a log line and
 * the battle.
 */
#include "core/BattleGate.h"

#include "core/GS.h"
#include "core/Names.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

#include <string>

void enterBattleOrShowPlayTimePanel(qm::GameObject* setPanel, qm::GameObject* endPanel, std::string_view who) {
    GS::ensureLoaded();
    if (!GS::isSetPlayTime || GS::isInPlayTime()) {
        qm::SceneManager::LoadScene(sceneName::play);
        return;
    }
    if (qm::GameObject* panel = GS::isInFreezeTime() ? endPanel : setPanel) {
        panel->SetActive(true);
        return;
    }
    qm::Log::info(std::string(who) + ": no play-time panel on this screen; into the battle");
    qm::SceneManager::LoadScene(sceneName::play);
}
