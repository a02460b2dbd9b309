#pragma once
// The battle commands of a script ({"build": [col, row], "hero": id},
// "upgrade", "sell", "target", "skill", "speed"), played through the same
// handlers as the panels, as if the player had tapped the cell and then
// the button. A command the battle cannot take now (no battle, a cell of
// the wrong kind, a defender not chosen for the map) is logged as
// "Script: ..." and skipped.
#include <nlohmann/json.hpp>

namespace scenes {

// Plays one command in the loaded play scene; false (and a log line) when
// it could not be played.
bool playBattleCommand(const nlohmann::json& command);

// Hands every scripted battle command to playBattleCommand.
void installBattleCommands();

} // namespace scenes
