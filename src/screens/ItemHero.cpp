/*
 * Runs one defender's entry through its states: for sale, owned and chosen. ClickMe picks the
 * action from isUse and isBought, and a confirmed purchase goes through OkBuyClick and OwnNewHero
 * to useHero when a slot is free. The two flags repeat what the roster holds, so each change is
 * made to both before UpdateShow redraws the entry.
 */
#include "screens/ItemHero.h"

#include "core/GS.h"
#include "screens/HeroSelect.h"
#include "screens/PopupAlert.h"
#include "screens/tableHeroPurchse.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"
#include "text/TxtTrans.h"

using namespace qm;

// Prices are listed for the level-one ids only; another id, such as 40012, gets the default of
// 110.
int ItemHero::returnCoinByIdHero(int id) {
    switch (id) {
    case 40011: return 30;
    case 40021: return 50;
    case 40031: return 70;
    case 40041: return 90;
    case 40051: return 110;
    case 40061: return 130;
    case 40071: return 150;
    case 40081: return 170;
    default: return 110;
    }
}

void ItemHero::SetInfo(int id, bool use, bool bought) {
    idHero = id;
    isUse = use;
    isBought = bought;
    if (img) img->sprite = "avartar/" + std::to_string(id);
    if (lb_price) lb_price->text = std::to_string(returnCoinByIdHero(id));
    UpdateShow();
}

void ItemHero::UpdateShow() {
    if (btn_buy) btn_buy->SetActive(!isBought);
    if (btn_use) btn_use->SetActive(isUse);
    if (lb_name) lb_name->text = GS::GetNameHero(idHero);
    // Refreshing the coin text on each redraw is how it follows a purchase: the price is taken off
    // before OwnNewHero leads here.
    if (tableHeroPurchse::instance) tableHeroPurchse::instance->updateCoinText();
}

void ItemHero::ClickMe() {
    SoundManager::playButtonCommon();
    if (isUse) {
        // Goes through the table, which calls updateStatusHeroRemoved on this item and also
        // removes its icon from the chosen row.
        if (HeroSelect::Instance) HeroSelect::Instance->updateStatusHeroListRemove(idHero);
        else updateStatusHeroRemoved();
        return;
    }
    if (isBought) {
        if (HeroManage::Instance().CanAddHeroUse()) useHero();
        else PopupAlert::createPopUpOK(TxtTrans::sm18_OutOfSlot, TxtTrans::sm19_outSlotMax5Defender);
        return;
    }
    const std::string message = TxtTrans::sm21_buyDefenderStart + GS::GetNameHero(idHero) +
                                TxtTrans::sm22_buyDefenderMiddle + "<color=yellow>" +
                                std::to_string(returnCoinByIdHero(idHero)) + "</color>" + TxtTrans::sm23_buyDefenderEnd +
                                "\n" + TxtTrans::sm24_TapOKToConfirm;
    PopupYesNo* box = PopupAlert::createPopUpYesNo(TxtTrans::sm20_buyDefender, message);
    // The answer comes later, when this item may be gone, so the callback keeps a handle and tests
    // it instead of holding a bare pointer.
    if (box)
        box->onClickYes = [self = Handle<ItemHero>(this)] {
            if (self) self->OkBuyClick();
        };
}

void ItemHero::PressInfo() {
    if (tableHeroPurchse::instance) tableHeroPurchse::instance->ShowHeroInfo(idHero);
}

void ItemHero::useHero() {
    isUse = true;
    HeroManage::Instance().addUseHero(idHero);
    UpdateShow();
    if (HeroSelect::Instance) HeroSelect::Instance->AddHeroSelected(idHero);
}

void ItemHero::OwnNewHero() {
    isBought = true;
    if (btn_buy) btn_buy->SetActive(false);
    HeroManage::Instance().addOwnHero(idHero);
    // With the slots full the defender is owned but not chosen. useHero redraws by itself, so
    // UpdateShow is needed only in the other case.
    if (HeroManage::Instance().CanAddHeroUse()) useHero();
    else UpdateShow();
}

void ItemHero::OkBuyClick() {
    HeroManage& roster = HeroManage::Instance();
    const int price = returnCoinByIdHero(idHero);
    if (isBought || roster.isBoughtHero(idHero)) return;  // a second confirmation of the same offer
    // Having exactly the price is enough: 30 coins buy the defender that costs 30.
    if (HeroManage::COIN() < price) {
        PopupAlert::createPopUpOK(TxtTrans::sm06_OutOfCoin, TxtTrans::ms01_NotEnoughCoins);
        return;
    }
    // The coins go with the new defender in the roster's one write, so the
    // store never holds the coins spent without the defender bought.
    roster.coin -= price;
    OwnNewHero();
    PopupAlert::createPopUpOK(TxtTrans::i02_Success, TxtTrans::sm16_CongratulationOwnDefender +
                                                         GS::GetNameHero(idHero) +
                                                         TxtTrans::sm17_CongratulationOwnDefenderEnd);
}

void ItemHero::updateStatusHeroRemoved() {
    isUse = false;
    HeroManage::Instance().removeUseHero(idHero);
    UpdateShow();
}
