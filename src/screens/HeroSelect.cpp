/*
 * Builds the row of chosen defenders and the list of all kinds, and keeps both in step with the
 * roster in HeroManage. Start fills them through the factory functions, which must be set before
 * it runs. Un-choosing from either side comes through updateStatusHeroListRemove, which updates
 * the roster and then drops the icon.
 */
#include "screens/HeroSelect.h"

#include "platform/Log.h"
#include "screens/ItemChoose.h"
#include "screens/ItemHero.h"
#include "screens/SelectMapManager.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"

using namespace qm;

void HeroSelect::Start() {
    HeroManage& roster = HeroManage::Instance();
    // A copy, so the loop does not depend on the roster's own list staying unchanged while icons
    // are made.
    const std::vector<int> chosen = roster.heroList;
    for (int id : chosen) AddHeroSelected(id);
    if (!itemHeroInList) return;
    for (int id : idHeroList) {
        ItemHero* item = itemHeroInList(listParent ? listParent.get() : gameObject());
        if (!item) continue;
        item->SetInfo(id, roster.isUseHero(id), roster.isBoughtHero(id));
        listHero.emplace_back(item);
    }
}

void HeroSelect::onClickOk() {
    SoundManager::playButtonCommon();
    if (SelectMapManager::Instance) SelectMapManager::Instance->afterClickOkHeroTable();
}

void HeroSelect::onClickClose1() {
    SoundManager::playButtonCommon();
    if (SelectMapManager::Instance) SelectMapManager::Instance->afterCloseHeroTabel();
}

void HeroSelect::AddHeroSelected(int idHero) {
    if (!itemSelectedHero) return;
    ItemChoose* icon = itemSelectedHero(bg1Parent ? bg1Parent.get() : gameObject());
    if (!icon) return;
    icon->SetInfo(idHero);
    icon->gameObject()->SetActive(true);
    listHeroChoose.emplace_back(icon);
}

void HeroSelect::removeHeroInSelectedPanel(int idHero1) {
    for (auto it = listHeroChoose.begin(); it != listHeroChoose.end(); ++it) {
        ItemChoose* icon = it->get();
        if (!icon || icon->IDHero != idHero1) continue;
        // Out of the layout at once: the row closes up in this frame.
        icon->gameObject()->SetActive(false);
        Destroy(icon->gameObject());
        // Erasing invalidates the iterator, so the method must return here and not go on with the
        // loop.
        listHeroChoose.erase(it);
        return;
    }
}

void HeroSelect::updateStatusHeroListRemove(int idHero1) {
    // The list item takes the defender off the roster itself, so the roster is called directly
    // only when no item exists, as when itemHeroInList was not set.
    if (ItemHero* item = itemOf(idHero1)) {
        item->updateStatusHeroRemoved();
    } else {
        HeroManage::Instance().removeUseHero(idHero1);
    }
    removeHeroInSelectedPanel(idHero1);
}

ItemHero* HeroSelect::itemOf(int idHero) const {
    for (const auto& h : listHero)
        if (ItemHero* item = h.get(); item && item->idHero == idHero) return item;
    return nullptr;
}
