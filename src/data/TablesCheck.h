#pragma once
// Cross-checks the seven balance tables against each other and against what
// the game expects of them, so a designer learns of a broken reference or an
// impossible value before a battle does. Used by `quillmere-cli tables check`
// and by a unit test on the shipped content.
#include <array>
#include <string>
#include <vector>

namespace tables {

inline constexpr std::array<const char*, 7> kTableNames = {"Hero",     "Monster", "MonsterWave", "MapLevel",
                                                           "Skill",    "TeemoSkill", "Item"};

// The texts of the seven tables, one member per table.
struct TableTexts {
    std::string Hero, Monster, MonsterWave, MapLevel, Skill, TeemoSkill, Item;

    std::string* byName(const std::string& name);
};

// Reads "csv/" + name for every table from the current assets root; a missing
// table is an empty text (and an error line in the log).
TableTexts loadShippedTexts();

// Every problem found, one line each, naming the table and the row; empty when
// the tables agree. Fields that do not parse are problems too.
std::vector<std::string> checkTables(const TableTexts& texts);

} // namespace tables
