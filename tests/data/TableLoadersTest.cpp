// The table loaders as the game reads its files: line and field splitting,
// failed and missing fields, duplicate ids, divisors, the loaders' lifetimes.
#include "data/CsvJson.h"
#include "data/HeroData.h"
#include "data/ItemData.h"
#include "data/MapLevelData.h"
#include "data/MonsterData.h"
#include "data/MonsterWaveData.h"
#include "data/SkillData.h"
#include "data/TeemoSkillData.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

// The texts logged for a failed field: this one when the field is not a number, the next when the
// row ends before its column.
constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kMissing = "Index was outside the bounds of the array.";

// Reads the tables from another assets root while it lives; the process-wide
// loaders read the shipped files again afterwards.
class AssetsRoot {
public:
    // The present root is remembered before it is replaced. The loaders are dropped after the
    // change, so their next use reads from dir and not from tables already in memory.
    explicit AssetsRoot(const std::string& dir) : saved_(qm::Resources::root()) {
        qm::Resources::setRoot(dir);
        resetLoaders();
    }
    ~AssetsRoot() {
        qm::Resources::setRoot(saved_);
        resetLoaders();
    }
    // MapLevelData and ItemData are left out because they are components that come and go with a
    // scene, not process-wide loaders.
    static void resetLoaders() {
        HeroData::reset();
        MonsterData::reset();
        MonsterWaveData::reset();
        SkillData::reset();
        TeemoSkillData::reset();
    }

private:
    std::string saved_;
};

// QM_FIXTURES_DIR is a string literal given to the build, joined with "/tables" by the compiler.
const std::string kFixtureRoot = QM_FIXTURES_DIR "/tables";

// A table text for Row: its header lines and one row, every field "0" unless given.
template <class Row>
std::string oneRowTable(const std::map<std::string, std::string>& fields) {
    std::string header, row;
    for (const csv::Column<Row>& c : Row::columns()) {
        header += (header.empty() ? "" : ",") + std::string(c.name);
        // A name in fields that matches no column is passed over silently, so a misspelt one
        // leaves the column at "0".
        auto it = fields.find(c.name);
        row += (row.empty() ? "" : ",") + (it == fields.end() ? std::string("0") : it->second);
    }
    // The header goes out twice because the reader skips two lines before the first row.
    return header + "\n" + header + "\n" + row + "\n";
}

// Compares whole lines at any log level; the comparison adds 1 for a match and 0 otherwise.
int count(const qm::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const qm::LogLine& l : log.lines()) n += l.text == text;
    return n;
}

} // namespace

TEST(CsvTable, DataLinesSkipTheHeadersAndABlankLastLine) {
    struct Case {
        const char* text;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"h\nh\n1\n2\n", {"1", "2"}},          // the line after the final line feed is no row
        {"h\nh\n1\n2", {"1", "2"}},            // without a final line feed no row is lost
        {"h\nh\n1\n \t\r", {"1"}},             // a white-space-only last line is no row either
        {"h\nh\n1\r\n2\r\n", {"1\r", "2\r"}},  // the carriage return stays on the line
        {"h\nh\n", {}},
        {"h\nh", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // PrintToString() writes line feeds and carriage returns as escapes, so the cases can be
        // told apart in a failure message.
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        std::vector<std::string> rows;
        // Lines are counted from 0 over the whole text. The two headers are 0 and 1, so the first
        // row has index 2, and the index must then rise by one per row.
        int index = 2;
        for (const csv::DataLine& l : csv::dataLines(c.text)) {
            EXPECT_EQ(l.index, index++);
            rows.emplace_back(l.text);
        }
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(CsvTable, FieldsSplitAtEveryCommaWithoutTrimming) {
    // The blanks, the empty third field and the carriage return are all kept; ignoring white space
    // is left to the parsing of numbers.
    std::vector<std::string_view> expected = {"a", " b ", "", "c\r"};
    EXPECT_EQ(csv::splitFields("a, b ,,c\r"), expected);
}

TEST(TableLoaders, FailedFieldIsLoggedAndDefaultedWhileTheRowIsStillRead) {
    AssetsRoot root(kFixtureRoot);
    qm::LogCapture log;
    const HeroData& data = HeroData::Instance();
    // Stops here if a row is missing, because the next line indexes the list without a check.
    ASSERT_EQ(data.HeroList.size(), 3u);
    const Hero& h = data.HeroList[0];
    // This is the field that does not parse. It gets 0, and the columns after it are still filled,
    // so a bad number costs neither the row nor its remaining fields.
    EXPECT_EQ(h.atkPower, 0);
    EXPECT_EQ(h.sellPrice, 60);
    EXPECT_FLOAT_EQ(h.atkSpeed, 1.5f);
    EXPECT_EQ(h.atkRange, 128);
    EXPECT_EQ(h.normalAtk, 500111);
    EXPECT_EQ(h.skill, 500121);
    EXPECT_FLOAT_EQ(h.skillper, 0.25f);
    EXPECT_EQ(h.bones, "elf_slinger");
    EXPECT_TRUE(log.has(qm::LogLevel::Warning, kBadFormat));
}

TEST(TableLoaders, ShortRowFailsItsMissingFields) {
    AssetsRoot root(kFixtureRoot);
    qm::LogCapture log;
    const Hero* h = HeroData::Instance().getHeroById(40021);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->resource, "hero_aixi");
    EXPECT_EQ(h->buildCost, 110);
    EXPECT_EQ(h->sellPrice, 0);
    EXPECT_EQ(h->normalAtk, 0);
    EXPECT_EQ(h->bones, "");
    // sellPrice .. bones: eight columns past the row's end.
    EXPECT_EQ(count(log, kMissing), 8);
    // Eight lines for the missing columns here, and one for the unreadable number in the first row
    // of the same table.
    EXPECT_EQ(log.lines().size(), 9u);
}

TEST(TableLoaders, DuplicateIdLooksUpTheFirstRow) {
    AssetsRoot root(kFixtureRoot);
    const Hero* h = HeroData::Instance().getHeroById(40011);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->name, "heiha_1");
    // Comparing addresses shows that the lookup returns the first row itself, neither a copy nor
    // the later row with the same id.
    EXPECT_EQ(h, &HeroData::Instance().HeroList[0]);
}

