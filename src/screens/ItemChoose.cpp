#include "screens/ItemChoose.h"

#include <string>

#include "screens/HeroSelect.h"
#include "sound/SoundManager.h"

void ItemChoose::SetInfo(int id) {
    IDHero = id;
    if (img) img->sprite = "avartar/" + std::to_string(id);
}

void ItemChoose::press_me() {
    SoundManager::playButtonCommon();
    if (!HeroSelect::Instance) return;
    // The list item's un-choosing takes this icon out of the row too.
    HeroSelect::Instance->updateStatusHeroListRemove(IDHero);
}
