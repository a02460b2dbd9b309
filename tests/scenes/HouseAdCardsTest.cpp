// The game's own advert cards over the real title scene: the banner comes
// and goes with the service's requests, the full-screen card goes at a tap,
// and each tells of something the player can still do.
#include "scenes/HouseAdCards.h"

#include "camera/ScreenScalerSafeArea.h"
#include "core/Names.h"
#include "platform/Ads.h"
#include "platform/ui/Label.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"
#include "text/TxtTrans.h"

#include "scenes/SceneTestSupport.h"

#include <memory>
#include <string>

namespace {

using namespace qm;

// Runs the advert service against the real title scene. The cards are found by object name, so the
// tests see what is on screen and not what the service believes it shows.
class HouseCards : public test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The service is in place before the scene opens, so requests made by the scene reach it.
        // The safe area exists only once the scene is open, which is why the cards are given their
        // parent after that, and initialising comes last.
        house = std::make_shared<HouseAds>();
        Ads::setService(house);
        open(sceneName::start);
        showHouseAdsIn(ScreenScalerSafeArea::ins->panelSafeAreaRTrans->gameObject());
        house->initialize("quillmere", false);
    }
    void TearDown() override {
        Ads::resetService();
        SceneTest::TearDown();
    }
    // Every text under the card's title, joined (the title and its shadow).
    static std::string textsUnder(const Transform* t) {
        // Goes depth first, a label before its children. The bar after each text keeps a search
        // from matching across the end of one label and the start of the next.
        std::string all;
        if (auto* l = t->gameObject()->GetComponent<ui::Label>()) all += l->text + "|";
        for (const Transform* c : t->children()) all += textsUnder(c);
        return all;
    }
    // Depth first, starting with the object itself, and null when the name is nowhere below it.
    static const Transform* named(const Transform* t, const std::string& name) {
        if (t->gameObject()->name == name) return t;
        for (const Transform* c : t->children())
            if (const Transform* f = named(c, name)) return f;
        return nullptr;
    }
    static std::string titleOf(const char* card) {
        // The card must already exist, as the result of Find is used unchecked. A card without a
        // title gives an empty string, which fails the searches below.
        const Transform* t = named(GameObject::Find(card)->transform(), "Title");
        return t ? textsUnder(t) : std::string();
    }
    std::shared_ptr<HouseAds> house;
};

TEST_F(HouseCards, TheBannerFollowsTheRequestsToShowAndHideIt) {
    house->showBanner("DefenseBanner");
    frames(1);
    EXPECT_NE(GameObject::Find("HouseBanner"), nullptr);
    // Asked for twice but hidden once: a second request must not leave another banner behind after
    // the single hide.
    house->showBanner("DefenseBanner");
    frames(1);
    house->hideBanner();
    frames(1);
    EXPECT_EQ(GameObject::Find("HouseBanner"), nullptr);
}

TEST_F(HouseCards, AFullScreenCardGoesWithOneTap) {
    house->show("video");
    frames(1);
    GameObject* card = GameObject::Find("HouseCard");
    ASSERT_NE(card, nullptr);
    // A point on the screen, not a button: the card has to go at a tap on its surface.
    tapAt({300, 200});
    frames(1);
    EXPECT_EQ(GameObject::Find("HouseCard"), nullptr);
}

TEST_F(HouseCards, TheCardTellsOfAutumnUntilItOpensThenOfRatingUntilRated) {
    house->show("video");
    frames(1);
    EXPECT_NE(titleOf("HouseCard").find(TxtTrans::ad01_Season2Awaits), std::string::npos);
    tapAt({300, 200});
    frames(1);

    // Changed between two cards of the same service, so the choice has to be made when a card is
    // shown and not once at the start. The first card is tapped away beforehand, so the search by
    // name can only find the second.
    KvUserMap::Instance().lstMapWord.front().passed = true;
    house->show("video");
    frames(1);
    EXPECT_NE(titleOf("HouseCard").find(TxtTrans::ad03_RateQuillmere), std::string::npos);
}

} // namespace