TEST(TableLoaders, CrlfFileWithoutFinalLineFeedKeepsEveryRow) {
    AssetsRoot root(kFixtureRoot);
    qm::LogCapture log;
    const MonsterData& data = MonsterData::Instance();
    ASSERT_EQ(data.MonsterList.size(), 2u);
    EXPECT_EQ(data.MonsterList[0].hp, 1200);           // " 1200 ": white space around a number
    EXPECT_EQ(data.MonsterList[0].resistance, 5);      // "5\r": the carriage return is white space
    EXPECT_EQ(data.MonsterList[1].resistance, 7);
    EXPECT_EQ(data.MonsterList[1].action, "footman");
    // Blanks around a number, carriage returns and a missing final line feed are all accepted
    // without a log line.
    EXPECT_TRUE(log.lines().empty());
}

TEST(TableLoaders, CarriageReturnStaysOnALastTextField) {
    MonsterWaveData data;
    // The monster field is text, so its carriage return is kept. The same character at the end of
    // a number is ignored as white space.
    data.loadFromText("id,difficulty,pathnum,wavenum,monster\r\nh\r\n10010101,4,1,1,100101_6\r\n");
    ASSERT_EQ(data.MonsterWaveList.size(), 1u);
    EXPECT_EQ(data.MonsterWaveList[0].monster, "100101_6\r");
    EXPECT_FLOAT_EQ(data.MonsterWaveList[0].difficulty, 0.4f);
}

TEST(TableLoaders, WaveIdAndDifficultyFailuresNameTheLine) {
    AssetsRoot root(kFixtureRoot);
    qm::LogCapture log;
    const MonsterWaveData& data = MonsterWaveData::Instance();
    ASSERT_EQ(data.MonsterWaveList.size(), 4u);  // the white-space-only last line is no row
    // An unreadable id becomes 0 but the row stays in the list, and its wave number is still read.
    EXPECT_EQ(data.MonsterWaveList[1].id, 0);
    EXPECT_EQ(data.MonsterWaveList[1].wavenum, 2);
    const MonsterWave& w = data.MonsterWaveList[2];
    EXPECT_FLOAT_EQ(w.difficulty, 0.0f);
    EXPECT_EQ(w.pathnum, 0);
    EXPECT_EQ(w.wavenum, 3);
    EXPECT_EQ(w.monster, "100101_4|100102_4");
    std::vector<std::string> lines;
    for (const qm::LogLine& l : log.lines()) lines.push_back(l.text);
    // The number after "i=" is the line index counted from 0 with both headers, so the second row
    // is 3 and the third is 4. Comparing the whole list also checks the order and that nothing
    // else was logged.
    const std::vector<std::string> expected = {
        std::string(kBadFormat) + " i= 3",  // id "1001O102"
        std::string(kBadFormat) + " i= 4",  // difficulty "five"
        kBadFormat,                         // pathnum "one": other columns log the bare description
    };
    EXPECT_EQ(lines, expected);
}

