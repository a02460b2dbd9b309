/*
 * Turns the panel's list positions into seconds for GS and back again, and then moves on. Set and
 * Ignore both save first and meet in afterChoice, which refreshes the title's countdown and either
 * loads the next scene or hides the panel, depending on isSetAndPlay.
 */
#include "screens/SetPlayingTime.h"

#include <algorithm>
#include <string>

#include "core/GS.h"
#include "core/Names.h"
#include "platform/SceneManager.h"
#include "social/SharingController.h"
#include "sound/SoundManager.h"
#include "text/TxtTrans.h"

using namespace qm;

void SetPlayingTime::Awake() { ins = this; }

void SetPlayingTime::OnDestroy() {
    // Clears ins only if it still points here, so a newer panel that has registered itself is
    // kept.
    if (ins.get() == this) ins = nullptr;
}

// Every enable restores the play mode, so setNotPlayAfterSet has to be called after the panel is
// enabled.
void SetPlayingTime::OnEnable() { setPlayAfterSet(); }

void SetPlayingTime::Start() { showStoredChoice(); }

void SetPlayingTime::showStoredChoice() {
    GS::ensureLoaded();
    if (toggleDontAskAgain) toggleDontAskAgain->SetIsOnWithoutNotify(GS::dontAskSettime);
    if (!GS::isSetPlayTime) return;
    // Whole hours are the list position, and the rest counts in tens of minutes: 4800 seconds
    // gives hour 1 and minute position 2, or 1:20.
    if (dropdownPlayTimeHour) dropdownPlayTimeHour->SetValueWithoutNotify(std::clamp(GS::secPlayTime / 3600, 0, 2));
    if (dropdownPlayTimeMin) dropdownPlayTimeMin->SetValueWithoutNotify(std::clamp(GS::secPlayTime % 3600 / 600, 0, 5));
    // The freeze list starts at 10 minutes in steps of 5, so 900 seconds gives 3 - 2 = position 1;
    // press_SetTime reverses it as 5 * 1 + 10 = 15.
    if (dropdownFreezeTimeMin)
        dropdownFreezeTimeMin->SetValueWithoutNotify(std::clamp(GS::secFreezeTime / 300 - 2, 0, 4));
}

void SetPlayingTime::setPlayAfterSet() {
    isSetAndPlay = true;
    if (textBtnSet) textBtnSet->text = TxtTrans::t13_SetAndPlay;
    if (textBtnIgnore) textBtnIgnore->text = TxtTrans::t12_IgnoreAndPlay;
}

void SetPlayingTime::setNotPlayAfterSet() {
    isSetAndPlay = false;
    if (textBtnSet) textBtnSet->text = TxtTrans::t19_Set;
    if (textBtnIgnore) textBtnIgnore->text = TxtTrans::t20_Ignore;
}

void SetPlayingTime::press_SetTime() {
    SoundManager::playButtonCommon();
    const int h = dropdownPlayTimeHour ? dropdownPlayTimeHour->value() : 0;
    const int m = 10 * (dropdownPlayTimeMin ? dropdownPlayTimeMin->value() : 0);
    const int f = 5 * (dropdownFreezeTimeMin ? dropdownFreezeTimeMin->value() : 0) + 10;
    SharingController::setAnalyst2Parameter("Set Playtime", "Playtime", std::to_string(h) + ":" + std::to_string(m),
                                            "Freeze time", std::to_string(f));
    // A play time of 0:00 counts as no limit, and the panel may still ask next time.
    if (h == 0 && m == 0) {
        IgnoreAndPlay(false);
        return;
    }
    GS::savePlayTime(true, h * 3600 + m * 60, f * 60, false);
    afterChoice();
}

void SetPlayingTime::press_Ignore() {
    SoundManager::playButtonCommon();
    SharingController::setAnalystNormal("Ignore set Playtime and play", false);
    IgnoreAndPlay(toggleDontAskAgain && toggleDontAskAgain->isOn());
}

void SetPlayingTime::IgnoreAndPlay(bool dontAsk) {
    GS::savePlayTime(false, 0, 0, dontAsk);
    afterChoice();
}

void SetPlayingTime::afterChoice() {
    if (SceneManager::GetActiveScene().name == sceneName::start && refreshStartMenu) refreshStartMenu();
    if (isSetAndPlay) GoToNextScene();
    else hidePanel();
}

void SetPlayingTime::press_closeBtn() {
    SoundManager::playButtonCommon();
    hidePanel();
}

void SetPlayingTime::hidePanel() {
    if (panel) panel->SetActive(false);
    else gameObject()->SetActive(false);
}

// The map selection and the battle both lead to the battle scene, the title to the world
// selection; from other scenes nothing is loaded.
void SetPlayingTime::GoToNextScene() {
    const std::string scene = SceneManager::GetActiveScene().name;
    if (scene == sceneName::index || scene == sceneName::play) SceneManager::LoadScene(sceneName::play);
    else if (scene == sceneName::start) SceneManager::LoadScene(sceneName::season);
}
