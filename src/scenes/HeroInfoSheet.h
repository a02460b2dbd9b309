#pragma once
// The defender information sheet's popup, built under a screen's safe area:
// the portrait and level buttons on the left, the numbers of the normal
// attack and the skill on the right, paging arrows and the close button.
// It starts hidden; `HeroInfoTable::showSheet(id, buff, isBattleDefender)`
// fills and opens it (the controller's game object is the popup's root).
#include "platform/GameObject.h"

class HeroInfoTable;

namespace scenes {

HeroInfoTable* buildHeroInfoSheet(qm::GameObject* safeArea);

} // namespace scenes