TEST(TableLoaders, ScaledColumnsAreDividedAfterParsing) {
    struct Case {
        const char* table;
        const char* column;
        const char* file;
        double value;
    };
    // The divisor belongs to the column, not to the table: atkSpeed is divided by 10, skillper by
    // 100, bufferEffect by 1000, and atkRange is taken as it stands. The blanks in " 12 " show
    // that parsing comes first and the division after it.
    const Case cases[] = {
        {"Hero", "atkSpeed", "15", 1.5},         {"Hero", "skillper", "25", 0.25},
        {"Skill", "damagePer", "150", 1.5},      {"Skill", "buffTime", "30", 3.0},
        {"Skill", "bufferEffect", "500", 0.5},   {"Skill", "criticalPer", "5", 0.5},
        {"Skill", "criticalDamage", "15", 1.5},  {"MonsterWave", "difficulty", " 12 ", 1.2},
        {"MapLevel", "difficult", "15", 1.5},    {"TeemoSkill", "buffEffect", "5", 0.5},
        {"Item", "buffEffect", "3", 0.3},        {"Hero", "atkRange", "128", 128},
    };
    // Picks the row type by the table's name, as a template argument cannot be chosen at run time.
    // A name not compared here is read as Item. Going through JSON lets one loop look up a column
    // by its name in rows of different types.
    auto parsed = [](const Case& c) -> nlohmann::ordered_json {
        // A table that lost its row gives a null value, which fails the comparison instead of
        // indexing an empty list.
        auto first = [&](auto rows) { return rows.empty() ? nlohmann::ordered_json() : csv::toJson(rows[0]); };
        const std::map<std::string, std::string> fields = {{c.column, c.file}};
        const std::string t = c.table;
        if (t == "Hero") return first(csv::readRows<Hero>(oneRowTable<Hero>(fields)));
        if (t == "Skill") return first(csv::readRows<Skill>(oneRowTable<Skill>(fields)));
        if (t == "MonsterWave") return first(csv::readRows<MonsterWave>(oneRowTable<MonsterWave>(fields)));
        if (t == "MapLevel") return first(csv::readRows<MapLevel>(oneRowTable<MapLevel>(fields)));
        if (t == "TeemoSkill") return first(csv::readRows<TeemoSkill>(oneRowTable<TeemoSkill>(fields)));
        return first(csv::readRows<Item>(oneRowTable<Item>(fields)));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        EXPECT_EQ(parsed(c)[c.column], c.value);
    }
}

TEST(TableLoaders, HeaderOnlyTableIsEmptyAndFindsNothing) {
    std::string text = oneRowTable<Hero>({});
    // The inner search finds the end of the first line and the outer one the end of the second;
    // whatever follows is erased.
    text.erase(text.find('\n', text.find('\n') + 1) + 1);  // keep the two header lines
    HeroData data;
    data.loadFromText(text);
    EXPECT_TRUE(data.HeroList.empty());
    // An id of 0 is also what an unreadable id turns into, so it is tried here as well as an
    // ordinary one.
    EXPECT_EQ(data.getHeroById(0), nullptr);
    EXPECT_EQ(data.getHeroById(40011), nullptr);
}

TEST(TableLoaders, MissingFileGivesAnEmptyTableAndAnErrorLine) {
    AssetsRoot root(QM_FIXTURES_DIR "/no-such-assets");
    qm::LogCapture log;
    // A table that could not be read leaves a usable loader with an empty list, so lookups return
    // null instead of failing.
    EXPECT_TRUE(SkillData::Instance().SkillList.empty());
    EXPECT_EQ(SkillData::Instance().getSkillById(500111), nullptr);
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "Cannot load table csv/Skill"));
}

TEST(TableLoaders, ProcessWideLoaderReadsOnceUntilReset) {
    AssetsRoot root(kFixtureRoot);
    HeroData& first = HeroData::Instance();
    // Swaps the three rows of the fixture for a single one, so the size alone tells whether the
    // file was read again.
    first.loadFromText(oneRowTable<Hero>({{"id", "41001"}}));
    EXPECT_EQ(&HeroData::Instance(), &first);
    EXPECT_EQ(HeroData::Instance().HeroList.size(), 1u);  // not read again from the file
    HeroData::reset();
    EXPECT_EQ(HeroData::Instance().HeroList.size(), 3u);  // the fixture file, read afresh
}

