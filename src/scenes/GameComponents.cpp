/*
 * Fills the component registry with the map, battle and popup components and with the hand
 * controls, each under a name and with its own configure function. Last, it gives the sharing code
 * a function for showing messages, so that errors there end in a popup.
 */
#include "scenes/GameComponents.h"

#include "battle/BattleComponents.h"
#include "camera/ClothesScale.h"
#include "camera/Mouse_drag_rotate_scale_control.h"
#include "camera/Mouse_drag_rotate_scale_control_ui.h"
#include "camera/Touch_drag_rotate_scale_control.h"
#include "camera/Touch_drag_rotate_scale_control_ui.h"
#include "map/MapItem.h"
#include "platform/ComponentRegistry.h"
#include "scenes/PopupLook.h"
#include "screens/PopupAlert.h"
#include "social/SharingController.h"

void registerGameComponents() {
    registerMapComponents();
    registerBattleComponents();
    registerPopupLook();
    // The hand controls of turnable models and movable pictures.
    qm::ComponentRegistry::add<Touch_drag_rotate_scale_control>("Touch_drag_rotate_scale_control", Touch_drag_rotate_scale_control::configure);
    // The name is a plain string that the compiler can't check against the type, so keep type,
    // name and configure function in step.
    qm::ComponentRegistry::add<Touch_drag_rotate_scale_control_ui>("Touch_drag_rotate_scale_control_ui", Touch_drag_rotate_scale_control_ui::configure);
    qm::ComponentRegistry::add<Mouse_drag_rotate_scale_control>("Mouse_drag_rotate_scale_control", Mouse_drag_rotate_scale_control::configure);
    qm::ComponentRegistry::add<Mouse_drag_rotate_scale_control_ui>("Mouse_drag_rotate_scale_control_ui", Mouse_drag_rotate_scale_control_ui::configure);
    qm::ComponentRegistry::add<ClothesScale>("ClothesScale", ClothesScale::configure);
    // Sharing reports its errors in the game's own message box.
    SharingController::showMessageBox = [](const std::string& title, const std::string& message) {
        // The function captures nothing, so it depends on no scene's objects.
        PopupAlert::createPopUpOK(title, message);
    };
}
