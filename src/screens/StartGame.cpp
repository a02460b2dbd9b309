#include "screens/StartGame.h"

#include <algorithm>

#include "core/GS.h"
#include "core/Names.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "sound/SoundManager.h"
#include "text/TxtTrans.h"

using namespace qm;

float StartGame::fieldOfViewForAspect(float aspect) {
    return std::clamp((2.1666667f - aspect) * 26.4f + 48.0f, 45.0f, 75.0f);
}

void StartGame::Awake() { instance = this; }

void StartGame::Start() {
    instance = this;

    Camera* cam = camMain ? camMain.get() : Camera::main();
    const int w = Application::screenWidth(), h = Application::screenHeight();
    if (cam && w > 0 && h > 0) cam->fieldOfView = fieldOfViewForAspect(static_cast<float>(w) / h);

    GS::isStartFromStartScene = true;
    GS::setTimeScale(GS::TimeStatusValue::PLAYX1);
    Application::setSleepTimeout(Application::kNeverSleep);

    setUpStartScreen();
    SetUIMenuPlayTime();
}

void StartGame::setUpStartScreen() {
    if (versionTxt) versionTxt->text = TxtTrans::b05_Version + " " + Application::version();
    // The advert request, the share hint, the sound buttons and the first
    // start's language choice follow here, in that order, as their panels
    // join the title screen.
}

void StartGame::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) ShowExitPopup();
    UpdateTimeCountDown();
}

void StartGame::Press_Play() {
    SoundManager::playButtonCommon();
    GS::ensureLoaded();
    const bool goOn = GS::isSetPlayTime ? GS::isInPlayTime() || GS::isInFreezeTime() : GS::dontAskSettime;
    if (goOn)
        SceneManager::LoadScene(sceneName::season);
    else
        showSettimePanel(true);
}

void StartGame::showSettimePanel(bool isPlayAfterSet) {
    if (SetPlaytimePlanel) {
        // The panel picks its two buttons (go on after the choice, or only
        // set) from isPlayAfterSet when it has its controller.
        SetPlaytimePlanel->SetActive(true);
        return;
    }
    // Until the title screen has its play-time settings, nobody may be kept
    // from playing by a panel that isn't there.
    if (isPlayAfterSet) {
        Log::info("StartGame: no play-time settings on this screen; on to the world selection");
        SceneManager::LoadScene(sceneName::season);
    }
}

void StartGame::SetUIMenuPlayTime() {
    // The countdown of the menu comes with the play-time settings; until
    // then the menu has neither the button nor the countdown to show.
}

void StartGame::UpdateTimeCountDown() {}

void StartGame::ShowExitPopup() {
    if (exitPopup) exitPopup->SetActive(true);
}

void StartGame::ExitGame() {
    SoundManager::playButtonCommon();
    Application::Quit();
}

void StartGame::NotExitGame() {
    SoundManager::playButtonCommon();
    if (exitPopup) exitPopup->SetActive(false);
}
