/*
 * Runs the controller, monster and hero registrations, in that order.
 */
#include "battle/BattleComponents.h"

void registerBattleComponents() {
    registerControllerComponents();
    registerMonsterComponents();
    registerHeroComponents();
}
