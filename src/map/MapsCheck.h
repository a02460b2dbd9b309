#pragma once
// Checks the level files against what the map builder and the battle expect
// of them, so a designer learns of a misplaced object, a broken path or a
// missing template before a player does. Used by `quillmere-cli maps check`
// and by the unit tests.
#include "data/Hero.h"
#include "data/Item.h"
#include "data/MapLevel.h"
#include "data/Monster.h"
#include "data/MonsterWave.h"

#include <optional>
#include <string>
#include <vector>

namespace maps {

struct Level {
    int world = 0;  // 0-based
    int map = 0;    // 0-based
    int levelId() const { return 100101 + 100 * map + 100000 * world; }
};

// The levels the game ships: worlds 0 and 1, maps 0 to 19.
std::vector<Level> shippedLevels();

// The table rows a level is checked against.
struct Tables {
    std::vector<Hero> heroes;
    std::vector<Item> items;
    std::vector<MapLevel> levels;
    std::vector<Monster> monsters;
    std::vector<MonsterWave> waves;
};
// Read from the current assets root, quietly (the tables check reports their faults).
Tables loadTables();

// Every problem of one level, one line each, starting "Map <world>/<map>: ";
// `text` is its map file, none when there is none. Templates are looked up
// under the current assets root.
std::vector<std::string> checkLevel(const Level& level, const std::optional<std::string>& text, const Tables& tables);

// Every problem of the given levels, read from the current assets root, and
// of what all levels share (the empty-cell marker).
std::vector<std::string> checkMaps(const std::vector<Level>& levels);

} // namespace maps
