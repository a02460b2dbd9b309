/*
 * Reads the preferences store from disk and prints it as text or as one JSON object. prefsCommand
 * reads the command line; prefsDump opens the store read-only, checks it and walks its entries.
 * Each text value under an enciphered key goes through decode, which deciphers it and then tries
 * to read the result as a tree. The store has to be open before its check and its entries are
 * asked for. The dump goes to standard output and complaints to standard error, so the JSON can be
 * piped on.
 */
#include "PrefsCommand.h"

#include "core/GS.h"
#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "storage/HeroManage.h"
#include "storage/JSONBinary.h"
#include "storage/JSONDescribe.h"
#include "storage/KvCypher.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"
#include "storage/KvUserMapLevel.h"
#include "storage/KvUserMapWord.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The keys the game writes through its enciphered store, by their owners'
// own key fields so a renamed key can't slip past the dump.
bool isEncipheredKey(const std::string& key) {
    const std::string exact[] = {GS::str_shareMapList, GS::str_shareMenu, GS::str_timeWinList,
                                 KvUserInfo::keyStorage, KvUserMap::keyStorage, HeroManage::keyStorage};
    for (const std::string& k : exact)
        if (key == k) return true;
    // World and map records carry their indexes after a fixed prefix.
    std::string world = KvUserMapWord::storageKey(0);
    // Index 0 is one digit at the end of the sample key, so cutting one character leaves the part
    // shared by keys of any index.
    world.pop_back();
    std::string level = KvUserMapLevel::storageKey(0, 0);
    // Three characters go here: the two one-digit indexes and the separator between them.
    level.resize(level.size() - 3);
    return key.rfind(world, 0) == 0 || key.rfind(level, 0) == 0;
}

// No plain means the value could not be deciphered. A tree is there only when plain is non-empty
// and loads as one.
struct Decoded {
    std::optional<std::string> plain;
    std::optional<JSONNode> tree;
    std::vector<std::string> problems;
};

Decoded decode(const std::string& raw) {
    Decoded d;
    // Has to exist before Decrypt runs, so that the lines logged by both steps are caught.
    qm::LogCapture log;
    // An empty value counts as an empty plain text, not as a failure, and is never handed to
    // Decrypt.
    d.plain = raw.empty() ? std::optional<std::string>("") : KvCypher::Decrypt(raw);
    // A record is the Base64 text of a tagged tree; plain texts such as
    // "0;0;..." are not valid Base64 or do not start with a tag.
    if (d.plain && !d.plain->empty()) {
        JSONLoadResult r = LoadFromBase64(*d.plain);
        if (r) d.tree = std::move(r.node);
    }
    // A plain text that is no tree may leave lines here too; prefsDump reads problems only when
    // plain is missing, so those are not shown.
    for (const qm::LogLine& l : log.lines()) d.problems.push_back(l.text);
    return d;
}

int prefsDump(bool json) {
    // The store as it is on disk: opened read-only, never checked into
    // shape or created, so the tool shows a damaged store without mending it.
    const std::string dir = qm::dataDirectory();
    const std::string file = dir.empty() ? std::string() : dir + "/prefs.db";
    std::string problem;
    if (file.empty()) {
        std::cerr << "quillmere-cli: there is no data directory\n";
        return 1;
    }
    if (!qm::Prefs::openReadOnly(file, problem)) {
        std::cerr << "quillmere-cli: " << problem << "\n";
        return 1;
    }
    const std::string damage = qm::Prefs::checkProblems();
    if (!damage.empty()) std::cerr << "quillmere-cli: the store " << file << " is damaged: " << damage << "\n";
    // Damage does not stop the dump, but the exit status is 1 even when every entry prints.
    const int status = damage.empty() ? 0 : 1;
    auto entries = qm::Prefs::entries();
    if (json) {
        // The ordered kind keeps the keys as entries() gives them; plain nlohmann::json would sort
        // them by name.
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
                    // null marks a failed decipher and stays distinct from "", the plain text of
                    // an empty value.
                    v["plain"] = d.plain ? nlohmann::ordered_json(*d.plain) : nlohmann::ordered_json(nullptr);
                    if (d.tree) v["tree"] = describeTree(*d.tree);
                    if (!d.plain) v["error"] = d.problems.empty() ? "cannot decipher" : d.problems.back();
                }
            }
            out[e.key] = std::move(v);
        }
        // Stored text may hold bytes that are not UTF-8. They are printed as the replacement
        // character, where the default handler would throw.
        std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return status;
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
            // A last line without a newline is still held in line when the loop ends.
            if (!line.empty()) std::cout << "    " << line << "\n";
        }
    }
    return status;
}

} // namespace

int prefsCommand(const std::vector<std::string>& args) {
    // Nothing is printed for a wrong command line: main shows the usage on 2. prefsDump returns
    // just 0 or 1, so the two can't be confused.
    if (args.size() < 2 || args[1] != "dump") return 2;
    bool json = false;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--json") json = true;
        else return 2;
    }
    return prefsDump(json);
}
