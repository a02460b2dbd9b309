/*
 * Fills the labels when enabled, then works out the countdown anew in each Update from the
 * freeze's start and length in GS, so no timer of its own can drift.
 */
#include "screens/EndPlaytime.h"

#include <cstdio>
#include <string>

#include "core/GS.h"
#include "core/Names.h"
#include "platform/DateTime.h"
#include "platform/SceneManager.h"
#include "sound/SoundManager.h"
#include "text/TxtTrans.h"

using namespace qm;

namespace {
std::string twoDigits(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}
} // namespace

void EndPlaytime::OnEnable() {
    GS::ensureLoaded();
    // With secPlayTime 5400 the hours are 5400 / 3600 = 1 and the minutes 5400 % 3600 / 60 = 30,
    // shown as 01 and 30.
    if (textPlaytimeEnd)
        textPlaytimeEnd->text = TxtTrans::t15_PlaytimeExpired + twoDigits(GS::secPlayTime / 3600) + TxtTrans::t16_hourSmall +
                                twoDigits(GS::secPlayTime % 3600 / 60) + TxtTrans::t17_minSmall;
    // Fills the other two labels at once instead of leaving their old text until the next frame.
    Update();
}

void EndPlaytime::Update() {
    const DateTime end = GS::DatetimeStartFreezeTime.addSeconds(GS::secFreezeTime);
    if (end < Clock::now()) {
        if (textDoneYouCanPlay) textDoneYouCanPlay->text = TxtTrans::t18_DonePlayNow;
        if (textTimeCountDown) textTimeCountDown->text = "00:00:00";
    } else {
        if (textDoneYouCanPlay) textDoneYouCanPlay->text = TxtTrans::t03_endMessage;
        if (textTimeCountDown)
            textTimeCountDown->text = GS::getRemainTimeString(GS::DatetimeStartFreezeTime, GS::secFreezeTime);
    }
}

void EndPlaytime::press_OK() {
    SoundManager::playButtonCommon();
    const std::string scene = SceneManager::GetActiveScene().name;
    if (scene == sceneName::play) {
        SceneManager::LoadScene(sceneName::index);
    } else {
        if (panel) panel->SetActive(false);
        else gameObject()->SetActive(false);
    }
}
