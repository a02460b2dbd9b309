// quillmere-cli: the developer's window into the game's data, without a
// debugger. Grows one subcommand per thing worth inspecting.
#include "AssetsCommand.h"
#include "MapsCommand.h"
#include "AnalyticsCommand.h"
#include "PrefsCommand.h"
#include "TablesCommand.h"
#include "core/Bootstrap.h"
#include "scenes/GameComponents.h"
#include "core/GS.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Returns 2 so that a caller can print the text and fail in one statement.
int usage() {
    std::fprintf(stderr,
                 "usage: quillmere-cli <command>\n"
                 "  prefs dump [--json]   every key of the preferences store, deciphered where enciphered\n"
                 "  init                  load the global state as a first start does\n"
                 "  tables dump NAME [--assets DIR]   every row of a balance table as JSON lines, then the load's log\n"
                 "  tables check [--assets DIR]       cross-check the balance tables; non-zero exit on problems\n"
                 "  maps check [--assets DIR]         check every level's map file; non-zero exit on problems\n"
                 "  assets check [--assets DIR]       load every object template; non-zero exit on any warning\n"
                 "  analytics tail [N]                the last N events of the local analytics file (default 20)\n"
                 "QUILLMERE_DATA_DIR chooses the data directory.\n");
    return 2;
}

// The load comes first, so both the description and the key count show the state it leaves behind.
int init() {
    bootstrap::loadGlobalState();
    std::cout << "Loaded the global state as a first start does:\n";
    for (const std::string& line : bootstrap::describeLoadedState()) std::cout << "  " << line << "\n";
    std::cout << "The store holds " << qm::Prefs::entries().size() << " keys.\n";
    return 0;
}

} // namespace

// Picks the command by its first word and hands it the whole list; the command's result becomes
// the exit status. QM_CLI_LOG counts by being present, so even QM_CLI_LOG=0 turns the echo on.
int main(int argc, char** argv) {
    // The tool prints its own report; log lines go to standard error only
    // when asked for.
    qm::Log::setEcho(std::getenv("QM_CLI_LOG") != nullptr);
    // The program's name is dropped, so args[0] is the command word, as the command functions
    // expect.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Has to come before the first look at args[0], which an empty list does not have.
    if (args.empty()) return usage();
    // Every component kind the templates name, before any template loads.
    registerGameComponents();
    if (args[0] == "prefs") {
        // prefsCommand reports a wrong command line only by returning 2, so the usage is printed
        // here. The other commands print their own.
        int status = prefsCommand(args);
        return status == 2 ? usage() : status;
    }
    // init takes no options: "init x" fails this test, matches nothing below and ends at the usage
    // text.
    if (args[0] == "init" && args.size() == 1) return init();
    if (args[0] == "tables") return tablesCommand(args);
    if (args[0] == "maps") return mapsCommand(args);
    if (args[0] == "assets") return assetsCommand(args);
    if (args[0] == "analytics") return analyticsCommand(args);
    return usage();
}
