// maps check [--assets DIR]: every shipped level (worlds 0 and 1, maps 0 to
// 19) against the builder, the templates and the tables; one line per
// problem and a non-zero exit when there is any.
#include "MapsCommand.h"

#include "map/MapsCheck.h"
#include "platform/Resources.h"

#include <cstdio>
#include <iostream>

namespace {

int mapsUsage() {
    std::fprintf(stderr, "usage: quillmere-cli maps check [--assets DIR]\n");
    return 2;
}

} // namespace

int mapsCommand(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1] != "check") return mapsUsage();
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--assets" && i + 1 < args.size()) qm::Resources::setRoot(args[++i]);
        else return mapsUsage();
    }
    const std::vector<maps::Level> levels = maps::shippedLevels();
    const std::vector<std::string> problems = maps::checkMaps(levels);
    if (problems.empty()) {
        std::cout << "maps check: the " << levels.size() << " levels are sound.\n";
        return 0;
    }
    for (const std::string& p : problems) std::cout << p << "\n";
    std::cout << "maps check: " << problems.size() << (problems.size() == 1 ? " problem" : " problems") << ".\n";
    return 1;
}
