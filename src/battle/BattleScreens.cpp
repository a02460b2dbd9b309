#include "battle/BattleScreens.h"

#include "core/GS.h"
#include "platform/Log.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"

#include <string>

namespace {
// Stands in for the play scene's screens where there are none: it logs what
// they would show and does what a result screen does to the player's data.
class LoggingScreens final : public BattleScreens {};
} // namespace

BattleScreens& BattleScreens::fallback() {
    static LoggingScreens screens;
    return screens;
}

BattleScreens& BattleScreens::get() { return instance ? *instance : fallback(); }

void BattleScreens::ShowWinPopup(int star, int nuCoins, bool showAixiGift) {
    qm::Log::info("Win: " + std::to_string(star) + " stars, coins " + std::to_string(nuCoins) +
                  (showAixiGift ? ", with the defender gift" : ""));
    GS::checkPlayTimeToResetFreezeTime();
    GS::setTimeScale(GS::TimeStatusValue::PAUSE);
    KvUserMap::Instance().NextLevel();
    if (nuCoins > 0) HeroManage::COIN(HeroManage::COIN() + nuCoins);
}

void BattleScreens::ShowFailPopup(int nuCoins) {
    qm::Log::info("Fail: coins " + std::to_string(nuCoins));
    GS::checkPlayTimeToResetFreezeTime();
    GS::setTimeScale(GS::TimeStatusValue::PAUSE);
    if (nuCoins > 0) HeroManage::COIN(HeroManage::COIN() + nuCoins);
}
