/*
 * Puts the adverts, the share popups and the play-time panels into the HUD's safe area, then links
 * the last two to the top bar and the battle's controller.
 */
#include "scenes/BattleServices.h"

#include "battle/GamePlayController.h"
#include "platform/Handle.h"
#include "scenes/HouseAdCards.h"
#include "scenes/PlayTimePanels.h"
#include "scenes/SharePopups.h"
#include "screens/TopbarUIController.h"
#include "social/SharingController.h"

using namespace qm;

namespace scenes {

void buildBattleServices(const BattleWorld& world, const BattleHud& hud) {
    addAdverts(hud.safeArea);
    SharingController* sharing = buildSharePopups(hud.safeArea);
    // Closing a share popup hands the screen back to the top bar.
    sharing->onSharePopupClosed = [bar = Handle<TopbarUIController>(hud.topbar)] {
        // The handle is tested when a popup closes, since the top bar may be gone by then.
        if (bar) bar->after_close_popup_Share();
    };
    // A world without this controller gets no play-time panels.
    if (GamePlayController* play = world.play) {
        play->SetPlaytimePlanel = buildSetPlaytimePanel(hud.safeArea);
        play->EndPlaytimePlanel = buildEndPlaytimePanel(hud.safeArea);
    }
}

} // namespace scenes
