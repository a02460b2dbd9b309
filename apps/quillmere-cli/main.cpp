// quillmere-cli: the developer's window into the game's data, without a
// debugger. Grows one subcommand per thing worth inspecting.
#include "MapsCommand.h"
#include "AnalyticsCommand.h"
#include "TablesCommand.h"
#include "core/Bootstrap.h"
#include "scenes/GameComponents.h"
#include "core/GS.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"
#include "storage/KvUserMapLevel.h"
#include "storage/KvUserMapWord.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "storage/JSONBinary.h"
#include "storage/JSONDescribe.h"
#include "storage/KvCypher.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: quillmere-cli <command>\n"
                 "  prefs dump [--json]   every key of the preferences store, deciphered where enciphered\n"
                 "  init                  load the global state as a first start does\n"
                 "  tables dump NAME [--assets DIR]   every row of a balance table as JSON lines, then the load's log\n"
                 "  tables check [--assets DIR]       cross-check the balance tables; non-zero exit on problems\n"
                 "  maps check [--assets DIR]         check every level's map file; non-zero exit on problems\n"
                 "  analytics tail [N]                the last N events of the local analytics file (default 20)\n"
                 "QUILLMERE_DATA_DIR chooses the data directory.\n");
    return 2;
}

// The keys the game writes through its enciphered store, by their owners'
// own key fields so a renamed key can't slip past the dump.
bool isEncipheredKey(const std::string& key) {
    const std::string exact[] = {GS::str_shareMapList, GS::str_shareMenu, GS::str_timeWinList,
                                 KvUserInfo::keyStorage, KvUserMap::keyStorage, HeroManage::keyStorage};
    for (const std::string& k : exact)
        if (key == k) return true;
    // World and map records carry their indexes after a fixed prefix.
    std::string world = KvUserMapWord::storageKey(0);
    world.pop_back();
    std::string level = KvUserMapLevel::storageKey(0, 0);
    level.resize(level.size() - 3);
    return key.rfind(world, 0) == 0 || key.rfind(level, 0) == 0;
}

struct Decoded {
    std::optional<std::string> plain;
    std::optional<JSONNode> tree;
    std::vector<std::string> problems;
};

Decoded decode(const std::string& raw) {
    Decoded d;
    qm::LogCapture log;
    d.plain = raw.empty() ? std::optional<std::string>("") : KvCypher::Decrypt(raw);
    // A record is the Base64 text of a tagged tree; plain texts such as
    // "0;0;..." are not valid Base64 or do not start with a tag.
    if (d.plain && !d.plain->empty()) {
        JSONLoadResult r = LoadFromBase64(*d.plain);
        if (r) d.tree = std::move(r.node);
    }
    for (const qm::LogLine& l : log.lines()) d.problems.push_back(l.text);
    return d;
}

int prefsDump(bool json) {
    auto entries = qm::Prefs::entries();
    if (json) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const qm::PrefEntry& e : entries) {
            nlohmann::ordered_json v;
            if (e.kind == qm::PrefKind::Int) {
                v["kind"] = "int";
                v["raw"] = e.intValue;
            } else {
                v["kind"] = "text";
                v["raw"] = e.text;
                if (isEncipheredKey(e.key)) {
                    Decoded d = decode(e.text);
                    v["plain"] = d.plain ? nlohmann::ordered_json(*d.plain) : nlohmann::ordered_json(nullptr);
                    if (d.tree) v["tree"] = describeTree(*d.tree);
                    if (!d.plain) v["error"] = d.problems.empty() ? "cannot decipher" : d.problems.back();
                }
            }
            out[e.key] = std::move(v);
        }
        std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return 0;
    }
    std::cout << "# " << (qm::Prefs::path().empty() ? "(in memory)" : qm::Prefs::path()) << ": "
              << entries.size() << " keys\n";
    for (const qm::PrefEntry& e : entries) {
        if (e.kind == qm::PrefKind::Int) {
            std::cout << e.key << "  int  " << e.intValue << "\n";
            continue;
        }
        std::cout << e.key << "  text  \"" << e.text << "\"\n";
        if (!isEncipheredKey(e.key)) continue;
        Decoded d = decode(e.text);
        if (!d.plain) {
            std::cout << "    cannot decipher"
                      << (d.problems.empty() ? std::string() : ": " + d.problems.back()) << "\n";
            continue;
        }
        std::cout << "    plain: \"" << *d.plain << "\"\n";
        if (d.tree) {
            std::string text = describeTreeText(*d.tree);
            std::string line;
            for (char c : text) {
                if (c == '\n') {
                    std::cout << "    " << line << "\n";
                    line.clear();
                } else {
                    line += c;
                }
            }
            if (!line.empty()) std::cout << "    " << line << "\n";
        }
    }
    return 0;
}

int init() {
    bootstrap::loadGlobalState();
    std::cout << "Loaded the global state as a first start does:\n";
    for (const std::string& line : bootstrap::describeLoadedState()) std::cout << "  " << line << "\n";
    std::cout << "The store holds " << qm::Prefs::entries().size() << " keys.\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The tool prints its own report; log lines go to standard error only
    // when asked for.
    qm::Log::setEcho(std::getenv("QM_CLI_LOG") != nullptr);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    // Every component kind the templates name, before any template loads.
    registerGameComponents();
    if (args[0] == "prefs" && args.size() >= 2 && args[1] == "dump") {
        bool json = false;
        for (size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--json") json = true;
            else return usage();
        }
        return prefsDump(json);
    }
    if (args[0] == "init" && args.size() == 1) return init();
    if (args[0] == "tables") return tablesCommand(args);
    if (args[0] == "maps") return mapsCommand(args);
    if (args[0] == "analytics") return analyticsCommand(args);
    return usage();
}
