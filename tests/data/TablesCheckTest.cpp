// The cross-check of the balance tables: the shipped content passes and loads
// without a warning; each kind of content fault is named.
#include "data/HeroData.h"
#include "data/ItemData.h"
#include "data/MapLevelData.h"
#include "data/MonsterData.h"
#include "data/MonsterWaveData.h"
#include "data/SkillData.h"
#include "data/TablesCheck.h"
#include "data/TeemoSkillData.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each entry ends with a line feed, so an empty list gives an empty string that a test can compare
// with "".
std::string joinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// Sets one field of the row with that id, addressing the column by its name.
void setField(std::string& text, const std::string& id, const std::string& column, const std::string& value) {
    const std::vector<std::string_view> names = csv::headerNames(text);
    size_t col = 0;
    while (col < names.size() && names[col] != column) ++col;
    // A fatal assertion leaves only this helper. A mistyped column records a failure and the text
    // stays unchanged, but the calling test runs on.
    ASSERT_LT(col, names.size()) << column;
    // The line feed in front and the comma behind tie the match to a whole first field, so 40012
    // is not found inside a longer id or in a later column.
    size_t start = text.find("\n" + id + ",");
    ASSERT_NE(start, std::string::npos) << id;
    ++start;
    // Each step moves past one comma, so for column index 2 start ends just behind the second.
    // Commas are counted plainly, so the fields before the column must hold none.
    for (size_t i = 0; i < col; ++i) start = text.find(',', start) + 1;
    // The last column ends at the line feed. In a last row without one, end is npos and the
    // replacement reaches to the end of the text.
    const size_t end = text.find_first_of(",\n", start);
    text.replace(start, end - start, value);
}

// Cuts out the row with the line feed before it and keeps the one after it, so the neighbouring
// rows stay on separate lines with no blank line between.
void removeRow(std::string& text, const std::string& id) {
    size_t start = text.find("\n" + id + ",");
    ASSERT_NE(start, std::string::npos) << id;
    // The search begins at start + 1 because start is itself a line feed; from start it would find
    // that one and erase nothing.
    text.erase(start, text.find('\n', start + 1) - start);
}

// Changes the first match in the whole text, header included, so the caller must pass a string
// whose first occurrence is the one meant.
void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

} // namespace

TEST(TablesCheck, ShippedTablesAgreeAndLoadWithoutAWarning) {
    EXPECT_EQ(joinLines(tables::checkTables(tables::loadShippedTexts())), "");

    // Must stand before the resets and the Instance() calls, so that what loading logs lands in
    // it.
    qm::LogCapture log;
    HeroData::reset();
    MonsterData::reset();
    MonsterWaveData::reset();
    SkillData::reset();
    TeemoSkillData::reset();
    EXPECT_EQ(HeroData::Instance().HeroList.size(), 27u);
    EXPECT_GE(MonsterData::Instance().MonsterList.size(), 8u);
    EXPECT_FALSE(MonsterWaveData::Instance().MonsterWaveList.empty());
    EXPECT_FALSE(SkillData::Instance().SkillList.empty());
    EXPECT_EQ(TeemoSkillData::Instance().TeemoSkillList.size(), 5u);
    MapLevelData levels;
    levels.load();
    ItemData items;
    items.load();
    EXPECT_EQ(levels.MapLevelList.size(), 40u);
    EXPECT_FALSE(items.ItemList.empty());
    std::string lines;
    // Lines of each level count, so even a plain information line logged during loading fails the
    // test.
    for (const qm::LogLine& l : log.lines()) lines += std::string(qm::toString(l.level)) + ": " + l.text + "\n";
    EXPECT_EQ(lines, "");
}

