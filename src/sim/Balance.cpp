#include "sim/Balance.h"

#include <algorithm>
#include <cstdio>

namespace sim {

double LevelResult::margin() const {
    const double spare = bot.startMushrooms > 0 ? static_cast<double>(bot.purse) / bot.startMushrooms : 0;
    return bot.lives + std::clamp(spare, 0.0, 0.99);
}

std::vector<int> rosterForLevel(int world, int map) {
    if (world == 0 && map == 0) return newPlayerHeroes();
    return {40011, 40021};
}

std::vector<LevelResult> playAllLevels(const BalanceOptions& o) {
    std::vector<LevelResult> results;
    for (int world = 0; world < o.worlds; ++world)
        for (int map = 0; map < o.maps; ++map) {
            BattleOptions b;
            b.world = world;
            b.map = map;
            b.seed = o.seed;
            b.maxMinutes = o.maxMinutes;
            b.heroes = rosterForLevel(world, map);
            b.log = o.log;
            LevelResult r;
            r.world = world;
            r.map = map;
            b.bot = o.bot;
            r.bot = runBattle(b);
            b.bot = "idle";
            r.idle = runBattle(b);
            results.push_back(r);
        }
    return results;
}

std::vector<std::string> balanceFaults(const std::vector<LevelResult>& results) {
    std::vector<std::string> faults;
    auto name = [](const LevelResult& r) { return std::to_string(r.world) + "/" + std::to_string(r.map); };
    for (size_t i = 0; i < results.size(); ++i) {
        const LevelResult& r = results[i];
        if (r.bot.result != "win" || r.bot.stars < 1)
            faults.push_back(name(r) + ": the bot does not win (" + r.bot.result + " at wave " +
                             std::to_string(r.bot.wave) + "/" + std::to_string(r.bot.waves) + ")");
        const bool tutorial = r.world == 0 && r.map == 0;
        if (!tutorial && r.idle.result != "fail")
            faults.push_back(name(r) + ": left undefended it ends in " + r.idle.result + ", not a fail");
        if (i > 0 && results[i - 1].world == r.world && r.bot.result == "win" && results[i - 1].bot.result == "win") {
            const double before = results[i - 1].margin(), now = r.margin();
            if (now > before + kMarginTolerance) {
                char text[160];
                std::snprintf(text, sizeof text, "%s: the bot's margin grows from %.2f to %.2f (more than %.1f)",
                              name(r).c_str(), before, now, kMarginTolerance);
                faults.push_back(text);
            }
        }
    }
    return faults;
}

std::string balanceTable(const std::vector<LevelResult>& results) {
    std::string out = "| level | bot | stars | lives | spare | game s | idle | margin |\n"
                      "|---|---|---|---|---|---|---|---|\n";
    for (const LevelResult& r : results) {
        char line[200];
        std::snprintf(line, sizeof line, "| %d/%d | %s | %d | %d | %d | %.0f | %s | %.2f |\n", r.world, r.map,
                      r.bot.result.c_str(), r.bot.stars, r.bot.lives, r.bot.purse, r.bot.gameSeconds,
                      r.idle.result.c_str(), r.margin());
        out += line;
    }
    return out;
}

} // namespace sim
