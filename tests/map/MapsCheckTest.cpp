// The check of the level files: the fixture level passes, each kind of fault
// in a level is named on its own line, and the shipped levels pass once the
// content is in.
#include "map/MapTestSupport.h"
#include "map/MapsCheck.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// Makes one text of the list, so a single comparison covers wording, order and number of the
// problems, and a failure prints them readably. No problems give an empty string.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// Holds the fixture level as editable JSON, with tables loaded from the same root. Tests change a
// copy or their own members, and SetUp loads both afresh for the next test.
class MapsCheck : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = qm::Resources::root();
        // The root has to change before loadTables, which takes no path of its own, and stays
        // changed until TearDown.
        qm::Resources::setRoot(maptest::kFixtureRoot);
        tables_ = maps::loadTables();
        good_ = Json::parse(maptest::goodLevelText());
    }
    void TearDown() override { qm::Resources::setRoot(savedRoot_); }

    // Hands the level over as text, as a file would supply it, so parsing is part of what is
    // tested. The default level 0/0 is the one the fixture's tables have rows for.
    std::vector<std::string> check(const Json& doc, maps::Level level = {0, 0}) const {
        return maps::checkLevel(level, doc.dump(1), tables_);
    }
    // Returns a reference into the given document, so edits through it change that document. The
    // indices must exist: on a mutable array the JSON library fills up with nulls instead of
    // failing.
    static Json& object(Json& doc, size_t layer, size_t index) { return doc["layers"][layer]["objects"][index]; }
    // Puts the object on the centre of its cell: column 8, row 9 becomes pixel 544, 608, the
    // position quoted in the "row 9" case.
    static void moveTo(Json& object, int col, int row) {
        object["x"] = 64 * col + 32;
        object["y"] = 64 * row + 32;
    }

    maps::Tables tables_;
    Json good_;

private:
    std::string savedRoot_;
};

} // namespace

TEST_F(MapsCheck, TheFixtureLevelPasses) {
    EXPECT_EQ(joinLines(check(good_)), "");
    // World and map count from 0, the numbers inside the id from 1: world 1, map 3 gives 200401.
    // The last shipped level, 202001, is therefore world 1, map 19.
    EXPECT_EQ(maps::Level({1, 3}).levelId(), 200401);
    EXPECT_EQ(maps::shippedLevels().size(), 40u);
    EXPECT_EQ(maps::shippedLevels().back().levelId(), 202001);
}

