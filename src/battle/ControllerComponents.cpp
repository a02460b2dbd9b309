#include "battle/BattleComponents.h"

void registerControllerComponents() {}