TEST(TablesCheck, NamesEachContentFault) {
    using tables::TableTexts;
    // The expected problem quotes values as the check reports them, not as the table holds them:
    // bufferEffect set to 100 is reported as 0.1 and buffTime 25 as 2.5.
    struct Case {
        const char* fault;
        std::function<void(TableTexts&)> change;
        const char* problem;
    };
    const Case cases[] = {
        {"missing skill", [](TableTexts& t) { removeRow(t.Skill, "500121"); },
         "Hero 40011: skill 500121 is not a Skill row"},
        {"missing next level", [](TableTexts& t) { removeRow(t.Hero, "40013"); },
         "Hero 40012: no next-level row 40013"},
        {"buffing kind", [](TableTexts& t) { for (auto id : {"40081", "40082", "40083"}) setField(t.Hero, id, "resource", "hero_jinx"); },
         "Hero 40081: the eighth kind is the buffing kind \"hero_suolaka\""},
        {"tower skill", [](TableTexts& t) { setField(t.Hero, "41001", "skill", "500111"); },
         "Hero 41001: towers have no skill; skill must be 0"},
        {"sell dearer than bought", [](TableTexts& t) { setField(t.Hero, "40012", "sellPrice", "300"); },
         "Hero 40012: sellPrice 300 is not below the 220 mushrooms spent on it"},
        {"effect the sheet does not describe", [](TableTexts& t) { setField(t.Skill, "500321", "buffType", "3"); },
         "Hero 40031: skill 500321: buffType 3 is not the effect the information sheet gives hero_nunu"},
        {"hidden effect damage", [](TableTexts& t) { setField(t.Skill, "500211", "bufferEffect", "100"); },
         "Skill 500211: bufferEffect 0.1 does damage the information sheet never shows"},
        {"part seconds", [](TableTexts& t) { setField(t.Skill, "500311", "buffTime", "25"); },
         "Skill 500311: buffTime 2.5 must be whole seconds above 0"},
        {"unknown monster", [](TableTexts& t) { replaceOnce(t.MonsterWave, "100101_6", "100199_6"); },
         "MonsterWave 10010101: spawn entry \"100199_6\" names no Monster row"},
        {"nobody spawned", [](TableTexts& t) { replaceOnce(t.MonsterWave, "100102_6", "100102_0"); },
         "MonsterWave 10010102: spawn entry \"100102_0\" spawns nobody"},
        {"wave gap", [](TableTexts& t) { setField(t.MonsterWave, "10010104", "wavenum", "5"); },
         "MonsterWave level 100101: wave 4 has no row"},
        // A wave number with digits too many is one problem, not billions.
        {"wave far off", [](TableTexts& t) { setField(t.MonsterWave, "10010104", "wavenum", "2147483647"); },
         "MonsterWave level 100101: waves 4 to 2147483646 have no row"},
        {"wave order", [](TableTexts& t) {
             // Waves 1 and 2 each still have a row after this change, so the fault lies in the
             // order of the rows and not in a gap.
             setField(t.MonsterWave, "10010101", "wavenum", "2");
             setField(t.MonsterWave, "10010102", "wavenum", "1");
         },
         "MonsterWave level 100101: rows are not in wave order"},
        {"starting purse", [](TableTexts& t) { setField(t.MapLevel, "100101", "startMushuroom", "50"); },
         "MapLevel 100101: startMushuroom 50 cannot pay for the cheapest defender (100)"},
        {"missing Mother Tree skill", [](TableTexts& t) { removeRow(t.TeemoSkill, "84001"); },
         "TeemoSkill: missing 84001"},
        {"missing random tree", [](TableTexts& t) { removeRow(t.Item, "20022"); },
         "Item: missing 20022, drawn by random layers"},
        {"bad number", [](TableTexts& t) { setField(t.Hero, "40011", "atkPower", "strong"); },
         "Hero line 2, atkPower: Input string was not in a correct format."},
        {"repeated id", [](TableTexts& t) { t.Monster += "100101,soldier_scout,scout,1,1,1,0,1,0\n"; },
         "Monster 100101: the id is repeated; only its first row is used"},
        {"CRLF file", [](TableTexts& t) {
             std::string crlf;
             for (char c : t.Item) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             t.Item = crlf;
         },
         "Item: carriage returns in the file; save it with line feeds only"},
        {"renamed column", [](TableTexts& t) { replaceOnce(t.Hero, "atkSpeed", "atkSpd"); },
         "Hero: line 0 does not name the columns"},
        {"missing table", [](TableTexts& t) { t.Monster.clear(); }, "Monster: the table is missing or empty"},
    };
    // Loaded once; each case changes its own copy, so a fault from one case cannot show up in the
    // next.
    const TableTexts shipped = tables::loadShippedTexts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        TableTexts texts = shipped;
        c.change(texts);
        const std::vector<std::string> problems = tables::checkTables(texts);
        bool found = false;
        // Searching back from position 0 can match only at the start, so this is a prefix test.
        // One fault may cause further problems, and a message may go on after the prefix; neither
        // fails the case.
        for (const std::string& p : problems) found = found || p.rfind(c.problem, 0) == 0;
        EXPECT_TRUE(found) << "expected " << c.problem << "\ngot:\n" << joinLines(problems);
    }
}
