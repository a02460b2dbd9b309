#include "battle/BattleComponents.h"

void registerMonsterComponents() {}
