// The map board's shops report each purchase to analytics, stamped with the
// map it was made for, through the shops' own buttons; a purchase the coins
// cannot pay for reports nothing.
#include "platform/Analytics.h"
#include "platform/Prefs.h"

#include "screens/MapBoardTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qm;

// Swaps in a recording analytics service for each test. The fixture keeps its own shared pointer
// to it, so a test can read back, and clear, what the shops sent.
class ShopEvents : public test::MapBoardTest {
protected:
    void SetUp() override {
        MapBoardTest::SetUp();
        events = std::make_shared<RecordingAnalytics>();
        Analytics::setService(events);
    }
    void TearDown() override {
        Analytics::resetService();
        MapBoardTest::TearDown();
    }
    // The event names sent, each with its "Level" parameter.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& e : events->events) {
            // An event without a "Level" parameter comes out as "name@-", so a missing stamp fails
            // the comparison visibly instead of being skipped.
            auto level = e.params.find("Level");
            out.push_back(e.name + "@" + (level == e.params.end() ? std::string("-") : level->second));
        }
        return out;
    }
    // Depth-first search below t; t itself is not matched, and null means no such name. Each offer
    // has its own "BtnBuy", so the search has to start from the offer rather than from the whole
    // scene.
    static GameObject* under(Transform* t, const std::string& name) {
        for (Transform* c : t->children()) {
            if (c->gameObject()->name == name) return c->gameObject();
            if (GameObject* o = under(c, name)) return o;
        }
        return nullptr;
    }
    std::shared_ptr<RecordingAnalytics> events;
};

TEST_F(ShopEvents, BuyingADefenderReportsItsNameForTheMapAndAShortPurseReportsNothing) {
    // The expected list turns at 50 coins: 49 is one short and must send nothing, 80 must send
    // exactly one event.
    for (int coins : {49, 80}) {
        SCOPED_TRACE(coins);
        // Each pass gets an empty store and fresh hero records before its coins are set, so
        // nothing from the 49-coin pass reaches the 80-coin one.
        Prefs::openInMemory();
        HeroManage::resetForTests();
        HeroManage::COIN(coins);
        events->events.clear();
        openMap(0);
        tap(card(40021));
        // The question is expected for both purses, so the shortage only tells after Yes is
        // tapped.
        ASSERT_NE(yesNoBox(), nullptr);
        tap(yesNoBox()->btnYes->gameObject());
        const std::vector<std::string> expected =
            coins >= 50 ? std::vector<std::string>{"BuyDefender_Hapai@01_01"} : std::vector<std::string>{};
        EXPECT_EQ(sent(), expected);
    }
}

TEST_F(ShopEvents, EachSkillOfferReportsItsOwnEvent) {
    // One purse pays for all six offers, as it is not refilled inside the loop.
    HeroManage::COIN(500);
    openMap(0);
    tap(test::buttonOf("BtnOKHeroSelect"));
    frames(1);
    const struct {
        const char* offer;
        const char* event;
    } offers[] = {{"OfferAll", "BuySkillPlusAll"},       {"OfferLightning", "BuySkillLighting"},
                  {"OfferBlueBuff", "BuySkillBlueBuff"}, {"OfferPoison", "BuySkillPoison"},
                  {"OfferStorm", "BuySkillStorm"},       {"OfferShield", "BuySkillShield"}};
    for (const auto& o : offers) {
        SCOPED_TRACE(o.offer);
        // Cleared per offer, so the comparison also catches a second event or one left from the
        // offer before.
        events->events.clear();
        GameObject* offer = under(shop().transform(), o.offer);
        ASSERT_NE(offer, nullptr);
        tap(under(offer->transform(), "BtnBuy"));
        EXPECT_EQ(sent(), std::vector<std::string>{std::string(o.event) + "@01_01"});
        // A purchase leaves a message box open; it is closed before the next offer is tapped.
        tap(okBox()->btnOK->gameObject());
    }
}

} // namespace
