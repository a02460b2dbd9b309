/*
 * Passes a script's command to the running battle and returns its answer, or logs the whole
 * command and returns false when no battle exists.
 */
#include "scenes/BattleScript.h"

#include "battle/GridController.h"
#include "platform/Log.h"

namespace scenes {

bool playBattleCommand(const nlohmann::json& command) {
    if (GridController* grid = GridController::instance) return grid->playCommand(command);
    qm::Log::warning("Battle command " + command.dump() + ": no battle in this scene");
    return false;
}

} // namespace scenes
