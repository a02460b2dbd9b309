// The defender table driven through its cards, chosen icons and message
// boxes: choosing up to five, the sixth refused, buying with coins (and not
// without), and every purchase already in the store when its box shows.
#include "screens/HeroSelect.h"

#include "text/TxtTrans.h"

#include "screens/MapBoardTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace qm;
using DefenderTable = test::MapBoardTest;

// Plays the defender table through taps on cards, chosen icons and message boxes, and checks the
// outcome on the screen, in HeroManage and in the store. Ownership, choices and coins are set
// before openMap, because the table fills itself from them in its first frame. storedRoster()
// resets HeroManage and reads it again, so it comes after the checks on the roster in memory, and
// later calls to Instance() work on what was read back.
bool has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
// Unlike a bare activeSelf() call, this accepts an empty handle and counts it as hidden.
bool shown(const Handle<GameObject>& object) { return object && object->activeSelf(); }

// One id for each of the eight kinds, all at level 1. They become owned, not chosen.
void ownAll() {
    for (int id : {40011, 40021, 40031, 40041, 40051, 40061, 40071, 40081}) HeroManage::Instance().addOwnHero(id);
}

TEST_F(DefenderTable, ShowsTheRosterAsStoredOwnedChosenAndForSale) {
    HeroManage::Instance().addOwnHero(40031);
    openMap(0);
    // A new player starts with 40011 chosen. The extra parentheses keep the commas of the list
    // from splitting the macro's arguments.
    EXPECT_EQ(chosenRow(), (std::vector<int>{40011}));
    // Each card is in one of three states: btn_use shows on a chosen one, btn_buy on one not yet
    // owned, and neither on one that is owned but not chosen.
    EXPECT_TRUE(shown(item(40011).btn_use));
    EXPECT_FALSE(shown(item(40011).btn_buy));
    EXPECT_FALSE(shown(item(40031).btn_use)) << "owned but not chosen";
    EXPECT_FALSE(shown(item(40031).btn_buy));
    EXPECT_TRUE(shown(item(40021).btn_buy));
    EXPECT_EQ(item(40021).lb_price->text, "50");
    EXPECT_EQ(item(40021).lb_name->text, "Hapai");
    EXPECT_EQ(item(40081).lb_price->text, "170");
    EXPECT_EQ(item(40081).img->sprite, "avartar/40081");
}

TEST_F(DefenderTable, ChoosesUpToFiveAndRefusesTheSixthWithItsMessage) {
    ownAll();
    openMap(0);
    // 40011 is already chosen, so four taps fill the five places.
    for (int id : {40021, 40031, 40041, 40051}) tap(card(id));
    const std::vector<int> five{40011, 40021, 40031, 40041, 40051};
    // The comparison includes the order: defenders stand in the order they were chosen. The
    // refusal below means nothing unless all five places are taken.
    ASSERT_EQ(HeroManage::Instance().heroList, five);
    EXPECT_EQ(chosenRow(), five);

    tap(card(40061));
    PopupOkScript* box = okBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lb_title->text, TxtTrans::sm18_OutOfSlot);
    EXPECT_EQ(box->lb_content->text, "You can only choose maximum 5 defenders\nto join in the map");
    EXPECT_EQ(HeroManage::Instance().heroList, five);
    EXPECT_FALSE(item(40061).isUse);
    EXPECT_EQ(storedRoster().heroList, five);
}

TEST_F(DefenderTable, UnchoosingByTheIconOrByTheCardGivesTheSameRoster) {
    ownAll();
    struct Case {
        const char* how;
        bool byIcon;
    };
    for (const Case c : {Case{"by the chosen icon", true}, Case{"by the card", false}}) {
        SCOPED_TRACE(c.how);
        // Both passes must start from 40011, 40031, 40041, in that order.
        HeroManage::Instance().addUseHero(40031);
        HeroManage::Instance().addUseHero(40041);
        openMap(0);
        ASSERT_EQ(chosenRow(), (std::vector<int>{40011, 40031, 40041}));
        tap(c.byIcon ? chosenIcon(40031) : card(40031));
        // chosenRow() counts every icon whose handle is still set, even one waiting to be
        // destroyed, so the removed icon needs this frame to go.
        frames(1);
        EXPECT_EQ(HeroManage::Instance().heroList, (std::vector<int>{40011, 40041}));
        EXPECT_EQ(chosenRow(), (std::vector<int>{40011, 40041}));
        EXPECT_FALSE(item(40031).isUse);
        EXPECT_FALSE(shown(item(40031).btn_use));
        EXPECT_EQ(storedRoster().heroList, (std::vector<int>{40011, 40041}));
        // Takes the roster back to 40011 alone. With 40041 left in, the next pass would add 40031
        // after it and the expected order would fail.
        HeroManage::Instance().removeUseHero(40041);
    }
}

