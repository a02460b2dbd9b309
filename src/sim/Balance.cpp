/*
 * Plays each level twice through runBattle(), once with the chosen bot and once idle, then checks
 * the pairs against the balance rules and prints them. playAllLevels() plays them here or in
 * forked children that report through files. Both ways return the results world by world in map
 * order, whichever child ends first. balanceFaults() relies on that order, because it compares
 * each level with the entry before it.
 */
#include "sim/Balance.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace sim {

double LevelResult::margin() const {
    // The spare share stays below 1, so it can never outweigh a life. With 5 lives and 30 of 120
    // mushrooms the margin is 5.25; with 300 of 120 it is 5.99. A level without start mushrooms
    // gets no share.
    const double spare = bot.startMushrooms > 0 ? static_cast<double>(bot.purse) / bot.startMushrooms : 0;
    return bot.lives + std::clamp(spare, 0.0, 0.99);
}

std::vector<int> rosterForLevel(int world, int map) {
    if (world == 0 && map == 0) return newPlayerHeroes();
    return {40011, 40021};
}

namespace {

LevelResult playLevel(const BalanceOptions& o, int world, int map) {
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
    // Only the player changes between the two runs; seed, roster and time limit stay the same, so
    // the results can be compared.
    b.bot = "idle";
    r.idle = runBattle(b);
    return r;
}

nlohmann::json withStart(const BattleSummary& s) {
    nlohmann::json j = s.toJson();
    // margin() divides by this figure, so it is written along with the summary.
    j["start_mushrooms"] = s.startMushrooms;
    return j;
}

// Each level in a child process of its own, at most `jobs` at once; a child
// hands its two summaries back in a file. Every battle starts from a fresh
// world either way, so the results are the same as played one by one.
std::vector<LevelResult> playForked(const BalanceOptions& o) {
    std::vector<std::pair<int, int>> levels;
    for (int world = 0; world < o.worlds; ++world)
        for (int map = 0; map < o.maps; ++map) levels.push_back({world, map});
    std::vector<LevelResult> results(levels.size());
    // The process id keeps two runs at the same time apart; the level's index, added later, ties a
    // file to its slot in results.
    const std::string stem = "/tmp/quillmere-balance-" + std::to_string(::getpid()) + "-";
    std::map<pid_t, size_t> running;
    size_t next = 0;
    auto reap = [&] {
        int status = 0;
        const pid_t done = ::wait(&status);
        const auto it = running.find(done);
        // A failed wait or an unknown child matches no entry and changes nothing.
        if (it == running.end()) return;
        const size_t i = it->second;
        running.erase(it);
        const std::string file = stem + std::to_string(i);
        LevelResult& r = results[i];
        r.world = levels[i].first;
        r.map = levels[i].second;
        std::ifstream in(file);
        // With exceptions off, a missing or cut-off file gives a discarded value, which the test
        // below turns into an error result.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        std::remove(file.c_str());
        // Both a readable file and a normal exit with 0 are required. The "error" result is not a
        // win, so balanceFaults() lists the level.
        if (j.is_discarded() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            r.bot.result = r.idle.result = "error";
            r.bot.error = "the level's process ended without its results";
            return;
        }
        r.bot = BattleSummary::fromJson(j["bot"]);
        r.idle = BattleSummary::fromJson(j["idle"]);
    };
    // Fills free slots first and waits only when none is free or no level is left. With 2 jobs and
    // 3 levels it starts two, reaps one, starts the third and reaps the rest.
    while (next < levels.size() || !running.empty()) {
        if (next < levels.size() && static_cast<int>(running.size()) < o.jobs) {
            const size_t i = next++;
            // Text still in the stdio buffers would be copied into the child and could be printed
            // twice.
            std::fflush(nullptr);
            const pid_t child = ::fork();
            if (child == 0) {
                const LevelResult r = playLevel(o, levels[i].first, levels[i].second);
                // The temporary stream closes at the end of this statement, so the file is
                // complete before _exit(), which runs no destructors.
                std::ofstream(stem + std::to_string(i)) << nlohmann::json{{"bot", withStart(r.bot)}, {"idle", withStart(r.idle)}}.dump();
                ::_exit(0);
            }
            if (child > 0) {
                running[child] = i;
                continue;
            }
            // No process to be had: play it here.
            results[i] = playLevel(o, levels[i].first, levels[i].second);
            continue;
        }
        reap();
    }
    return results;
}

} // namespace

std::vector<LevelResult> playAllLevels(const BalanceOptions& o) {
    if (o.jobs > 1) return playForked(o);
    std::vector<LevelResult> results;
    for (int world = 0; world < o.worlds; ++world)
        for (int map = 0; map < o.maps; ++map) results.push_back(playLevel(o, world, map));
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
        // Margins are compared only between two wins in one world, so a world's first level has
        // nothing to be measured against.
        if (i > 0 && results[i - 1].world == r.world && r.bot.result == "win" && results[i - 1].bot.result == "win") {
            const double before = results[i - 1].margin(), now = r.margin();
            // From 3.20 to 5.50 is a rise of 2.30 and a fault; from 3.20 to 5.10 passes. A fall of
            // any size is accepted.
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
        // The spare column is the plain mushroom count; its share of the start amount shows only
        // within the margin.
        std::snprintf(line, sizeof line, "| %d/%d | %s | %d | %d | %d | %.0f | %s | %.2f |\n", r.world, r.map,
                      r.bot.result.c_str(), r.bot.stars, r.bot.lives, r.bot.purse, r.bot.gameSeconds,
                      r.idle.result.c_str(), r.margin());
        out += line;
    }
    return out;
}

} // namespace sim
