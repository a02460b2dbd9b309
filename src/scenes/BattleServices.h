#pragma once
// What the battle adds around its screen: the advert scheduler with the
// house cards, sharing with its two popups (the win screen's share), and the
// play-time panels that a replay or the next map may have to show.
#include "scenes/BattleHud.h"
#include "scenes/BattleWorld.h"

namespace scenes {

void buildBattleServices(const BattleWorld& world, const BattleHud& hud);

} // namespace scenes
