#include "scenes/GameComponents.h"

#include "battle/BattleComponents.h"
#include "map/MapItem.h"
#include "scenes/PopupLook.h"
#include "screens/PopupAlert.h"
#include "social/SharingController.h"

void registerGameComponents() {
    registerMapComponents();
    registerBattleComponents();
    registerPopupLook();
    // Sharing reports its errors in the game's own message box.
    SharingController::showMessageBox = [](const std::string& title, const std::string& message) {
        PopupAlert::createPopUpOK(title, message);
    };
}
