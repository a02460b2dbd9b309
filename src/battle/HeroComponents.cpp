#include "battle/BattleComponents.h"

void registerHeroComponents() {}
