// assets check [--assets DIR]: loads every object template under the assets
// root the way the game does (every component kind registered) and prints
// each warning and error the load writes, so a misspelt key, a value cut to
// its limit or an unknown component fails the build instead of reaching a
// player. The level files (Map/<world>/<map>) are Tiled documents, checked
// by `maps check`, and are skipped here.
#include "AssetsCommand.h"

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Template.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace {

int assetsUsage() {
    std::fprintf(stderr, "usage: quillmere-cli assets check [--assets DIR]\n");
    return 2;
}

// Every .json under the root by resource path ("monster/soldier"), sorted so
// the report reads the same on every machine.
std::vector<std::string> templatePaths(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    static const std::regex levelFile(R"(Map/[0-9]+/[0-9]+)");
    std::vector<std::string> paths;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::string rel = fs::relative(it->path(), root, ec).generic_string();
        if (ec) continue;
        rel.resize(rel.size() - 5);
        if (!std::regex_match(rel, levelFile)) paths.push_back(rel);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

int assetsCommand(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1] != "check") return assetsUsage();
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--assets" && i + 1 < args.size()) qm::Resources::setRoot(args[++i]);
        else return assetsUsage();
    }
    const std::filesystem::path root = qm::Resources::root();
    if (!std::filesystem::is_directory(root)) {
        std::cout << "assets check: no assets folder at " << root.string() << ".\n";
        return 1;
    }
    const std::vector<std::string> paths = templatePaths(root);
    std::vector<std::string> problems;
    qm::Templates::clearCache();
    for (const std::string& path : paths) {
        qm::LogCapture log;
        const bool loaded = qm::Templates::load(path) != nullptr;
        for (const qm::LogLine& l : log.lines())
            if (l.level != qm::LogLevel::Info) problems.push_back(std::string(qm::toString(l.level)) + ": " + l.text);
        if (!loaded && log.lines().empty()) problems.push_back("error: Template '" + path + "' did not load");
    }
    qm::Templates::clearCache();
    if (problems.empty()) {
        std::cout << "assets check: " << paths.size() << (paths.size() == 1 ? " template loads" : " templates load")
                  << " cleanly.\n";
        return 0;
    }
    for (const std::string& p : problems) std::cout << p << "\n";
    std::cout << "assets check: " << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in "
              << paths.size() << " templates.\n";
    return 1;
}
