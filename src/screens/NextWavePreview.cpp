/*
 * Shows what the coming wave will bring while the battle is between waves. Update watches the grid
 * and rebuilds the text when the wave or the number of paths changes. The text is made in steps:
 * previewLines fetches one row per path, groupsText writes its groups, and kindName turns a
 * monster id into a name.
 */
#include "screens/NextWavePreview.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "battle/GridController.h"
#include "data/MonsterData.h"
#include "data/MonsterWaveData.h"
#include "text/TxtTrans.h"

using namespace qm;

namespace {

// The groups of a wave row, "monsterId_count" joined by "|", summed per
// kind in the order the kinds first come.
std::vector<std::pair<int, int>> kindsOf(const std::string& groups) {
    // A vector keeps the order of first appearance, which a map sorted by id would lose:
    // "3_5|4_2|3_1" gives 3 with 6, then 4 with 2.
    std::vector<std::pair<int, int>> kinds;
    std::stringstream in(groups);
    std::string group;
    while (std::getline(in, group, '|')) {
        const size_t cut = group.find('_');
        if (cut == std::string::npos) continue;
        const int id = std::atoi(group.substr(0, cut).c_str());
        const int count = std::atoi(group.substr(cut + 1).c_str());
        // std::atoi gives 0 for text that is not a number, so malformed groups are dropped here
        // along with zero and negative counts.
        if (id <= 0 || count <= 0) continue;
        bool merged = false;
        for (auto& k : kinds)
            if (k.first == id) {
                k.second += count;
                merged = true;
            }
        if (!merged) kinds.emplace_back(id, count);
    }
    return kinds;
}

} // namespace

std::string NextWavePreview::kindName(int monsterId) {
    // The map is built once but holds pointers to the texts, so each call reads their current
    // content. An action without an entry is shown as it stands, and an id without a row as "?".
    static const std::map<std::string, const std::string*> names{
        {"scout", &TxtTrans::bt06_Scout},         {"footman", &TxtTrans::bt07_Footman},
        {"shieldbearer", &TxtTrans::bt08_Shieldbearer}, {"knight", &TxtTrans::bt09_Knight},
        {"ironclad", &TxtTrans::bt10_Ironclad},   {"hawkrider", &TxtTrans::bt11_Hawkrider},
        {"captain", &TxtTrans::bt12_Captain},     {"warlord", &TxtTrans::bt13_Warlord},
    };
    const Monster* row = MonsterData::Instance().getMonsterById(monsterId);
    if (!row) return "?";
    const auto it = names.find(row->action);
    return it != names.end() ? *it->second : row->action;
}

std::string NextWavePreview::groupsText(const std::string& groups) {
    std::string line;
    for (const auto& [id, count] : kindsOf(groups)) {
        if (!line.empty()) line += ", ";
        // The two escaped bytes are the multiplication sign in UTF-8.
        line += kindName(id) + " \xC3\x97" + std::to_string(count);
    }
    return line;
}

std::string NextWavePreview::previewLines(int levelId, int wave, int numPaths) {
    std::vector<std::string> out;
    // Paths count from 1. One with no row or no valid group adds no line, and the path number is
    // written only when the map has several.
    for (int path = 1; path <= numPaths; ++path) {
        const MonsterWave* row = MonsterWaveData::Instance().getMonsterWaveByFullInfo(levelId, wave, path);
        if (!row) continue;
        const std::string line = groupsText(row->monster);
        if (line.empty()) continue;
        out.push_back(numPaths > 1 ? TxtTrans::bt05_Path + std::to_string(path) + ": " + line : line);
    }
    std::string text;
    for (const std::string& l : out) text += (text.empty() ? "" : "\n") + l;
    return text;
}

void NextWavePreview::Update() {
    const GridController* grid = GridController::instance;
    const bool announcing = grid && !grid->isFinishedGame && !grid->isinAWave && grid->currentWave >= 1 &&
                            grid->currentWave <= grid->totalWave;
    // The paths arrive with the map, a frame or two after the battle wakes.
    const int shown = announcing ? grid->currentWave * 100 + static_cast<int>(grid->listPath.size()) : -1;
    // The key joins wave and path count, so wave 3 gives 300 before the paths arrive and 302 once
    // there are two, which forces a rebuild.
    if (announcing && shownWave_ != shown) {
        shownWave_ = shown;
        const std::string text =
            previewLines(grid->levelId, grid->currentWave, static_cast<int>(grid->listPath.size()));
        if (lines) lines->text = text;
        if (title)
            title->text = "<b>" + TxtTrans::bt04_NextWave + "</b> " + std::to_string(grid->currentWave) + "/" +
                          std::to_string(grid->totalWave);
    }
    // Empty text keeps the panel hidden, as happens while the path count is still 0.
    const bool on = announcing && lines && !lines->text.empty();
    if (panel && panel->activeSelf() != on) panel->SetActive(on);
}
