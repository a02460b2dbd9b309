#include "sim/Bots.h"

#include "battle/GridController.h"
#include "battle/HealthBarController.h"
#include "battle/MonsterModel.h"
#include "data/HeroData.h"
#include "data/ItemData.h"
#include "map/Map.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "scenes/BattleScript.h"
#include "storage/HeroManage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace sim {
namespace {

using Type = GridItemModel::Type;

class IdleBot : public Bot {
public:
    void tick(GridController&, long long) override {}
};

// What a defender row offers, as its information sheet shows it.
double damagePerSecond(const Hero* row) {
    if (!row || row->atkSpeed <= 0) return 0;
    return row->atkPower / row->atkSpeed;
}
double rangeInCells(const Hero* row) { return row ? row->atkRange / 64.0 : 0; }

// The greedy player. Twice a game second it looks at the map:
//  - danger first: a soldier a few cells from the Mother Tree calls for a
//    skill (storm to hold them, lightning for a crowd or a big one, poison,
//    the shield when lives run short), one skill every few seconds;
//  - the purse next: of every build (a chosen kind on a free cell) and every
//    upgrade it can see, the one with most damage per mushroom over the road
//    in reach, road already guarded counting less (so every path gets its
//    share); when that one is out of reach it waits for it, unless a
//    cheaper one is nearly as good;
//  - the focus: while no soldier is near the defenders that reach it, a tree
//    that hides a defender, else the one that pays most for its fill;
//    otherwise the soldier furthest along, for the critical hits (marking
//    him is also how the focus leaves a tree, as a player's tap does).
class GreedyBot : public Bot {
public:
    void tick(GridController& grid, long long frame) override {
        if (grid.isFinishedGame || grid.listPath.empty()) return;
        if (frame % kThinkEvery != 0) return;
        if (road_.empty()) learnRoad(grid);
        const double now = qm::Time::timeAsDouble();
        useSkills(grid, now);
        spend(grid);
        focus(grid);
    }

private:
    static constexpr int kThinkEvery = 30;  // real ticks

    struct Soldier {
        MonsterModel* model;
        int col, row;
        int left;   // cells to the Mother Tree
        float hp;   // as its health bar shows
    };

    // Road cells in walking order of every path, with the cells left to walk.
    struct RoadCell {
        int col, row, left;
    };
    std::vector<RoadCell> road_;
    double lastSkill_ = -1e9;

    void learnRoad(const GridController& grid) {
        for (const auto& path : grid.listPath)
            for (size_t i = 0; i < path.size(); ++i)
                road_.push_back({static_cast<int>(std::lround(path[i].x)), static_cast<int>(std::lround(path[i].y)),
                                 static_cast<int>(path.size() - i)});
    }

    static bool inReach(const RoadCell& c, int col, int row, double range) {
        const double dx = c.col - col, dy = c.row - row;
        return dx * dx + dy * dy <= (range + 0.35) * (range + 0.35);
    }

    // The damage a second already standing over each road cell (of every
    // path), from the defenders and towers on the map.
    std::vector<double> guarded(const GridController& grid) const {
        std::vector<double> cover(road_.size(), 0);
        for (int c = 0; c < Map::COL; ++c)
            for (int r = 0; r < Map::ROW; ++r) {
                const GridItemModel* cell = grid.cellAt(c, r);
                if (!cell || (cell->type != Type::HERO && cell->type != Type::TOWER)) continue;
                const Hero* row = grid.heroRow(cell->id);
                for (size_t i = 0; i < road_.size(); ++i)
                    if (inReach(road_[i], c, r, rangeInCells(row))) cover[i] += damagePerSecond(row);
            }
        return cover;
    }

    // What `dps` more over the road in reach of a cell is worth: the last
    // stretch before the Mother Tree counts more (a soldier stopped there is
    // a life saved), and road that is guarded already counts less, so every
    // path gets its share.
    double worth(const std::vector<double>& cover, int col, int row, double range, double dps) const {
        double value = 0;
        for (size_t i = 0; i < road_.size(); ++i)
            if (inReach(road_[i], col, row, range))
                value += (road_[i].left <= 6 ? 1.5 : 1.0) * dps / (1.0 + cover[i] / kGuard);
        return value;
    }
    // Damage a second over a road cell at which it counts half.
    static constexpr double kGuard = 400;

