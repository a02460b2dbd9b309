// quillmere-sim: plays battles headless, as fast as the machine allows, with
// the play scene's own battle world and rules. One battle prints its events
// (with --events) and a summary, one JSON object a line; `balance` plays
// every level with a bot and with the idle player and checks the rule the
// shipped levels keep.
#include "data/HeroData.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "scenes/GameComponents.h"
#include "sim/Balance.h"
#include "sim/BattleRunner.h"
#include "sim/Bots.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Text only: ranges are enforced in parseArgs and the number of jobs starts in Args, so a change
// there has to be repeated here.
constexpr const char* kUsage =
    "usage: quillmere-sim --world W --map M [options]     play one battle\n"
    "       quillmere-sim balance [--assets DIR] [--bot NAME] [--seed N] [--max-minutes N] [--jobs N]\n"
    "                                                      play every level, check the balance rule\n"
    "  --events              print every battle event, one JSON object a line, before the summary\n"
    "  --assets DIR          another assets root\n"
    "  --seed N              the battle's seed (default 1)\n"
    "  --script FILE         play the battle commands of a JSON Lines script (taps are ignored)\n"
    "  --bot NAME            who plays (default greedy; --bot list shows them)\n"
    "  --heroes ID,...       the defenders chosen, level-1 ids (default the new player's: 40011)\n"
    "  --charges A,B,C,D,E   Mother Tree skill charges, 81001..85001 (default 2,1,1,1,1)\n"
    "  --speed 1|2           battle speed (default 1)\n"
    "  --max-minutes N       game minutes before the battle ends as a timeout (default 60)\n"
    "  --data-dir DIR        start from the store in DIR (copied; never written)\n"
    "  --log                 echo the game's log lines to stderr\n"
    "  --record FILE         write the bot's commands as a script (quillmere --script replays it)\n"
    "  --jobs N              balance: levels played side by side in N processes (default 1)\n"
    "The summary: {\"result\": \"win\"|\"fail\"|\"timeout\", \"stars\", \"lives\", \"wave\", \"waves\",\n"
    "\"coins\", \"gifts\", \"game_seconds\", \"frames\", \"wall_ms\", \"seed\", \"purse\"}.\n";

// Returns 2, the exit code for a bad command line or input, so a check can report and fail in one
// statement.
int bad(const std::string& why) {
    std::fprintf(stderr, "quillmere-sim: %s\n(quillmere-sim --help shows the options)\n", why.c_str());
    return 2;
}

