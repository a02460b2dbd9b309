/*
 * Starts the advertising service, puts up the banner once it is ready and shows full-screen
 * adverts on request. Start launches a coroutine that polls the service twice a second, and the
 * banner then follows the map levels held in KvUserMap. Timed requests measure real time against
 * GS::lastTimeFullAds, which is shared state outside the component.
 */
#include "social/AdsController.h"

#include "core/GS.h"
#include "platform/Ads.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "storage/KvUserMap.h"

void AdsController::Awake() { ins = this; }

void AdsController::OnDestroy() {
    if (ins.get() == this) ins = nullptr;
}

void AdsController::Start() {
    qm::Ads::service().initialize(gameId, testMode);
    StartCoroutine(IE_banner());
}

qm::Routine AdsController::IE_banner() {
    while (!qm::Ads::service().isInitialized()) co_await qm::seconds(0.5f);
    checkAndShowBannerAdsNow();
}

void AdsController::requestFullAdsAfterTime(bool isAdsByTime) {
    if (isAdsByTime && qm::Time::realtimeSinceStartup() - GS::lastTimeFullAds < GS::timeFullAds) return;
    CheckInitAndShowInterstitialAd();
}

void AdsController::CheckInitAndShowInterstitialAd() {
    qm::AdsService& ads = qm::Ads::service();
    if (ads.isReady(placementIdVideo)) {
        // Stamped only when an advert is ready to show, so a request that finds none does not
        // restart the gap.
        GS::lastTimeFullAds = qm::Time::realtimeSinceStartup();
        ads.show(placementIdVideo);
    } else if (GS::isDebug) {
        qm::Log::info("Interstitial ad not ready at the moment! Please try again later!");
    }
}

void AdsController::checkAndShowBannerAdsNow() {
    qm::AdsService& ads = qm::Ads::service();
    const KvUserMap& map = KvUserMap::Instance();
    if (map.currentWorldLevel == 0 && map.currentMapLevel == 0) {
        ads.hideBanner();
        return;
    }
    ads.setBannerPosition(qm::BannerPosition::BottomCenter);
    ads.showBanner(placementIdBanner);
}
