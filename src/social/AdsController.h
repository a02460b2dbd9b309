#pragma once
// When the game shows adverts: a banner at the bottom centre on every map
// but the very first (the tutorial's), and a full-screen card when the title,
// the season and map boards open and at the battle's pause and result
// screens — never two within two minutes of real time, and the first not
// before two minutes after start-up. Everything shown goes through the
// platform's advertising service (the game's own house cards, or none).
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

class AdsController : public qm::Component {
public:
    static inline qm::Handle<AdsController> ins;

    // The game's id at the service; no network account exists, so it only names the game.
    std::string gameId = "quillmere";
    bool testMode = false;
    std::string placementIdBanner = "DefenseBanner";
    std::string placementIdVideo = "video";
    std::string placementIdRewardVideo = "rewardedVideo";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A full-screen advert, if one is ready; `isAdsByTime` requests keep the gap.
    void requestFullAdsAfterTime(bool isAdsByTime);
    void CheckInitAndShowInterstitialAd();
    // The banner for the current map: hidden on the first map, else shown at the bottom centre.
    void checkAndShowBannerAdsNow();

private:
    qm::Routine IE_banner();
};