// Each case makes one edit to the good level and lists every line that follows from it, side
// effects included. Moving tree 20007 off 2,3, for example, also uncovers the defender hidden
// there.
TEST_F(MapsCheck, NamesEachFaultOfALevel) {
    // Layers of the fixture: 0 road, 1 and 2 the paths, 3 to 8 item layers
    // (20007 at 2,3 and 8,7; 20031 at 0,7; 20012 at 3,4; 20021 at 9,2; then
    // two carrying the footprints of 20011 and 20022), 9 random at 10,7,
    // 10 tower at 7,2, 11 Mother Tree at 12,4, 12 the defender under 2,3.
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        // Written without the "Map 0/0: " prefix, which the loop below adds, and in the order the
        // check reports them.
        std::vector<std::string> problems;
    };
    // Road indices are 15 * row + column, so 15 * 5 + 3 is the cell 3,5. Erasing waypoint 4 of a
    // path closes up the list, so the gap appears between the new waypoints 3 and 4. An overlap
    // gives one line for each shared cell: the tower at 8,2 meets the tree at both 9,2 and 9,3.
    const std::vector<Case> cases = {
        {"empty properties", [](Json& d) { d["layers"][7]["properties"] = Json::object(); },
         {"reading it logs \"Layer: 7: No properties\"",
          "tree 20011 at 10,7: the layer gives sizeW 0, sizeH 0, but the id says 2 x 1"}},
        {"short road", [](Json& d) { d["layers"][0]["data"].erase(149); },
         {"the first layer holds 149 values instead of 150"}},
        {"flipped road tile", [](Json& d) { d["layers"][0]["data"][15 * 5 + 3] = 2147483650u; },
         {"road value 2147483650 at 3,5 is not a plain tile id (a flipped or rotated tile reads as no road)",
          "path 1 waypoint 3 at 3,5 is not on the road"}},
        {"road piece without a template", [](Json& d) { d["layers"][0]["data"][15 * 5 + 8] = 4; },
         {"road tile 4 needs the template Map/MapItem/Path/0/3"}},
        {"no road data", [](Json& d) { d["layers"][0].erase("data"); },
         {"the first layer has no road data; it must be a tile layer saved with CSV encoding"}},
        {"half a pixel", [](Json& d) { object(d, 3, 0)["x"] = 160.5; },
         {"layer 3 \"item\" object 0 at pixel (160.5, 224) is not on a whole pixel; it would be read as 0",
          "hidden defender 40011 at 2,3 stands under no tree"}},
        {"row 9", [](Json& d) { moveTo(object(d, 3, 1), 8, 9); },
         {"layer 3 \"item\" object 1 at pixel (544, 608) lies in cell 8,9; map content goes in columns 0 to 14 and rows 1 to 8"}},
        {"tile object", [](Json& d) { object(d, 3, 1)["gid"] = 3; },
         {"layer 3 \"item\" object 1 is a tile object, placed by its bottom-left corner; use a point or a rectangle"}},
        {"unknown layer", [](Json& d) { d["layers"][12]["name"] = "Hero"; },
         {"layer 12 \"Hero\" is not a layer the game places objects from (path, item, random, tower, teemo, hero, "
          "blocked); its objects are ignored"}},
        {"gap in a path", [](Json& d) { d["layers"][1]["objects"].erase(4); },
         {"path 1 steps from 3,5 to 5,5 (waypoints 3 and 4), which are not neighbours"}},
        {"path off the road", [](Json& d) { moveTo(object(d, 1, 0), 0, 6); },
         {"path 1 waypoint 0 at 0,6 is not on the road",
          "path 1 steps from 0,6 to 1,5 (waypoints 0 and 1), which are not neighbours"}},
        {"path short of the Mother Tree", [](Json& d) { d["layers"][1]["objects"].erase(11); },
         {"path 1 ends at 10,5, not beside the Mother Tree"}},
        {"empty path", [](Json& d) { d["layers"][2]["objects"] = Json::array(); }, {"path 2 has no waypoints"}},
        {"no paths",
         [](Json& d) {
             // Both path layers take another name the game knows, so no unknown-layer line joins
             // the expected ones. Each wave is then reported with its own path number, which
             // counts from 1.
             d["layers"][1]["name"] = "blocked";
             d["layers"][2]["name"] = "blocked";
         },
         {"no \"path\" layer; monsters would have nowhere to walk",
          "MonsterWave 10010101 spawns on path 1, but the map has 0 paths",
          "MonsterWave 10010102 spawns on path 2, but the map has 0 paths",
          "MonsterWave 10010103 spawns on path 1, but the map has 0 paths"}},
        {"one path for two", [](Json& d) { d["layers"][2]["name"] = "blocked"; },
         {"MonsterWave 10010102 spawns on path 2, but the map has 1 path"}},
        {"unknown tree", [](Json& d) { d["layers"][6]["properties"]["id"] = 20029; },
         {"tree 20029 at 9,2 needs the template Map/MapItem/0/20029", "tree 20029 at 9,2 has no row in csv/Item"}},
        {"footprint against the id", [](Json& d) { d["layers"][6]["properties"]["sizeH"] = 1; },
         {"tree 20021 at 9,2: the layer gives sizeW 1, sizeH 1, but the id says 1 x 2"}},
        {"tree on the road", [](Json& d) { moveTo(object(d, 3, 0), 1, 5); },
         {"tree 20007 at 1,5 covers the road at 1,5", "hidden defender 40011 at 2,3 stands under no tree"}},
        {"overlap", [](Json& d) { moveTo(object(d, 10, 0), 8, 2); },
         {"tower 41001 at 8,2 overlaps tree 20021 at 9,2 at 9,2", "tower 41001 at 8,2 overlaps tree 20021 at 9,2 at 9,3"}},
        {"random tree reaching row 9", [](Json& d) { moveTo(object(d, 9, 0), 10, 8); },
         {"random tree at 10,8 reaches cell 10,9, outside columns 0 to 14 and rows 1 to 8"}},
        {"item layer without an id", [](Json& d) { d["layers"][3]["properties"].erase("id"); },
         {"layer 3 \"item\" has no \"id\" property; trees drawn at random belong on a \"random\" layer",
          // No layer carries 20007's footprint for the random tree any more.
          "tree 20007 at 10,7: the layer gives sizeW 0, sizeH 0, but the id says 1 x 1",
          "hidden defender 40011 at 2,3 stands under no tree"}},
        {"no Mother Tree", [](Json& d) { d["layers"][11]["properties"] = Json::object(); },
         {"reading it logs \"Layer: 11: No properties\"", "layer 11 \"teemo\" has no \"id\" property",
          "no Mother Tree (an object on a \"teemo\" layer with an id)"}},
        {"unknown tower", [](Json& d) { d["layers"][10]["properties"]["id"] = 41009; },
         {"tower 41009 at 7,2 needs the template Map/MapItem/Hero/41009", "tower 41009 at 7,2 has no row in csv/Hero"}},
        {"unknown Mother Tree", [](Json& d) { d["layers"][11]["properties"]["id"] = 30002; },
         {"Mother Tree 30002 at 12,4 needs the template Map/MapItem/Teemo/30002"}},
        {"unknown defender", [](Json& d) { d["layers"][12]["properties"]["id"] = 40099; },
         {"hidden defender 40099 at 2,3 needs the template Map/MapItem/Hero/40099",
          "hidden defender 40099 at 2,3 has no row in csv/Hero"}},
    };
    for (const Case& c : cases) {
        // All cases fail on the same line, so the trace is what tells them apart.
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps edits from piling up.
        Json doc = good_;
        c.edit(doc);
        std::string expected;
        for (const std::string& p : c.problems) expected += "Map 0/0: " + p + "\n";
        // The whole text is compared, so an unexpected extra problem fails the case just as a
        // missing one does.
        EXPECT_EQ(joinLines(check(doc)), expected);
    }
}

