// Which cell an object of a level file lands on when the builder places it:
// its pixel position divided by the 64-pixel tile, truncated toward zero, so
// a designer's object nudged a few pixels past the left or top edge still
// stands on the edge cell instead of vanishing from the map.
#include "map/MapTestSupport.h"

#include "map/MapsCheck.h"
#include "platform/Log.h"

namespace {

using maptest::PlayScene;
using maptest::TiledMap;
using Type = GridItemModel::Type;

class MapInfoCells : public maptest::MapSceneTest {};

TEST_F(MapInfoCells, AnObjectJustLeftOfTheGridStandsInColumnZero) {
    const struct {
        int x, y;
        int col, row;  // where the tree stands; col -1: left out
    } cases[] = {
        {-10, 3 * 64 + 32, 0, 3},
        {-63, 5 * 64, 0, 5},
        {-64, 4 * 64 + 32, -1, 4},   // a whole tile out is column -1
        {-200, 2 * 64 + 32, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        qm::Engine::reset();
        TiledMap m;
        m.item(20007, 1, 1, {{7, 7}});
        auto& tree = m.json()["layers"][1]["objects"][0];
        tree["x"] = c.x;
        tree["y"] = c.y;
        qm::LogCapture log;
        PlayScene s = build(m.text());
        ASSERT_TRUE(s.map->isBuilt());
        const bool outside = log.has(qm::LogLevel::Error, "Map: an object of layer ITEM at " + std::to_string(c.x) +
                                                              "," + std::to_string(c.y) +
                                                              " lies outside the grid; left out");
        EXPECT_EQ(outside, c.col < 0);
        EXPECT_EQ(s.at(7, 7)->type, Type::NONE);
        if (c.col >= 0) {
            EXPECT_EQ(s.at(c.col, c.row)->type, Type::ITEM);
            EXPECT_EQ(s.at(c.col, c.row)->id, 20007);
        } else {
            EXPECT_EQ(s.at(0, c.row)->type, Type::NONE);
        }
    }
}

TEST_F(MapInfoCells, AnObjectJustAboveTheGridIsInRowZeroWhichIsNeverBuilt) {
    TiledMap m;
    m.item(20007, 1, 1, {{4, 4}});
    m.json()["layers"][1]["objects"][0]["y"] = -20;
    qm::LogCapture log;
    PlayScene s = build(m.text());
    ASSERT_TRUE(s.map->isBuilt());
    // Row 0 is outside the built rows, not outside the grid.
    EXPECT_FALSE(log.hasPrefix(qm::LogLevel::Error, "Map: an object of layer ITEM"));
    EXPECT_EQ(s.at(4, 0)->type, Type::NONE);
    EXPECT_EQ(s.at(4, 4)->type, Type::NONE);
}

TEST_F(MapInfoCells, APathWaypointJustLeftOfTheGridWalksFromColumnZero) {
    TiledMap m;
    m.roadRow(5, 0, 14);
    m.layer("path", {{0, 5}, {1, 5}, {2, 5}});
    m.json()["layers"][1]["objects"][0]["x"] = -10;
    PlayScene s = build(m.text());
    ASSERT_TRUE(s.map->isBuilt());
    const auto paths = s.map->ListOfListPath();
    ASSERT_EQ(paths.size(), 1u);
    const auto& path = paths[0];
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0].x, 0);
    EXPECT_EQ(path[0].y, 5);
}

} // namespace

namespace {

// The maps check places objects by the same rule, so it warns of the one a
// whole tile out and not of the one nudged past the edge.
TEST(MapInfoCellsCheck, TheMapsCheckPlacesNudgedObjectsOnTheEdgeCellToo) {
    const std::string saved = qm::Resources::root();
    qm::Resources::setRoot(maptest::kFixtureRoot);
    const maps::Tables tables = maps::loadTables();
    const struct {
        int x;
        bool reported;
    } cases[] = {{-10, false}, {-63, false}, {-64, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        TiledMap m;
        m.item(20007, 1, 1, {{7, 3}});
        m.json()["layers"][1]["objects"][0]["x"] = c.x;
        const std::vector<std::string> problems = maps::checkLevel({0, 0}, m.text(), tables);
        bool outside = false;
        for (const std::string& p : problems)
            if (p.find("layer 1 \"item\" object 0 at pixel (" + std::to_string(c.x) + ", 224) lies in cell") !=
                std::string::npos)
                outside = true;
        EXPECT_EQ(outside, c.reported);
    }
    qm::Resources::setRoot(saved);
}

} // namespace