TEST_F(DefenderTable, TheBuyBoxNamesTheDefenderAndItsPriceInYellow) {
    openMap(0);
    // The player has 12 coins and the price is 50, yet the box still opens: the coins are checked
    // only after Yes.
    tap(card(40021));
    PopupYesNo* box = yesNoBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lb_title->text, "Buy defender");
    EXPECT_EQ(box->lb_content->text,
              "To own Hapai, you need to spend <color=yellow>50</color> coins.\nTap OK to confirm");
    tap(box->btnNo->gameObject());
    EXPECT_FALSE(HeroManage::Instance().isBoughtHero(40021));
    EXPECT_EQ(HeroManage::COIN(), 12);
}

TEST_F(DefenderTable, BuyingSpendsTheCoinsOrRefusesAndWhatTheBoxSaysIsAlreadyStored) {
    struct Case {
        const char* what;
        int coins;
        // How many of the four owned defenders are chosen before the purchase, starting from
        // 40031.
        int alreadyChosen;  // besides Heiha
        int coinsAfter;
        bool bought, chosen;
        const char* title;
        const char* message;
    };
    // The price is 50, so 80 coins leave 30, 50 leave 0, and 49 are refused and stay. With five
    // already chosen the purchase still goes through, but the new defender isn't put in the row.
    const Case cases[] = {
        {"plenty of coins", 80, 0, 30, true, true, "Success", "Congratulations! You have owned Hapai!"},
        {"exactly the price", 50, 0, 0, true, true, "Success", "Congratulations! You have owned Hapai!"},
        {"one coin short", 49, 0, 49, false, false, "Out of coin", nullptr},
        {"five already chosen", 50, 4, 0, true, false, "Success", "Congratulations! You have owned Hapai!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty store must be there before HeroManage is reset, or the new roster could load
        // what the previous case saved.
        Prefs::openInMemory();
        HeroManage::resetForTests();
        HeroManage::COIN(c.coins);
        for (int id : {40031, 40041, 40051, 40061}) HeroManage::Instance().addOwnHero(id);
        // Four rounds choose 40031, 40041, 40051 and 40061, which with 40011 makes a full row of
        // five.
        for (int i = 0; i < c.alreadyChosen; ++i) HeroManage::Instance().addUseHero(40031 + 10 * i);
        openMap(0);

        tap(card(40021));
        ASSERT_NE(yesNoBox(), nullptr);
        tap(yesNoBox()->btnYes->gameObject());
        PopupOkScript* box = okBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->lb_title->text, c.title);
        // A null message means that the exact wording isn't fixed, only that there is some.
        if (c.message) EXPECT_EQ(box->lb_content->text, c.message);
        else EXPECT_FALSE(box->lb_content->text.empty()) << "the player is told why";
        EXPECT_EQ(item(40021).isBought, c.bought);
        EXPECT_EQ(shown(item(40021).btn_buy), !c.bought);
        EXPECT_EQ(item(40021).isUse, c.chosen);
        EXPECT_EQ(chosenIcon(40021) != nullptr, c.chosen);
        EXPECT_EQ(table().GetComponent<tableHeroPurchse>()->coinText->text, std::to_string(c.coinsAfter));

        // A new run reads the same roster back, as if the game stopped here.
        HeroManage& stored = storedRoster();
        // Nobody has tapped OK on the box yet, so the purchase must have been saved before the box
        // appeared, not when it closes.
        EXPECT_EQ(stored.coin, c.coinsAfter);
        EXPECT_EQ(stored.isBoughtHero(40021), c.bought);
        EXPECT_EQ(has(stored.heroList, 40021), c.chosen);
    }
}

} // namespace
