/*
 * Checks the connection before a rating and pays its reward once, guarded by the stored rated
 * flag.
 */
#include "screens/Rating.h"

#include "core/GS.h"
#include "screens/PopupAlert.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "text/TxtTrans.h"

namespace rating {

bool clickAndCheckConnection() {
    SoundManager::playButtonCommon();
    if (GS::InternetStatus()) return true;
    PopupAlert::createPopUpOK(TxtTrans::r07_Error, TxtTrans::r06_RatingInternetProblem);
    return false;
}

bool markRatedAndPay() {
    // A repeated call ends here with the balance untouched; the first turns 10 coins into 15.
    if (KvUserInfo::IsRatedGame()) return false;
    KvUserInfo::IsRatedGame(true);
    HeroManage::COIN(HeroManage::COIN() + kCoins);
    return true;
}

} // namespace rating
