#include "scenes/GameComponents.h"

#include "battle/BattleComponents.h"
#include "map/MapItem.h"

void registerGameComponents() {
    registerMapComponents();
    registerBattleComponents();
}