// Takes the whole text or nothing: "12x" leaves end at the x and fails. errno is cleared first
// because strtoll sets it on overflow but never resets it. On failure out keeps its old value.
bool parseInt(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Splits at commas and wants a number from 0 to 999999 in each place, so "", "1," and "1,,2" all
// fail and a true result means at least one item. On failure out may hold the items read before
// the bad one.
bool parseList(const std::string& text, std::vector<int>& out) {
    out.clear();
    size_t from = 0;
    while (true) {
        const size_t comma = text.find(',', from);
        long long v = 0;
        // For the last item comma is npos, and comma - from is then a huge length that substr cuts
        // to the end of the text. In "10,20" the first pass takes 2 characters from 0, the second
        // the rest from 3.
        if (!parseInt(text.substr(from, comma - from), 0, 999999, v)) return false;
        out.push_back(static_cast<int>(v));
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

struct Args {
    bool balance = false;
    bool events = false;
    // Whether each option was given; the numbers can't tell, since 0 is a valid world and a valid
    // map.
    bool world = false, map = false;
    int jobs = 1;
    std::string assets, script, record;
    sim::BattleOptions battle;
};

// 0 to go on, -1 after --help, or the exit code.
int parseArgs(int argc, char** argv, Args& a) {
    int i = 1;
    // "balance" counts only as the first argument. The comma keeps both assignments under the if,
    // so the options start at 2 only then.
    if (argc > 1 && std::string(argv[1]) == "balance") a.balance = true, i = 2;
    for (; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--help" || opt == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        }
        if (opt == "--events") {
            a.events = true;
            continue;
        }
        if (opt == "--log") {
            a.battle.log = true;
            continue;
        }
        // From here on each option takes a value, so the ones without a value have to be handled
        // above. The next argument is taken as the value even if it starts with "--".
        if (opt.rfind("--", 0) != 0) return bad("unexpected argument " + opt);
        if (i + 1 >= argc) return bad(opt + " needs a value");
        const std::string v = argv[++i];
        long long n = 0;
        if (opt == "--world") {
            if (!parseInt(v, 0, 1, n)) return bad("--world wants 0 or 1 (got " + v + ")");
            a.battle.world = static_cast<int>(n), a.world = true;
        } else if (opt == "--map") {
            if (!parseInt(v, 0, 19, n)) return bad("--map wants a map from 0 to 19 (got " + v + ")");
            a.battle.map = static_cast<int>(n), a.map = true;
        } else if (opt == "--seed") {
            if (!parseInt(v, 0, (1LL << 53), n)) return bad("--seed wants a whole number from 0 (got " + v + ")");
            a.battle.seed = static_cast<std::uint64_t>(n);
        } else if (opt == "--bot") {
            if (v == "list") {
                for (const auto& [name, what] : sim::botList()) std::printf("%-8s %s\n", name.c_str(), what.c_str());
                // Listing the bots is a complete run, so it ends like --help, with exit code 0.
                return -1;
            }
            // The bot is made just to test the name; what is kept for the battle is the name
            // itself.
            if (!sim::makeBot(v)) return bad("no bot called " + v + " (--bot list shows them)");
            a.battle.bot = v;
        } else if (opt == "--heroes") {
            // parseList clears the list first, so the ids given replace the default ones instead
            // of joining them. Whether they are real defenders is left to checkHeroes, which needs
            // the tables.
            if (!parseList(v, a.battle.heroes) || a.battle.heroes.empty() || a.battle.heroes.size() > 5)
                return bad("--heroes wants one to five defender ids separated by commas (got " + v + ")");
        } else if (opt == "--charges") {
            std::vector<int> c;
            if (!parseList(v, c) || c.size() != 5) return bad("--charges wants five counts, like 2,1,1,1,1 (got " + v + ")");
            a.battle.charges = std::array<int, 5>{c[0], c[1], c[2], c[3], c[4]};
        } else if (opt == "--speed") {
            if (!parseInt(v, 1, 2, n)) return bad("--speed wants 1 or 2 (got " + v + ")");
            a.battle.speed = static_cast<int>(n);
        } else if (opt == "--max-minutes") {
            if (!parseInt(v, 1, 24 * 60, n)) return bad("--max-minutes wants whole minutes from 1 (got " + v + ")");
            a.battle.maxMinutes = static_cast<double>(n);
        } else if (opt == "--jobs") {
            if (!parseInt(v, 1, 256, n)) return bad("--jobs wants a number of processes from 1 (got " + v + ")");
            a.jobs = static_cast<int>(n);
        } else if (opt == "--assets") {
            a.assets = v;
        } else if (opt == "--script") {
            a.script = v;
        } else if (opt == "--record") {
            a.record = v;
        } else if (opt == "--data-dir") {
            a.battle.dataDir = v;
        } else {
            return bad("unknown option " + opt);
        }
    }
    // balance plays every level, so it needs neither; a single battle needs both.
    if (!a.balance && (!a.world || !a.map)) return bad("which battle? give --world W and --map M");
    return 0;
}

// The battle commands of a script file; taps and the like are counted and left out.
int readScript(const std::string& file, std::vector<nlohmann::json>& out) {
    std::vector<std::string> reported;
    // Gathers what the loader logs, so it can be printed with the script's name. The sink refers
    // to the local list and has to be removed before this function returns.
    const int sink = qm::Log::addSink([&](const qm::LogLine& l) { reported.push_back(l.text); });
    qm::InputScript script;
    const bool read = qm::InputScript::load(file, script);
    qm::Log::removeSink(sink);
    if (!read) return bad("cannot read the script " + file);
    // One unreadable line refuses the whole script, so a battle is never played from part of its
    // commands.
    if (script.badLines() > 0) {
        for (const std::string& line : reported) std::fprintf(stderr, "quillmere-sim: %s: %s\n", file.c_str(), line.c_str());
        return bad(file + ": " + std::to_string(script.badLines()) + " line(s) could not be read");
    }
    std::map<std::string, int> ignored;
    const auto& kinds = qm::InputScript::commandKinds();
    for (const qm::ScriptInput& in : script.inputs()) {
        // Commands keep the order they have in the script. A script with nothing but taps still
        // succeeds: out gets nothing and the notes below say what was left out.
        if (std::find(kinds.begin(), kinds.end(), in.kind) != kinds.end()) out.push_back(in.input);
        else ++ignored[in.kind];
    }
    for (const auto& [kind, n] : ignored)
        std::fprintf(stderr, "quillmere-sim: note: %d %s line(s) of %s ignored: the simulator has no screen\n", n,
                     kind.c_str(), file.c_str());
    return 0;
}

// Runs after main has set the assets root, so the ids are looked up in the tables the battle will
// use. The first id that is unknown, of another type or above level 1 ends the check.
int checkHeroes(const std::vector<int>& heroes) {
    for (int id : heroes) {
        const Hero* row = HeroData::Instance().getHeroById(id);
        if (!row || row->heroType != 1 || row->level != 1)
            return bad("--heroes: " + std::to_string(id) + " is not a level-1 defender of csv/Hero");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Args a;
    // parseArgs gives -1 when it has already printed what was asked for, which is a success to the
    // shell; a 2 passes through.
    if (int rc = parseArgs(argc, argv, a); rc != 0) return rc < 0 ? 0 : rc;

    // Nothing here may reach the player's own data: the store is each
    // battle's own, and anything else that asks for the data directory gets
    // a scratch one.
    const auto scratch = std::filesystem::temp_directory_path() / ("quillmere-sim-" + std::to_string(::getpid()));
    ::setenv("QUILLMERE_DATA_DIR", scratch.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
    qm::Prefs::openInMemory();
    qm::Log::setEcho(a.battle.log);

    if (!a.assets.empty()) {
        // Tested before setRoot, so a mistyped directory is named here and not met later as tables
        // that fail to load.
        if (!std::filesystem::is_directory(a.assets + "/csv")) return bad("--assets: " + a.assets + " holds no csv/ tables");
        qm::Resources::setRoot(a.assets);
        ::setenv("QUILLMERE_ASSETS", a.assets.c_str(), 1);
    }
    if (!a.battle.dataDir.empty() && !std::filesystem::is_regular_file(a.battle.dataDir + "/prefs.db"))
        return bad("--data-dir: no store (prefs.db) in " + a.battle.dataDir);
    registerGameComponents();
    if (int rc = checkHeroes(a.battle.heroes); rc != 0) return rc;
    // The commands go straight into the battle's options, where runBattle finds them.
    if (!a.script.empty())
        if (int rc = readScript(a.script, a.battle.script); rc != 0) return rc;

    int rc = 0;
    if (a.balance) {
        // Only these five settings reach the balance run; options such as --heroes, --charges and
        // --speed affect a single battle alone.
        sim::BalanceOptions b;
        b.bot = a.battle.bot;
        b.seed = a.battle.seed;
        b.maxMinutes = a.battle.maxMinutes;
        b.log = a.battle.log;
        b.jobs = a.jobs;
        // The steady clock does not jump when the system time is set, so the seconds stay true on
        // a long run.
        const auto start = std::chrono::steady_clock::now();
        const auto results = sim::playAllLevels(b);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fputs(sim::balanceTable(results).c_str(), stdout);
        const auto faults = sim::balanceFaults(results);
        for (const std::string& f : faults) std::printf("FAULT %s\n", f.c_str());
        std::printf("%zu levels, %zu faults, %.1f s\n", results.size(), faults.size(), seconds);
        // A fault in any level makes the exit code 1, so a build script can rely on it.
        rc = faults.empty() ? 0 : 1;
    } else {
        std::FILE* record = nullptr;
        if (!a.record.empty()) {
            record = std::fopen(a.record.c_str(), "w");
            // The file is opened before the battle starts, so a path that can't be written fails
            // at once and not after a whole battle.
            if (!record) return bad("--record: cannot write " + a.record);
            // The pointer is copied into the callback, which runs while the battle plays, so the
            // file has to stay open until runBattle returns.
            a.battle.onBotCommand = [record](const nlohmann::json& line) {
                std::fprintf(record, "%s\n", line.dump().c_str());
            };
        }
        // Events are printed as they happen and the summary after them, so the last line of
        // standard output is the summary with or without --events.
        const sim::BattleSummary s = sim::runBattle(a.battle, [&](const nlohmann::json& e) {
            if (a.events) std::printf("%s\n", e.dump().c_str());
        });
        if (record) std::fclose(record);
        std::printf("%s\n", s.toJson().dump().c_str());
        // The summary is printed for an error too, with the reason on standard error. A win, a
        // fail and a timeout all exit with 0: losing a battle is a result, not an error.
        if (s.result == "error") {
            std::fprintf(stderr, "quillmere-sim: %s\n", s.error.c_str());
            rc = 1;
        }
    }
    // With an error code remove_all does not throw, so a scratch directory that can't be removed
    // leaves the exit code as it is. One that was never created is no error.
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return rc;
}
