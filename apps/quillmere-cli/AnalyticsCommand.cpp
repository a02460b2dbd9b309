/*
 * Prints the tail of the local analytics file in one pass, holding just the newest lines in
 * memory. A bad command line returns 2, a file that can't be opened returns 1, and an empty file
 * prints nothing and returns 0.
 */
#include "AnalyticsCommand.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <string>

#include "platform/Analytics.h"
#include "platform/Parse.h"

int analyticsCommand(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1] != "tail" || args.size() > 3) {
        std::fprintf(stderr, "usage: quillmere-cli analytics tail [N]   the last N events (default 20)\n");
        return 2;
    }
    long long count = 20;
    if (args.size() == 3) {
        const auto n = qm::parseInt64(args[2]);
        if (!n || *n <= 0) {
            std::fprintf(stderr, "analytics tail: N must be a whole number above 0, not '%s'\n", args[2].c_str());
            return 2;
        }
        count = *n;
    }
    const std::string path = qm::Analytics::defaultPath();
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "analytics tail: no events yet (%s)\n", path.c_str());
        return 1;
    }
    std::deque<std::string> last;
    for (std::string line; std::getline(in, line);) {
        last.push_back(line);
        // Each push may take the window one over its size, so one pop is enough. With count 2 and
        // lines a, b, c, the third push drops a.
        if (static_cast<long long>(last.size()) > count) last.pop_front();
    }
    for (const std::string& line : last) std::printf("%s\n", line.c_str());
    return 0;
}
