// The game's folders form layers, lowest first; a folder may include only
// itself and the folders below it, so no cycle can creep back in. The
// engine and the backend never include the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(QM_FIXTURES_DIR).parent_path().parent_path() / "src";

// Folder -> layer; a folder may include folders of a lower or equal layer
// only when listed as allowed below.
const std::map<std::string, int> kLayer = {
    {"platform", 0}, {"data", 1}, {"storage", 1}, {"text", 1}, {"core", 2}, {"sound", 3},
    {"map", 4},      {"battle", 5}, {"camera", 6}, {"social", 7}, {"screens", 8}, {"scenes", 9},
    {"sim", 10},
};

struct Include {
    std::string file;
    int line;
    std::string folder;
};

std::vector<Include> includesOf(const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+)/)re");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (std::regex_search(text, m, include))
            found.push_back({fs::relative(file, kSource).string(), line, m[1].str()});
    }
    return found;
}

} // namespace

TEST(SourceLayers, EveryIncludePointsToItsOwnFolderOrALowerLayer) {
    ASSERT_TRUE(fs::is_directory(kSource)) << kSource;
    std::vector<std::string> wrong;
    for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string folder = fs::relative(entry.path(), kSource).begin()->string();
        for (const Include& inc : includesOf(entry.path())) {
            if (inc.folder == folder) continue;
            bool ok;
            if (folder == "backend") ok = inc.folder == "platform";
            else if (!kLayer.count(folder) || !kLayer.count(inc.folder)) ok = false;
            else ok = kLayer.at(inc.folder) < kLayer.at(folder);
            if (!ok) wrong.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.folder + "/");
        }
    }
    std::string list;
    for (const std::string& w : wrong) list += "  " + w + "\n";
    EXPECT_TRUE(wrong.empty()) << "includes against the layers:\n" << list;
}