TEST(TableLoaders, SceneLoadersRegisterAndLeaveWithTheirScene) {
    qm::Engine::reset();
    qm::GameObject* scene1 = qm::GameObject::Create("Tables");
    MapLevelData* levels1 = scene1->AddComponent<MapLevelData>();
    ItemData* items1 = scene1->AddComponent<ItemData>();
    EXPECT_EQ(MapLevelData::Instance, levels1);
    EXPECT_EQ(ItemData::Instance, items1);
    ASSERT_NE(levels1->getMapLevelById(100101), nullptr);  // read from the shipped file when created
    EXPECT_NE(items1->getItemById(20007), nullptr);

    // The next play scene's loaders take over; the old ones going must not
    // clear them, and the last one going leaves no dangling instance.
    qm::GameObject* scene2 = qm::GameObject::Create("Tables");
    MapLevelData* levels2 = scene2->AddComponent<MapLevelData>();
    scene2->AddComponent<ItemData>();
    // The old scene goes after the new one has registered. In this order, a loader that cleared
    // Instance without comparing it to itself would wipe out levels2.
    qm::DestroyImmediate(scene1);
    EXPECT_EQ(MapLevelData::Instance, levels2);
    qm::DestroyImmediate(scene2);
    EXPECT_EQ(MapLevelData::Instance, nullptr);
    EXPECT_EQ(ItemData::Instance, nullptr);
    qm::Engine::reset();
}

TEST(TableLoaders, TreeRowsCanBeChangedInPlace) {
    // The tutorial shrinks a tree's fill amount on the shared row.
    ItemData items;
    items.loadFromText(oneRowTable<Item>({{"id", "20003"}, {"hp", "3000"}}));
    // The quarter of 3000 is written through the returned pointer. The const lookup below must
    // then see 750, which shows that both overloads reach the same row and not a copy.
    items.getItemById(20003)->hp /= 4;
    EXPECT_EQ(std::as_const(items).getItemById(20003)->hp, 750);
}

TEST(WaveQueries, AnswerFromTheShippedWaves) {
    const MonsterWaveData& waves = MonsterWaveData::Instance();
    EXPECT_EQ(waves.getNumberWaveLevel(100101), 4);
    EXPECT_EQ(waves.getNumberWaveLevel(100201), 5);
    EXPECT_EQ(waves.getNumberWaveLevel(202101), 0);  // no such level

    struct Case {
        int level, wave, path;
        // The first is true if the wave has a row on some path numbered up to the given one, the
        // second if it has one on exactly that path. In level 100201, wave 1 runs on path 1, so
        // asking for path 3 gives true and false, while path 0 in wave 2 has nothing at or below
        // it and gives false twice.
        bool anyPathUpTo, thisPath;
    };
    const Case cases[] = {
        {100101, 1, 1, true, true},   {100101, 4, 1, true, true},   {100101, 5, 1, false, false},
        {100201, 1, 2, true, false},  // the second map's first wave uses path 1 only
        {100201, 2, 2, true, true},   {100201, 2, 1, true, true},   {100201, 2, 0, false, false},
        {100201, 6, 2, false, false}, {100201, 1, 3, true, false},  {202101, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " wave " << c.wave << " path " << c.path);
        EXPECT_EQ(waves.isExistNextWave(c.level, c.wave, c.path), c.anyPathUpTo);
        EXPECT_EQ(waves.isExistNextWaveThisPath(c.level, c.wave, c.path), c.thisPath);
        // A row for level, wave and path must exist in just those cases where the query for this
        // path says so.
        EXPECT_EQ(waves.getMonsterWaveByFullInfo(c.level, c.wave, c.path) != nullptr, c.thisPath);
    }
    const MonsterWave* w = waves.getMonsterWaveByFullInfo(100201, 3, 2);
    ASSERT_NE(w, nullptr);
    // A wave's id is the level's id followed by two digits, so dividing by 100 gives the level
    // back: 10020103 becomes 100201.
    EXPECT_EQ(w->id / 100, 100201);
    EXPECT_EQ(w, waves.getMonsterWaveById(w->id));
}

TEST(WaveQueries, WaveCountFollowsRisingWaveNumbersInFileOrder) {
    struct Case {
        const char* rows;
        int waves;
    };
    // The fourth column is the wave number, and a row counts when its number is above the highest
    // so far. The first text has waves 1, 1, 2, 2, 3 and gives 3; the second has 1, 3, 2 and gives
    // 2. In the last, 1002011 has one digit less and divides to 10020, so it belongs to another
    // level.
    const Case cases[] = {
        {"10020101,10,1,1,a\n10020102,10,2,1,a\n10020103,10,1,2,a\n10020104,10,2,2,a\n10020105,10,1,3,a\n", 3},
        // Out of order, the later smaller number is not counted: the tables check refuses such files.
        {"10020101,10,1,1,a\n10020102,10,1,3,a\n10020103,10,1,2,a\n", 2},
        // Rows of other levels do not count.
        {"10010101,10,1,1,a\n10020101,10,1,1,a\n1002011,10,1,2,a\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        MonsterWaveData data;
        // The two short lines stand in for the headers, which the loader skips without reading
        // their names.
        data.loadFromText(std::string("h\nh\n") + c.rows);
        EXPECT_EQ(data.getNumberWaveLevel(100201), c.waves);
    }
}
