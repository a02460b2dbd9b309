#pragma once
// One battle played headless: the play scene's own battle world
// (buildBattleWorld), stepped in the engine's fixed ticks, on a store of its
// own in a temporary directory, with the battle's generator seeded from the
// options. A bot and/or a script of battle commands give the inputs; every
// battle event comes out as one JSON object with its frame and game time.
//
// The same options and script give the same events, byte for byte, however
// many battles ran before in the process (the balance run plays eighty).
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct BattleOptions {
    int world = 0;  // from 0
    int map = 0;    // from 0
    std::uint64_t seed = 1;
    std::string bot = "greedy";
    // The defenders chosen for the map (level-1 ids); empty: the roster a
    // new player has.
    std::vector<int> heroes;
    // Mother Tree skill charges in skill order 81001..85001; none: a new player's.
    std::optional<std::array<int, 5>> charges;
    int speed = 1;  // 1 or 2
    double maxMinutes = 60;  // game minutes before the battle counts as a timeout
    // A data directory whose store the battle starts from (copied, never
    // written); empty: a new player's store.
    std::string dataDir;
    // Battle commands with their "frame" (script lines whose kind is a battle command).
    std::vector<nlohmann::json> script;
    // Echo the engine's log lines to stderr.
    bool log = false;
    // Hears each command the bot gave, with its "frame", in the script format.
    std::function<void(const nlohmann::json& line)> onBotCommand;
};

struct BattleSummary {
    std::string result = "timeout";  // "win", "fail" or "timeout"
    int stars = 0;
    int lives = 0;
    int wave = 0;
    int waves = 0;
    int coins = -1;  // -1: the result screen shows no coin line
    std::vector<int> gifts;
    double gameSeconds = 0;
    long long frames = 0;  // real ticks from the battle world's first frame
    double wallMs = 0;
    std::uint64_t seed = 1;
    int purse = 0;           // mushrooms left at the end
    int startMushrooms = 0;  // the level's
    std::string error;       // set when the battle could not be played at all

    nlohmann::json toJson() const;
    // Back from toJson() (with the start mushrooms and the error too).
    static BattleSummary fromJson(const nlohmann::json& j);
};

// Each battle event: {"frame", "t", "event", ...the event's fields}.
using EventSink = std::function<void(const nlohmann::json& event)>;

// Plays one battle to its end (or the game-time limit).
BattleSummary runBattle(const BattleOptions& options, const EventSink& onEvent = {});

// The same battle a tick at a time (benchmarks, tools that look inside):
// made, it has built the world; step() plays one real tick and says whether
// the battle goes on; end() (or the destructor) clears the world away.
class BattleSession {
public:
    BattleSession(const BattleOptions& options, EventSink onEvent = {});
    ~BattleSession();
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;

    bool step();
    long long frame() const;
    BattleSummary end();

private:
    struct State;
    std::unique_ptr<State> s_;
};

// The defenders and charges a new player has.
std::vector<int> newPlayerHeroes();
std::array<int, 5> newPlayerCharges();

} // namespace sim
