#pragma once
// Players for the simulator. A bot sees what the player sees on the screen
// (the cells, the paths, the purse, the prices and ranges on the panels and
// the information sheet, the monsters on the map with their health bars,
// the trees and what the map shows under them, the skill counts) and acts
// only through the battle commands a player's taps give (build, upgrade,
// sell, target, skill). It never reads the wave table.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class GridController;

namespace sim {

class Bot {
public:
    virtual ~Bot() = default;
    // Called before every real tick of the battle; `frame` counts them from 0.
    virtual void tick(GridController& grid, long long frame) = 0;

    // Hears every command the bot gave that the battle took, so the bot's
    // battle can be written down as a script and replayed.
    std::function<void(const nlohmann::json& command)> onCommand;

protected:
    // Plays a battle command through the panels' handlers, as the script does.
    bool play(const nlohmann::json& command);
};

// The bot of that name, or none.
std::unique_ptr<Bot> makeBot(const std::string& name);

// Every bot: name and what it does.
const std::vector<std::pair<std::string, std::string>>& botList();

} // namespace sim
