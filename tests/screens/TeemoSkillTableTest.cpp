// The Mother Tree skill shop driven through its buttons, on the map board
// and over a battle: every offer bought with exactly its price or refused
// one coin short, the counts shown and stored at once, the battle's skill
// buttons following, and the opener's OK and close.
#include "screens/TeemoSkillTable.h"

#include "battle/skill_timo_controller.h"
#include "scenes/SkillShopScreen.h"
#include "text/TxtTrans.h"

#include "screens/MapBoardTestSupport.h"

#include <array>
#include <string>

namespace {

using namespace qm;
using SkillShop = test::MapBoardTest;
using Counts = std::array<int, 5>;

// Charges per skill in the order lightning, blue buff, poison, storm, shield. The expected counts
// in kOffers build on these numbers, so a change to a new player's charges means changing that
// table too.
const Counts kNewPlayer{2, 1, 1, 1, 1};

// Gives null when the offer's card is not found. The buy button is looked up inside the card
// because each of the six cards has a child at the same path.
GameObject* buyButton(const char* offer) {
    GameObject* card = test::buttonOf(offer);
    return card ? test::child(card, "Face/BtnBuy") : nullptr;
}

// Reads the counts back from the label texts, so the tests judge what the player sees and not the
// stored numbers. std::stoi throws on a label that does not begin with a number, which fails the
// test.
Counts shownCounts(const TeemoSkillTable& shop) {
    const Handle<ui::Label>* labels[] = {&shop.numTeemoSkill1, &shop.numTeemoSkill2, &shop.numTeemoSkill3,
                                         &shop.numTeemoSkill4, &shop.numTeemoSkill5};
    Counts c{};
    for (size_t i = 0; i < c.size(); ++i) c[i] = std::stoi((*labels[i])->text);
    return c;
}

// One row drives both the purchase test, which opens the shop with exactly price coins, and the
// refusal test, which opens it with price - 1.
struct OfferCase {
    const char* offer;
    int price;
    Counts after;  // from a new player's charges
    const char* message;
};
// The bundle adds one to each skill, and each of the others adds three to a single skill.
// Lightning starts at 2 and so ends at 5, while storm goes from 1 to 4.
const OfferCase kOffers[] = {
    {"OfferAll", 15, {3, 2, 2, 2, 2}, "Buying “Plus-one-all-skills” successfully!"},
    {"OfferLightning", 20, {5, 1, 1, 1, 1}, "Buying 3 “Lighting” skills successfully!"},
    {"OfferBlueBuff", 5, {2, 4, 1, 1, 1}, "Buying 3 “Blue Buff” skills successfully!"},
    {"OfferPoison", 10, {2, 1, 4, 1, 1}, "Buying 3 “Poison” skills successfully!"},
    {"OfferStorm", 5, {2, 1, 1, 4, 1}, "Buying 3 “Storm” skills successfully!"},
    {"OfferShield", 5, {2, 1, 1, 1, 4}, "Buying 3 “Shield” skills successfully!"},
};

class SkillShopOnTheBoard : public SkillShop {
protected:
    // Starts again from an empty store each time, so the loops below can call it once per offer
    // without charges or coins carrying over. The coins are set after the reset and before the map
    // opens, so the shop starts with that balance. The tap on the hero selection's OK brings the
    // shop up.
    void openShop(int coins) {
        Prefs::openInMemory();
        HeroManage::resetForTests();
        HeroManage::COIN(coins);
        openMap(0);
        tap(test::buttonOf("BtnOKHeroSelect"));
        frames(1);
    }
};

// Paying with exactly the price checks the boundary from the paying side: the purchase must go
// through and leave 0 coins.
TEST_F(SkillShopOnTheBoard, EachOfferBoughtWithExactlyItsPriceAddsItsChargesAndIsStoredAtOnce) {
    for (const OfferCase& c : kOffers) {
        SCOPED_TRACE(c.offer);
        openShop(c.price);
        ASSERT_EQ(shownCounts(shop()), kNewPlayer);
        tap(buyButton(c.offer));
        PopupOkScript* box = okBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->lb_title->text, "Success");
        EXPECT_EQ(box->lb_content->text, c.message);
        EXPECT_EQ(HeroManage::COIN(), 0);
        EXPECT_EQ(shownCounts(shop()), c.after);
        // Nothing is pressed between the purchase and this read, neither the message box's OK nor
        // the shop's, so the purchase itself has to write both the coins and the charges.
        HeroManage& stored = storedRoster();
        EXPECT_EQ(stored.coin, 0);
        EXPECT_EQ(stored.teemoSkillNum, c.after);
    }
}

// The other side of the boundary: 14 coins for the bundle, 19 for lightning, 4 for storm. Both the
// counts on screen and the stored roster must stay as they were.
TEST_F(SkillShopOnTheBoard, OneCoinShortBuysNothingAndSaysSo) {
    for (const OfferCase& c : kOffers) {
        SCOPED_TRACE(c.offer);
        openShop(c.price - 1);
        tap(buyButton(c.offer));
        PopupOkScript* box = okBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->lb_title->text, "Out of coin");
        EXPECT_FALSE(box->lb_content->text.empty());
        EXPECT_EQ(shownCounts(shop()), kNewPlayer);
        HeroManage& stored = storedRoster();
        EXPECT_EQ(stored.coin, c.price - 1);
        EXPECT_EQ(stored.teemoSkillNum, kNewPlayer);
    }
}

