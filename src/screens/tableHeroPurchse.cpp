/*
 * Opens a defender's information sheet from the table and writes the coin total, skipping
 * whichever of the two is not wired.
 */
#include "screens/tableHeroPurchse.h"

#include <string>

#include "screens/HeroInfoTable.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"

void tableHeroPurchse::ShowHeroInfo(int idhero) {
    SoundManager::playButtonCommon();
    if (popupHeroInfo) popupHeroInfo->showSheet(idhero, 1, false);
}

void tableHeroPurchse::updateCoinText() {
    if (coinText) coinText->text = std::to_string(HeroManage::COIN());
}
