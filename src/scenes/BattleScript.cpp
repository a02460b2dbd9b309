#include "scenes/BattleScript.h"

#include "battle/GridController.h"
#include "battle/MonsterModel.h"
#include "battle/skill_timo_controller.h"
#include "core/GS.h"
#include "map/Map.h"
#include "platform/GameObject.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "storage/HeroManage.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace scenes {
namespace {

using qm::Log;

bool refuse(const std::string& why) {
    Log::warning("Script: " + why);
    return false;
}

std::string cellText(int col, int row) { return std::to_string(col) + "," + std::to_string(row); }

// The [col, row] of a command, or none (logged).
std::optional<std::pair<int, int>> cellOf(const nlohmann::json& command, const char* kind) {
    const nlohmann::json& at = command[kind];
    if (!at.is_array() || at.size() != 2 || !at[0].is_number_integer() || !at[1].is_number_integer()) {
        refuse(std::string(kind) + " wants [col, row]");
        return std::nullopt;
    }
    return std::make_pair(at[0].get<int>(), at[1].get<int>());
}

// Selects a cell as a tap on it would, and gives its record.
GridItemModel* select(GridController& grid, int col, int row) {
    GridItemModel* cell = grid.cellAt(col, row);
    if (!cell) return nullptr;
    grid.HideAllPanelsHero();
    grid.colSel = col;
    grid.rowSel = row;
    return cell;
}

qm::Vector3 positionOf(const GridItemModel& cell, int col, int row) {
    if (qm::GameObject* o = cell.refObject.get()) return o->transform()->position();
    return GridController::cellAnchor(col, row);
}

bool build(GridController& grid, const nlohmann::json& command) {
    auto at = cellOf(command, "build");
    if (!at) return false;
    const auto [col, row] = *at;
    if (!command.contains("hero") || !command["hero"].is_number_integer()) return refuse("build wants a \"hero\" id");
    const int hero = command["hero"].get<int>();
    const auto& chosen = HeroManage::Instance().heroList;
    if (std::find(chosen.begin(), chosen.end(), hero) == chosen.end())
        return refuse("build " + std::to_string(hero) + ": not among the defenders chosen for this map");
    GridItemModel* cell = select(grid, col, row);
    if (!cell || cell->type != GridItemModel::Type::NONE)
        return refuse("build at " + cellText(col, row) + ": not an empty cell");
    grid.ShowAddHeroPanel(positionOf(*cell, col, row));
    grid.handleButtonHero(hero);
    return true;
}

bool upgradeOrSell(GridController& grid, const nlohmann::json& command, bool upgrade) {
    const char* kind = upgrade ? "upgrade" : "sell";
    auto at = cellOf(command, kind);
    if (!at) return false;
    const auto [col, row] = *at;
    GridItemModel* cell = select(grid, col, row);
    const bool tower = cell && cell->type == GridItemModel::Type::TOWER;
    if (!cell || (cell->type != GridItemModel::Type::HERO && !tower))
        return refuse(std::string(kind) + " at " + cellText(col, row) + ": no defender there");
    grid.refreshUpgradePanel(tower, positionOf(*cell, col, row) + Map::VEC_CellH_HALF);
    if (upgrade) {
        // The panel offers no upgrade for a tower or a defender at the top level.
        if (tower || cell->level >= 3) {
            grid.HideAllPanelsHero();
            return refuse("upgrade at " + cellText(col, row) + ": nothing to upgrade to");
        }
        grid.upgradeHero();
    } else {
        grid.sellHero();
    }
    return true;
}

bool target(GridController& grid, const nlohmann::json& command) {
    auto at = cellOf(command, "target");
    if (!at) return false;
    const auto [col, row] = *at;
    qm::GameObject* chosen = nullptr;
    if (GridItemModel* cell = grid.cellAt(col, row);
        cell && (cell->type == GridItemModel::Type::ITEM || cell->type == GridItemModel::Type::RANDOM))
        chosen = cell->refObject.get();
    if (!chosen) {
        // The monster nearest the cell.
        const qm::Vector3 anchor = GridController::cellAnchor(col, row);
        float best = std::numeric_limits<float>::max();
        for (const qm::Handle<MonsterModel>& m : grid.monsterList) {
            MonsterModel* monster = m.get();
            if (!monster) continue;
            qm::Vector3 d = monster->transform()->position() - anchor;
            d.y = 0;
            const float dist = glm::length(d);
            if (dist < best) best = dist, chosen = monster->gameObject();
        }
    }
    if (!chosen) return refuse("target at " + cellText(col, row) + ": no tree there and no monster on the map");
    grid.HideAllPanelsHero();
    grid.atkTarget = chosen;
    grid.setTargetLocationSymbol();
    return true;
}

bool skill(const nlohmann::json& command) {
    if (!command["skill"].is_number_integer()) return refuse("skill wants a Mother Tree skill id");
    const int id = command["skill"].get<int>();
    const int button = skill_timo_controller::buttonOfSkill(id);
    skill_timo_controller* skills = skill_timo_controller::instance;
    if (button < 1 || button > 5) return refuse("skill " + std::to_string(id) + ": no such Mother Tree skill");
    if (!skills) return refuse("skill " + std::to_string(id) + ": no skill buttons in this scene");
    switch (button) {
        case 1: skills->press_skill_1(); break;
        case 2: skills->press_skill_2(); break;
        case 3: skills->press_skill_3(); break;
        case 4: skills->press_skill_4(); break;
        default: skills->press_skill_5(); break;
    }
    return true;
}

bool speed(const nlohmann::json& command) {
    const nlohmann::json& v = command["speed"];
    if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 2) return refuse("speed wants 0, 1 or 2");
    GS::setTimeScale(static_cast<GS::TimeStatusValue>(v.get<int>()));
    return true;
}

} // namespace

bool playBattleCommand(const nlohmann::json& command) {
    if (!command.is_object()) return refuse("a command is an object");
    if (command.contains("speed")) return speed(command);
    GridController* grid = GridController::instance;
    if (command.contains("skill")) return grid ? skill(command) : refuse("skill: no battle in this scene");
    const char* kinds[] = {"build", "upgrade", "sell", "target"};
    const char* kind = nullptr;
    for (const char* k : kinds)
        if (command.contains(k)) kind = k;
    if (!kind) return refuse("not a battle command: " + command.dump());
    if (!grid) return refuse(std::string(kind) + ": no battle in this scene");
    if (grid->isFinishedGame) return refuse(std::string(kind) + ": the battle is over");
    const std::string k = kind;
    if (k == "build") return build(*grid, command);
    if (k == "upgrade") return upgradeOrSell(*grid, command, true);
    if (k == "sell") return upgradeOrSell(*grid, command, false);
    return target(*grid, command);
}

void installBattleCommands() {
    qm::InputScript::setCommandHook([](const nlohmann::json& command) { playBattleCommand(command); });
}

} // namespace scenes