// Nine storm purchases at 5 coins cost 45 and add 9 x 3 = 27 charges to the first one, so 28 are
// expected and 155 of the 200 coins are left.
TEST_F(SkillShopOnTheBoard, ChargesHaveNoUpperLimit) {
    openShop(200);
    for (int i = 0; i < 9; ++i) {
        tap(buyButton("OfferStorm"));
        // Each purchase opens a success box over the shop. It is closed before the next round so
        // that the next tap meets the buy button again.
        PopupAlert::closeTopmost();
        frames(1);
    }
    EXPECT_EQ(shownCounts(shop())[3], 1 + 27);
    EXPECT_EQ(HeroManage::COIN(), 200 - 45);
}

TEST_F(SkillShopOnTheBoard, TheInformationPanelOpensAndClosesWithItsButtons) {
    openShop(0);
    EXPECT_FALSE(shop().isInfoShowing());
    tap(test::buttonOf("BtnInfo"));
    EXPECT_TRUE(shop().isInfoShowing());
    GameObject* close = test::child(shop().panelTeemoInfo.get(), "Face/BtnCloseInfo");
    tap(close);
    EXPECT_FALSE(shop().isInfoShowing());
}

// Both callbacks are emptied after the shop has opened, so this covers a shop whose opener gave
// none: the buttons must cope with empty callbacks, leave the shop showing and stay in the scene.
TEST_F(SkillShopOnTheBoard, OkAndCloseWithoutCallbacksOnlyClick) {
    openShop(0);
    shop().onCLickOk = nullptr;
    shop().onClickClose = nullptr;
    for (const char* button : {"BtnOKSkill", "BtnCloseSkill"}) {
        SCOPED_TRACE(button);
        // A click still sounding could end between the two voice counts and cancel out the new
        // one, so the earlier sounds get time to finish first.
        frames(20);  // the clicks before have ended
        const int voices = Audio::mixer().voiceCount();
        tap(test::buttonOf(button));
        frames(1);
        EXPECT_GT(Audio::mixer().voiceCount(), voices);
        EXPECT_EQ(activeScene(), sceneName::index);
        EXPECT_TRUE(shop().gameObject()->activeSelf());
    }
}

using SkillShopInTheBattle = test::MapBoardTest;

TEST_F(SkillShopInTheBattle, BuyingUpdatesTheBattlesSkillButtonsAtOnceAndTheOpenerDecidesWhatOkDoes) {
    // Lightning starts at 0 and the other four at 1, and the coins cover exactly one lightning
    // offer. After the purchase 3 is therefore a number that belongs to lightning alone.
    HeroManage::Instance().teemoSkillNum = {0, 1, 1, 1, 1};
    HeroManage::Instance().Save();
    HeroManage::COIN(20);
    open(sceneName::play);
    frames(2);
    skill_timo_controller* skills = skill_timo_controller::instance;
    ASSERT_NE(skills, nullptr);
    GameObject* safeArea = GameObject::Find("SafeArea");
    ASSERT_NE(safeArea, nullptr);
    // The test plays the opener here: it builds its own shop in the battle's safe area, sets the
    // OK callback and then activates it.
    TeemoSkillTable* battleShop = scenes::buildTeemoSkillTable(safeArea);
    int oks = 0;
    battleShop->onCLickOk = [&] { ++oks; };
    battleShop->gameObject()->SetActive(true);
    frames(1);

    tap(test::child(test::buttonOf("OfferLightning"), "Face/BtnBuy"));
    EXPECT_EQ(HeroManage::Instance().teemoSkillNum[0], 3);
    ASSERT_TRUE(skills->text_skill_1 || skills->text_skill_2);
    bool found = false;
    // Which label belongs to lightning is not assumed. Any of the five reading "3" is enough,
    // because the other skills hold one charge each. Empty handles are skipped.
    for (const Handle<ui::Label>* l : {&skills->text_skill_1, &skills->text_skill_2, &skills->text_skill_3,
                                       &skills->text_skill_4, &skills->text_skill_5})
        if (*l && (*l)->text == "3") found = true;
    EXPECT_TRUE(found) << "the lightning button shows its three new charges";
    // The counts are now 3, 1, 1, 1, 1, so each marker that exists must be off.
    for (const auto& marker : skills->Add_skill)
        if (marker) {
            EXPECT_FALSE(marker->activeSelf()) << "no skill is without charges any more";
        }

    PopupAlert::closeTopmost();
    frames(1);
    tap(test::child(battleShop->gameObject(), "Plaque/Face/BtnOKSkill"));
    // One tap must reach the callback exactly once, and the shop itself must not change the scene.
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(activeScene(), sceneName::play);
}

} // namespace

namespace {

// The types run from 1 to 6 in the order of kOffers. Having exactly the price is enough: 15 coins
// cover type 1 and 14 do not. Types 0 and 7 lie outside the range and are refused even with 999
// coins.
TEST_F(SkillShop, CheckCoinAnswersForTheSixOffersOnlyByTheirPrices) {
    struct Case {
        int type, coins;
        bool covered;
    };
    const Case cases[] = {{1, 15, true}, {1, 14, false}, {2, 20, true}, {2, 19, false}, {3, 5, true},
                          {4, 10, true}, {4, 9, false},  {6, 4, false}, {0, 999, false}, {7, 999, false}};
    for (const Case& c : cases) {
        HeroManage::COIN(c.coins);
        EXPECT_EQ(TeemoSkillTable::CheckCoin(c.type), c.covered) << "offer " << c.type << " with " << c.coins;
    }
}

} // namespace
