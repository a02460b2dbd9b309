#include "scenes/GameComponents.h"

#include "battle/BattleComponents.h"
#include "map/MapItem.h"
#include "scenes/PopupLook.h"

void registerGameComponents() {
    registerMapComponents();
    registerBattleComponents();
    registerPopupLook();
}
