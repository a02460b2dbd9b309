#pragma once
// The battle commands of a script ({"build": [col, row], "hero": id},
// "upgrade", "sell", "target", "skill", "speed") for tools that play them
// outside the window: the loaded battle plays each through the panels'
// handlers (GridController::playCommand), which the battle also installs
// as the scripted input's command hook while it runs.
#include <nlohmann/json.hpp>

namespace scenes {

// Plays one command in the loaded play scene; false (and a log line) when
// there is no battle or it could not take the command.
bool playBattleCommand(const nlohmann::json& command);

} // namespace scenes