TEST_F(MapsCheck, NamesMissingAndBrokenFilesAndTheTablesOfALevel) {
    // No text at all means there is no file, which is reported differently from a file whose text
    // does not parse.
    EXPECT_EQ(joinLines(maps::checkLevel({0, 4}, std::nullopt, tables_)), "Map 0/4: no map file Map/0/4\n");
    EXPECT_EQ(joinLines(maps::checkLevel({0, 0}, std::string("{\"layers\": ["), tables_)),
              "Map 0/0: the map file is not JSON\n");
    // The good document is checked as another level, 100301, so what is reported comes from the
    // tables and not from the map.
    EXPECT_EQ(joinLines(check(good_, {0, 2})),
              "Map 0/2: no MapLevel row 100301\nMap 0/2: no MonsterWave rows for level 100301\n");
    // Entries are separated by bars and judged one by one: 100101_2 names a known monster and
    // stays silent, while the other two get a line each. This edit comes last because it changes
    // the tables for the rest of the test.
    tables_.waves[2].monster = "100101_2|100999_1|x_1";
    EXPECT_EQ(joinLines(check(good_)),
              "Map 0/0: MonsterWave 10010103 spawn entry \"100999_1\" names no Monster row\n"
              "Map 0/0: MonsterWave 10010103 spawn entry \"x_1\" names no Monster row\n");
}

TEST_F(MapsCheck, ChecksTheGivenLevelsUnderTheAssetsRoot) {
    // Level 0/0 is found and passes without a line, so the output consists of the missing level
    // alone.
    EXPECT_EQ(joinLines(maps::checkMaps({{0, 0}, {0, 1}})), "Map 0/1: no map file Map/0/1\n");
}

// Works on a scratch copy of the assets, because its test deletes a template that other tests need
// in the fixture folder.
class MapsCheckAssets : public maptest::MapSceneTest {};

TEST_F(MapsCheckAssets, NamesAMissingEmptyCellMarkerOnce) {
    // The scratch copy comes without its level file; unless it is written back, a missing-file
    // line would join the expected one.
    writeLevel(maptest::goodLevelText());
    removeAsset("Map/MapItem/None/noneItem");
    // The marker belongs to no single level, so its line carries no "Map 0/0: " prefix.
    EXPECT_EQ(joinLines(maps::checkMaps({{0, 0}})),
              "Map/MapItem/None/noneItem: the empty-cell marker's template is missing\n");
}

// Made green by the content: the 40 level files, their templates and their
// table rows. Skipped only while no level file has been exported yet.
TEST(MapsCheckShipped, ShippedLevelsPass) {
    // One file decides: as soon as level 0/0 exists, all 40 levels have to pass. The skip leaves
    // the test before the root is changed, so there is nothing to restore.
    if (!std::filesystem::exists(QM_DEFAULT_ASSETS_DIR "/Map/0/0.json"))
        GTEST_SKIP() << "no level exported yet (assets/Map/0/0.json); `quillmere-cli maps check` lists what is missing";
    const std::string saved = qm::Resources::root();
    qm::Resources::setRoot(QM_DEFAULT_ASSETS_DIR);
    const std::vector<std::string> problems = maps::checkMaps(maps::shippedLevels());
    // The problems are already collected as texts, so the root goes back before the verdict and a
    // failure cannot leave it changed.
    qm::Resources::setRoot(saved);
    EXPECT_EQ(joinLines(problems), "") << "the shipped levels do not pass `quillmere-cli maps check` yet";
}