    std::vector<Soldier> soldiers(const GridController& grid) const {
        std::vector<Soldier> out;
        for (const qm::Handle<MonsterModel>& h : grid.monsterList) {
            MonsterModel* m = h.get();
            if (!m || m->hasEnded()) continue;
            const size_t p = static_cast<size_t>(m->pathNum - 1);
            const int length = p < grid.listPath.size() ? static_cast<int>(grid.listPath[p].size()) : 0;
            const float hp = m->healthController ? m->healthController->current : 0;
            out.push_back({m, m->lastX, m->lastY, std::max(0, length - m->cellNum), hp});
        }
        return out;
    }

    static int charges(int skill) {
        const auto slot = HeroManage::teemoSkillSlot(skill);
        return slot ? HeroManage::Instance().teemoSkillNum[static_cast<size_t>(*slot)] : 0;
    }
    bool fire(int skill, double now) {
        if (charges(skill) <= 0) return false;
        if (!play({{"skill", skill}})) return false;
        lastSkill_ = now;
        return true;
    }

    // The skills are few (a new player has six charges in all): they are
    // kept for the moment soldiers are about to reach the Mother Tree.
    void useSkills(const GridController& grid, double now) {
        if (now - lastSkill_ < 5.5) return;
        const std::vector<Soldier> all = soldiers(grid);
        int close = 0, veryClose = 0;
        float closeHp = 0;
        for (const Soldier& s : all) {
            if (s.left <= 3) ++close, closeHp += s.hp;
            if (s.left <= 1) ++veryClose;
        }
        const int lives = grid.lives();
        const bool danger = veryClose >= 2 || (veryClose >= 1 && (lives <= 5 || closeHp >= 20000)) || close >= 4;
        if (!danger) return;
        if (veryClose > 0 && lives <= 3 && fire(85001, now)) return;
        if (close >= 3 && fire(84001, now)) return;
        if ((closeHp >= 20000 || close >= 3) && fire(81001, now)) return;
        if (fire(83001, now)) return;
        if (all.size() >= 8 && grid.heroList.size() >= 3 && fire(82001, now)) return;
        if (fire(81001, now)) return;
        if (fire(84001, now)) return;
        if (veryClose > 0 && fire(85001, now)) return;
    }

    struct Option {
        bool build = false;
        int col = 0, row = 0, hero = 0, cost = 0;
        double value = 0;
    };

    void spend(GridController& grid) {
        std::vector<Option> options;
        const std::vector<double> cover = guarded(grid);
        const std::vector<int>& chosen = HeroManage::Instance().heroList;
        for (int c = 0; c < Map::COL; ++c)
            for (int r = 1; r < Map::ROW - 1; ++r) {
                const GridItemModel* cell = grid.cellAt(c, r);
                if (!cell) continue;
                if (cell->type == Type::NONE) {
                    for (int id : chosen) {
                        const Hero* row = grid.heroRow(id);
                        if (!row || row->buildCost <= 0) continue;
                        const double v = worth(cover, c, r, rangeInCells(row), damagePerSecond(row));
                        if (v > 0) options.push_back({true, c, r, id, row->buildCost, v});
                    }
                } else if (cell->type == Type::HERO && cell->level < 3) {
                    const Hero* now = grid.heroRow(cell->id);
                    const Hero* next = grid.heroRow(cell->id + 1);
                    if (!now || !next || next->buildCost <= 0) continue;
                    // What it adds over what it gives already (its own share taken out).
                    const double v = worth(cover, c, r, rangeInCells(next), damagePerSecond(next)) -
                                     worth(cover, c, r, rangeInCells(now), damagePerSecond(now));
                    // Upgrading also keeps a free cell for later.
                    if (v > 0) options.push_back({false, c, r, cell->id, next->buildCost, v * 1.1});
                }
            }
        if (options.empty()) return;
        auto worth = [](const Option& o) { return o.value / o.cost; };
        std::sort(options.begin(), options.end(), [&](const Option& a, const Option& b) {
            if (worth(a) != worth(b)) return worth(a) > worth(b);
            if (a.col != b.col) return a.col < b.col;
            if (a.row != b.row) return a.row < b.row;
            return a.hero < b.hero;
        });
        const double best = worth(options.front());
        for (const Option& o : options) {
            if (worth(o) < 0.8 * best) return;  // worth saving for the best one
            if (o.cost > grid.purse()) continue;
            const nlohmann::json at = nlohmann::json::array({o.col, o.row});
            if (o.build) play({{"build", at}, {"hero", o.hero}});
            else play({{"upgrade", at}});
            return;  // one purchase a look; the next look sees the new map
        }
    }

