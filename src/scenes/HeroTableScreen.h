#pragma once
// The map board's defender table, built under the screen's safe area: the
// row of chosen defenders (five places), the coins, the eight defender
// kinds in a sideways list with their prices and information buttons, and
// the close and next buttons. It starts hidden (the map board shows it when
// a map is chosen); its root carries the table's HeroSelect and
// tableHeroPurchse. Information goes to `sheet`.
#include "platform/GameObject.h"

class HeroInfoTable;
class HeroSelect;
class LanguageIndexScene;

namespace scenes {

HeroSelect* buildHeroTable(qm::GameObject* safeArea, HeroInfoTable* sheet, LanguageIndexScene* words);

} // namespace scenes
