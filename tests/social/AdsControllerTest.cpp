// The advert rules, against a recording advertising service: the banner
// everywhere but the first map, full-screen cards at their moments and never
// two within two minutes of real time.
#include "social/AdsController.h"

#include "core/GSTestSupport.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "storage/KvUserMap.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace qm;

// The fixture puts a recording service behind Ads, so a test can read what the controller asked
// for as plain strings in order. controller() builds the component and gives it a first step,
// wait() moves the engine on, and shown() and last() look at the recorded list. The list grows for
// the whole test unless a test clears it, so the counts are totals.
class Adverts : public FreshPlayer {
protected:
    void SetUp() override {
        FreshPlayer::SetUp();
        Engine::reset();
        ads = std::make_shared<RecordingAds>();
        Ads::setService(ads);
    }
    void TearDown() override {
        Engine::reset();
        Ads::resetService();
        FreshPlayer::TearDown();
    }
    AdsController* controller() {
        auto* c = GameObject::Create("Ads")->AddComponent<AdsController>();
        // The tests read the requests as soon as this returns, so the new component needs its
        // first step here.
        Engine::step(Engine::kFixedStep);
        return c;
    }
    // Real time passes (a paused game counts too: the gap is in real seconds).
    static void wait(double seconds) { Engine::runFor(seconds, Engine::kFixedStep); }
    int shown() const { return static_cast<int>(std::count(ads->requests.begin(), ads->requests.end(), "show:video")); }
    bool last(const std::string& request) const { return !ads->requests.empty() && ads->requests.back() == request; }

    std::shared_ptr<RecordingAds> ads;
};

TEST_F(Adverts, NoBannerOnTheFirstMapAndOneAtTheBottomEverywhereElse) {
    controller();
    EXPECT_TRUE(last("hideBanner"));
    // The first controller goes with the engine reset, and the list is emptied so that the
    // requests checked below come from the second one.
    Engine::reset();
    ads->requests.clear();
    KvUserMap::Instance().currentMapLevel = 1;
    controller();
    // This has to stop the test when it fails, because the index size() - 2 would wrap round on a
    // shorter list.
    ASSERT_GE(ads->requests.size(), 2u);
    EXPECT_EQ(ads->requests[ads->requests.size() - 2], "position");
    EXPECT_TRUE(last("banner:DefenseBanner"));
}

TEST_F(Adverts, TheBannerWaitsForTheServiceToStart) {
    ads->initialized = false;
    // World 1 is already past the first map, so a missing banner can be put down to the service
    // alone.
    KvUserMap::Instance().currentWorldLevel = 1;
    controller();
    wait(2);
    EXPECT_EQ(std::count(ads->requests.begin(), ads->requests.end(), "banner:DefenseBanner"), 0);
    ads->initialized = true;
    // The controller was created long before the service started, so it has to look again by
    // itself, and within 0.6 seconds. The count of one also shows that it stops asking once the
    // banner is up.
    wait(0.6);
    EXPECT_EQ(std::count(ads->requests.begin(), ads->requests.end(), "banner:DefenseBanner"), 1);
}

TEST_F(Adverts, TimedRequestsKeepTwoMinutesApartAndTheFirstWaitsFromStartUp) {
    AdsController* c = controller();
    c->requestFullAdsAfterTime(true);
    EXPECT_EQ(shown(), 0) << "the first full-screen card waits two minutes from start-up";
    wait(121);
    c->requestFullAdsAfterTime(true);
    EXPECT_EQ(shown(), 1);
    // The card came at about 121 seconds. At 221 the gap is 100 seconds and the request is
    // refused; at 251 it is 130 and the next card shows.
    wait(100);
    c->requestFullAdsAfterTime(true);
    EXPECT_EQ(shown(), 1);
    wait(30);
    c->requestFullAdsAfterTime(true);
    EXPECT_EQ(shown(), 2);
}

TEST_F(Adverts, AnUntimedRequestShowsWheneverReadyAndANotReadyOneKeepsTheGap) {
    AdsController* c = controller();
    wait(125);
    c->requestFullAdsAfterTime(true);
    // No time has passed since the timed card, so the second card shows that an untimed request
    // does not look at the gap.
    c->requestFullAdsAfterTime(false);
    EXPECT_EQ(shown(), 2);

    const float before = GS::lastTimeFullAds;
    ads->ready = false;
    LogCapture log;
    // The gap is well over after 130 seconds, so readiness is the one thing left that can hold the
    // card back.
    wait(130);
    c->requestFullAdsAfterTime(true);
    EXPECT_EQ(GS::lastTimeFullAds, before);
    EXPECT_TRUE(log.has("Interstitial ad not ready at the moment! Please try again later!"));
    ads->ready = true;
    c->requestFullAdsAfterTime(true);
    EXPECT_EQ(shown(), 3) << "a card not ready leaves the gap as it was, so the next may show at once";
}

TEST(AdsSetting, OffAnswersAsAReadyServiceThatShowsNothingAndAnUnknownValueMeansHouse) {
    struct Case {
        const char* value;
        bool house;
    };
    for (const Case c : {Case{"off", false}, Case{"house", true}, Case{"loud", true}}) {
        SCOPED_TRACE(c.value);
        ::setenv("QUILLMERE_ADS", c.value, 1);
        // The reset follows the change of the variable, so the service fetched next is chosen by
        // the new value.
        Ads::resetService();
        AdsService& s = Ads::service();
        s.initialize("quillmere", false);
        EXPECT_TRUE(s.isInitialized());
        EXPECT_TRUE(s.isReady("video"));
        // Both kinds of service report themselves started and ready, so the house pointer is what
        // tells them apart here.
        EXPECT_EQ(Ads::house() != nullptr, c.house);
    }
    ::unsetenv("QUILLMERE_ADS");
    // The variable is removed before this reset, so later tests do not inherit the last value
    // tried.
    Ads::resetService();
}

} // namespace