    // The cells a tree covers and its record.
    struct Tree {
        int col, row;
        qm::GameObject* object;
        bool hidesDefender;
        double payPerFill;
    };

    std::vector<Tree> trees(const GridController& grid) const {
        std::vector<Tree> out;
        std::set<const qm::GameObject*> seen;
        const ItemData* items = ItemData::Instance;
        for (int c = 0; c < Map::COL; ++c)
            for (int r = 0; r < Map::ROW; ++r) {
                const GridItemModel* cell = grid.cellAt(c, r);
                if (!cell || (cell->type != Type::ITEM && cell->type != Type::RANDOM)) continue;
                qm::GameObject* object = cell->refObject.get();
                if (!object || !object->activeInHierarchy() || !seen.insert(object).second) continue;
                const Item* row = items ? items->getItemById(cell->id) : nullptr;
                const double pay = row && row->hp > 0 ? static_cast<double>(row->mushroom) / row->hp : 0;
                out.push_back({c, r, object, static_cast<bool>(cell->hideHero), pay});
            }
        return out;
    }

    // Defenders whose reach covers a cell.
    std::vector<std::pair<int, int>> coverers(const GridController& grid, int col, int row, int w = 1,
                                              int h = 1) const {
        std::vector<std::pair<int, int>> out;
        for (int c = 0; c < Map::COL; ++c)
            for (int r = 0; r < Map::ROW; ++r) {
                const GridItemModel* cell = grid.cellAt(c, r);
                if (!cell || (cell->type != Type::HERO && cell->type != Type::TOWER)) continue;
                const double range = rangeInCells(grid.heroRow(cell->id)) + 0.5;
                bool covers = false;
                for (int dc = 0; dc < w && !covers; ++dc)
                    for (int dr = 0; dr < h && !covers; ++dr) {
                        const double dx = c - (col + dc), dy = r - (row + dr);
                        covers = dx * dx + dy * dy <= range * range;
                    }
                if (covers) out.push_back({c, r});
            }
        return out;
    }

    void focus(GridController& grid) {
        const std::vector<Soldier> all = soldiers(grid);
        qm::GameObject* current = grid.atkTarget.get();
        const bool onTree = current && !current->CompareTag("enemy");

        // A tree, while the defenders that reach it have no soldier near.
        std::optional<Tree> pick;
        for (const Tree& t : trees(grid)) {
            const auto near = coverers(grid, t.col, t.row, 2, 2);
            if (near.empty()) continue;
            bool busy = false;
            for (const Soldier& s : all)
                for (auto [c, r] : near) {
                    const double range = rangeInCells(grid.heroRow(grid.cellAt(c, r)->id)) + 1.5;
                    const double dx = s.col - c, dy = s.row - r;
                    if (dx * dx + dy * dy <= range * range) busy = true;
                }
            if (busy) continue;
            if (!pick || (t.hidesDefender && !pick->hidesDefender) ||
                (t.hidesDefender == pick->hidesDefender && t.payPerFill > pick->payPerFill))
                pick = t;
        }
        if (pick) {
            if (current != pick->object)
                play({{"target", nlohmann::json::array({pick->col, pick->row})}});
            return;
        }
        // Off a tree when soldiers come near it, or onto the lead soldier
        // when nothing is marked.
        if (!onTree && grid.atkTarget) return;
        // The soldier furthest along that a defender reaches.
        const Soldier* lead = nullptr;
        for (const Soldier& s : all)
            if ((!lead || s.left < lead->left) && !coverers(grid, s.col, s.row).empty()) lead = &s;
        if (lead) play({{"target", nlohmann::json::array({lead->col, lead->row})}});
    }
};

} // namespace

bool Bot::play(const nlohmann::json& command) {
    if (!scenes::playBattleCommand(command)) return false;
    if (onCommand) onCommand(command);
    return true;
}

std::unique_ptr<Bot> makeBot(const std::string& name) {
    if (name == "idle") return std::make_unique<IdleBot>();
    if (name == "greedy") return std::make_unique<GreedyBot>();
    return nullptr;
}

const std::vector<std::pair<std::string, std::string>>& botList() {
    static const std::vector<std::pair<std::string, std::string>> bots = {
        {"idle", "does nothing: the Mother Tree's fate without a player"},
        {"greedy",
         "builds and upgrades for the most damage per mushroom over the road in reach, sharing it over "
         "every path; clears trees between fights "
         "(those hiding a defender first), focuses the soldier furthest along, and fires skills when "
         "soldiers near the Mother Tree"},
    };
    return bots;
}

} // namespace sim
