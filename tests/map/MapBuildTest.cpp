// The map builder on small levels: what stands on every cell and where, the
// cell records with their partner offsets, the hand-over to the battle
// controller, and each line of the failure table; a missing or broken level
// file gives an empty map, not a broken scene.
#include "map/MapItem.h"
#include "map/MapTestSupport.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

using maptest::Cells;
using maptest::PlayScene;
using maptest::TiledMap;
using qm::GameObject;
using qm::Vector3;
using Type = GridItemModel::Type;

// Expected values are written to four decimals, and the rounding adds up: centre(14, r) gives x =
// 93.3329 where the exact value is 93.3333, an error of 0.0004 that must stay under the tolerance.
constexpr float kEps = 1e-3f;

void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

// The centre of cell (col, row) in the containers' frame, at height h.
Vector3 centre(int col, int row, float h = 0.01f) { return {-93.3333f + 13.3333f * col, h, 60 - 13.3333f * row}; }

std::vector<std::string> childNames(const qm::Transform* t) {
    std::vector<std::string> names;
    for (const qm::Transform* c : t->children()) names.push_back(c->gameObject()->name);
    return names;
}

// A test hands a level text to build(), or calls writeLevel, makeScene and settle itself when
// something must change between creating the scene and building the map. s.at(col, row) reads the
// records as the battle completes them, while s.map->cellAt reads the builder's own; the two
// differ on rows 0 and 9.
class MapBuild : public maptest::MapSceneTest {};

} // namespace

TEST(MapGeometry, BothFormsOfACellCentreAgree) {
    EXPECT_EQ(Map::COL, 15);
    EXPECT_EQ(Map::ROW, 10);
    EXPECT_NEAR(Map::CELL_WIDTH, 13.3333f, kEps);
    EXPECT_NEAR(Map::CELL_HEIGHT, 13.3333f, kEps);
    expectNear(Map::VEC_CellH, {0, 13.3333f, 0});
    // The grid is centred on the origin: 15 cells of 13.3333 reach from x = -100 to 100, and 10
    // rows from z = -66.6667 to 66.6667.
    expectNear(Map::POINTStart, {-100, 0, -66.6667f});
    // The builder's mirrored form, and the battle's form through POS_CENTER.
    for (int r = 0; r < Map::ROW - 1; ++r)
        for (int c = 0; c < Map::COL; ++c) {
            const Vector3& p = Map::POS_CENTER[r][c];
            expectNear({p.x, 0.01f, -p.z}, centre(c, r));
            // With r = 0 this is POS_CENTER[8], whose z is -60 + 8 x 13.3333 = 46.6667; one cell
            // height more gives 60, the z of centre(c, 0). The index ROW - r - 2 reaches 0 at r =
            // 8, which is why the loop stops before the last row.
            const Vector3& q = Map::POS_CENTER[Map::ROW - r - 2][c];
            expectNear({q.x, 0.01f, q.z + Map::CELL_HEIGHT}, centre(c, r));
        }
}

TEST_F(MapBuild, BuildsTheFixtureLevelCellByCell) {
    qm::LogCapture log;
    PlayScene s = build(maptest::goodLevelText());
    ASSERT_TRUE(s.map->isBuilt());
    for (const qm::LogLine& l : log.lines()) EXPECT_NE(l.level, qm::LogLevel::Error) << l.text;

    // posRelCol and posRelRow are the signed steps from this cell to the other column and row of
    // its tree or tower, 0 where it spans one. For the tree 20031 anchored at (0, 7), the corner
    // (1, 8) holds -1, -1, which lead back to (0, 7). The Mother Tree's cells hold 0, 0 although
    // it covers 2 x 2.
    struct Case {
        int col, row;
        Type type;
        int id;
        int posRelCol, posRelRow;
    };
    const Case cases[] = {
        {0, 5, Type::PATH, 2, 0, 0},      {5, 2, Type::PATH, 7, 0, 0},       {5, 3, Type::PATH, 5, 0, 0},
        {5, 5, Type::PATH, 1, 0, 0},      {2, 3, Type::ITEM, 20007, 0, 0},   {8, 7, Type::ITEM, 20007, 0, 0},
        {0, 7, Type::ITEM, 20031, 1, 1},  {1, 7, Type::ITEM, 20031, -1, 1},  {0, 8, Type::ITEM, 20031, 1, -1},
        {1, 8, Type::ITEM, 20031, -1, -1}, {3, 4, Type::ITEM, 20012, 1, 0},  {4, 4, Type::ITEM, 20012, -1, 0},
        {9, 2, Type::ITEM, 20021, 0, 1},  {9, 3, Type::ITEM, 20021, 0, -1},  {7, 2, Type::TOWER, 41001, 1, 1},
        {8, 2, Type::TOWER, 41001, -1, 1}, {7, 3, Type::TOWER, 41001, 1, -1}, {8, 3, Type::TOWER, 41001, -1, -1},
        {12, 4, Type::TEEMO, 30001, 0, 0}, {13, 5, Type::TEEMO, 30001, 0, 0}, {6, 6, Type::NONE, 0, 0, 0},
        {14, 8, Type::NONE, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        GridItemModel* cell = s.at(c.col, c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->type, c.type);
        EXPECT_EQ(cell->id, c.id);
        EXPECT_EQ(cell->posRelCol, c.posRelCol);
        EXPECT_EQ(cell->posRelRow, c.posRelRow);
        // Empty cells pass too: they hold a marker object named "-1", which has a MapItem like the
        // others.
        ASSERT_TRUE(cell->refObject);
        MapItem* m = cell->refObject->GetComponent<MapItem>();
        ASSERT_NE(m, nullptr);
        // Every cell of an object names its anchor: the object's own cell.
        EXPECT_EQ(cell->refObject->GetComponents<MapItem>().size(), 1u);
        // No object here is more than two cells wide or high, so its anchor is at most one cell
        // away from any of its cells.
        EXPECT_LE(std::abs(m->col - c.col), 1);
        EXPECT_LE(std::abs(m->row - c.row), 1);
    }
    // The cells of one object share it; the 2 x 2 template's own MapItem was reused.
    EXPECT_EQ(s.at(0, 7)->refObject.get(), s.at(1, 8)->refObject.get());
    MapItem* big = s.at(1, 8)->refObject->GetComponent<MapItem>();
    EXPECT_EQ(big->col, 0);
    EXPECT_EQ(big->row, 7);
    EXPECT_EQ(s.at(6, 6)->refObject->name, "-1");

    // Rows 0 and 9 are never built: empty records without an object.
    for (int col = 0; col < Map::COL; ++col)
        for (int row : {0, 9}) {
            ASSERT_NE(s.at(col, row), nullptr);
            EXPECT_EQ(s.at(col, row)->type, Type::NONE);
            EXPECT_FALSE(s.at(col, row)->refObject);
        }
    // The random tree drew one of the world's four.
    const std::set<int> drawn = {20022, 20012, 20011, 20007};
    EXPECT_TRUE(drawn.count(s.at(10, 7)->id));
    EXPECT_EQ(s.at(10, 7)->type, Type::ITEM);

    // The defender hidden under the tree at (2, 3).
    GameObject* hidden = s.at(2, 3)->hideHero;
    // The defender is kept switched off under Teemos, next to the Mother Tree, and is reached
    // through the hideHero of the tree's cell. numTeemo is still 1 below, so it is not counted
    // there.
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->name, "40011");
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(hidden->transform()->parent(), s.map->Teemos.get());
    EXPECT_EQ(hidden->GetComponent<MapItem>()->col, 2);
    expectNear(hidden->transform()->localPosition(), centre(2, 3));

    EXPECT_EQ(s.map->numTeemo, 1);
    EXPECT_EQ(s.handOvers(), 1);
    EXPECT_EQ(s.handed->numTeemo, 1);
    EXPECT_EQ(s.handed->heroRows.count(41001), 1u);
    ASSERT_NE(s.handed->heroRows[41001], nullptr);
    EXPECT_EQ(s.handed->heroRows[41001]->resource, "hero_tower");
    EXPECT_TRUE(s.handed->heroTemplates[41001]);
}

TEST_F(MapBuild, PlacesEachObjectAtItsCellInTheContainersFrame) {
    PlayScene s = build(maptest::goodLevelText());
    EXPECT_EQ(childNames(s.cells->transform()),
              (std::vector<std::string>{"Paths", "Items", "Towers", "Heros", "Teemos"}));
    EXPECT_EQ(s.map->Heros->childCount(), 0);
    // Row 5 gives 12 tiles, row 2 gives 6, and (5, 3) and (5, 4) join them. Both paths run over
    // (5, 5) to (11, 5), but each of those cells has one tile.
    EXPECT_EQ(s.map->Paths->childCount(), 12 + 6 + 2);

    // A road tile stands on the cell's centre line, at its edge towards the next row.
    GameObject* tile = s.at(0, 5)->refObject;
    EXPECT_EQ(tile->transform()->parent(), s.map->Paths.get());
    // Row 5 has its centre at z = -6.6667; half a cell towards the next row gives -13.3333. The
    // height is 0.1, not the 0.01 of centre().
    expectNear(tile->transform()->localPosition(), {-93.3333f, 0.1f, -13.3333f});
    EXPECT_EQ(tile->name, "roadHor(Clone)");
    EXPECT_EQ(s.at(5, 3)->refObject->name, "roadVer(Clone)");
    EXPECT_EQ(s.at(5, 5)->refObject->name, "0(Clone)");  // Tiled id 1
    EXPECT_EQ(s.at(5, 2)->refObject->name, "6(Clone)");

    // A single tree: at its cell, turned by whole degrees, scale one.
    GameObject* oak = s.at(2, 3)->refObject;
    EXPECT_EQ(oak->transform()->parent(), s.map->Items.get());
    expectNear(oak->transform()->localPosition(), centre(2, 3));
    expectNear(oak->transform()->localScale(), {1, 1, 1});  // the template says 3
    // The turn is not fixed, so only its being a whole number of degrees can be checked.
    const float yaw = oak->transform()->localEulerAngles().y;
    EXPECT_NEAR(yaw, std::round(yaw), 0.01f);
    // Larger trees stand unturned in the middle of their footprint.
    GameObject* willow = s.at(0, 7)->refObject;
    // Rows grow towards smaller z, so the middle of a 2 x 2 block lies half a cell, 6.6667, up in
    // x and down in z from its anchor.
    expectNear(willow->transform()->localPosition(), centre(0, 7) + Vector3(6.6667f, 0, -6.6667f));
    expectNear(willow->transform()->localEulerAngles(), {0, 0, 0});
    expectNear(s.at(3, 4)->refObject->transform()->localPosition(), centre(3, 4) + Vector3(6.6667f, 0, 0));
    expectNear(s.at(9, 2)->refObject->transform()->localPosition(), centre(9, 2) + Vector3(0, 0, -6.6667f));

    ASSERT_EQ(s.map->listPosItem4.size(), 1u);
    expectNear(s.map->listPosItem4[0], centre(0, 7) + Vector3(6.6667f, 0, -6.6667f));
    // The random tree at (10, 7) may be two cells wide and then adds a second entry; its posRelCol
    // tells, and the comparison adds 0 or 1. It may as well be single or tall, so the next two
    // lists are checked for a minimum only.
    ASSERT_EQ(s.map->listPosItem2H.size(), 1u + (s.at(10, 7)->posRelCol != 0));
    ASSERT_GE(s.map->listPosItem2V.size(), 1u);
    EXPECT_GE(s.map->listPosItem1.size(), 2u);

    // The tower and the Mother Tree stand in the middle of their 2 x 2 block.
    GameObject* tower = s.at(7, 2)->refObject;
    EXPECT_EQ(tower->transform()->parent(), s.map->Towers.get());
    expectNear(tower->transform()->localPosition(), centre(7, 2) + Vector3(6.6667f, 0, -6.6667f));
    GameObject* mother = s.at(12, 4)->refObject;
    EXPECT_EQ(mother->transform()->parent(), s.map->Teemos.get());
    expectNear(mother->transform()->localPosition(), centre(12, 4) + Vector3(6.6667f, 0, -6.6667f));
    // Its lives counter floats two cells above it.
    ASSERT_TRUE(s.handed->lifeCounterPosition);
    expectNear(*s.handed->lifeCounterPosition, mother->transform()->position() + Vector3(0, 26.6667f, 0));
}

TEST_F(MapBuild, HandsThePathsInWalkingOrderToTheBattle) {
    PlayScene s = build(maptest::goodLevelText());
    // Points are (column, row). The second path comes down column 5 and then repeats the cells (5,
    // 5) to (11, 5) of the first, since each path is a full walk of its own.
    std::vector<std::vector<qm::Vector2>> expected(2);
    for (int c = 0; c <= 11; ++c) expected[0].emplace_back(c, 5);
    for (int c = 0; c <= 5; ++c) expected[1].emplace_back(c, 2);
    expected[1].emplace_back(5, 3);
    expected[1].emplace_back(5, 4);
    for (int c = 5; c <= 11; ++c) expected[1].emplace_back(c, 5);
    EXPECT_EQ(s.map->ListOfListPath(), expected);
    EXPECT_EQ(s.handed->paths, expected);
}

TEST_F(MapBuild, PathsFollowTheLayersInFileOrder) {
    TiledMap m;
    // Points keep the file's order, here from right to left. "Path" with a capital is not read as
    // a path layer and the item layer in between is skipped, but a path layer without points still
    // takes its place as an empty path.
    m.layer("path", {{3, 1}, {2, 1}, {1, 1}}).item(20007, 1, 1, {{6, 6}}).layer("path", {{0, 8}}).layer("Path", {{4, 4}});
    m.layer("path", {});
    PlayScene s = build(m.text());
    const std::vector<std::vector<qm::Vector2>> expected = {{{3, 1}, {2, 1}, {1, 1}}, {{0, 8}}, {}};
    EXPECT_EQ(s.map->ListOfListPath(), expected);
}

TEST_F(MapBuild, RowsZeroAndNineAreNeverBuilt) {
    TiledMap m;
    m.roadRow(0, 0, 14).roadRow(9, 0, 14).item(20007, 1, 1, {{3, 0}, {4, 9}});
    qm::LogCapture log;
    PlayScene s = build(m.text());
    for (int col = 0; col < Map::COL; ++col)
        for (int row : {0, 9}) {
            // Both rows have road and a tree in the level, yet the builder leaves null; s.at finds
            // the records put there afterwards.
            EXPECT_EQ(s.map->cellAt(col, row), nullptr) << "the battle completes these rows";
            EXPECT_EQ(s.at(col, row)->type, Type::NONE);
            EXPECT_FALSE(s.at(col, row)->refObject);
        }
    EXPECT_EQ(s.map->Paths->childCount(), 0);
    EXPECT_EQ(s.map->Items->childCount(), 15 * 8);  // a marker on every built cell, nothing else
}

TEST_F(MapBuild, RoadTilesNameTheirPieceAndZeroPlacesNone) {
    struct Case {
        int gid;
        const char* piece;  // nullptr: no road
    };
    const Case cases[] = {{5, "roadVer"}, {6, "roadVer"}, {2, "roadHor"}, {20, "roadHor"}, {1, "0"}, {7, "6"}, {0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gid);
        qm::Engine::reset();
        TiledMap m;
        m.road(4, 4, c.gid);
        PlayScene s = build(m.text());
        if (!c.piece) {
            EXPECT_EQ(s.at(4, 4)->type, Type::NONE);
            continue;
        }
        EXPECT_EQ(s.at(4, 4)->type, Type::PATH);
        // The record keeps the Tiled id, while the piece is looked up by that id minus one: 5
        // becomes 4, which idPathMap1 turns into "roadVer". Numbers without a named piece stand
        // for themselves, so 7 loads "6".
        EXPECT_EQ(s.at(4, 4)->id, c.gid);
        EXPECT_EQ(s.at(4, 4)->refObject->name, std::string(c.piece) + "(Clone)");
    }
    for (int n : {4, 5, 8, 9, 10, 13}) EXPECT_EQ(Map::idPathMap1(n), "roadVer") << n;
    for (int n : {1, 2, 14, 16, 17, 19}) EXPECT_EQ(Map::idPathMap1(n), "roadHor") << n;
    for (int n : {0, 3, 6, 7, 11, 12, 15, 18, 20, 999}) EXPECT_EQ(Map::idPathMap1(n), std::to_string(n)) << n;
}

TEST_F(MapBuild, TwoCellFootprintsGetTheirPartnerOffsets) {
    TiledMap m;
    // The tower layer gives no sizes, yet a tower takes 2 x 2 cells.
    m.item(20012, 2, 1, {{3, 4}}).item(20021, 1, 2, {{8, 2}}).layer("tower", {{5, 6}}, nlohmann::ordered_json{{"id", 41001}});
    PlayScene s = build(m.text());
    struct Case {
        int col, row, posRelCol, posRelRow;
    };
    const Case cases[] = {{3, 4, 1, 0}, {4, 4, -1, 0}, {8, 2, 0, 1}, {8, 3, 0, -1},
                          {5, 6, 1, 1}, {6, 6, -1, 1}, {5, 7, 1, -1}, {6, 7, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        EXPECT_EQ(s.at(c.col, c.row)->posRelCol, c.posRelCol);
        EXPECT_EQ(s.at(c.col, c.row)->posRelRow, c.posRelRow);
    }
    EXPECT_EQ(s.at(5, 6)->refObject.get(), s.at(6, 7)->refObject.get());
    ASSERT_EQ(s.map->listPosItem2H.size(), 1u);
    expectNear(s.map->listPosItem2H[0], centre(3, 4) + Vector3(6.6667f, 0, 0));
    ASSERT_EQ(s.map->listPosItem2V.size(), 1u);
    EXPECT_TRUE(s.map->listPosItem4.empty());
    EXPECT_TRUE(s.map->listPosItem1.empty());
}

TEST_F(MapBuild, AWideTreeAtTheRightEdgeKeepsItsInsideCells) {
    TiledMap m;
    // A 2 x 2 tree anchored in the last column has (14, 3) and (14, 4) inside and column 15
    // outside. The inside cells are claimed, and each outside one logs a line with the place as
    // row:column and iR, iC as the step from the anchor.
    m.item(20031, 2, 2, {{14, 3}});
    qm::LogCapture log;
    PlayScene s = build(m.text());
    EXPECT_EQ(s.at(14, 3)->id, 20031);
    EXPECT_EQ(s.at(14, 4)->id, 20031);
    EXPECT_EQ(s.at(14, 4)->posRelRow, -1);
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "AddATileItem Error Over Boundary Array id 20031 at 3:14 has iR 0, iC 1"));
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "AddATileItem Error Over Boundary Array id 20031 at 3:14 has iR 1, iC 1"));
    // The position is not clamped: the middle of the footprint falls on the grid's right edge, x =
    // 100.
    expectNear(s.at(14, 3)->refObject->transform()->localPosition(), centre(14, 3) + Vector3(6.6667f, 0, -6.6667f));
}

TEST_F(MapBuild, RandomLayersDrawEachTreeOnItsOwn) {
    TiledMap m;
    Cells cells;
    // 8 columns by 3 rows give 24 cells, spaced so that even a 2 x 2 footprint on one cannot cover
    // another.
    for (int c = 0; c < 15; c += 2)
        for (int r = 1; r <= 7; r += 3) cells.emplace_back(c, r);
    m.layer("random", cells, nlohmann::ordered_json{{"sizeH", 1}, {"sizeW", 1}});
    PlayScene s = build(m.text());
    std::set<int> seen;
    for (auto [c, r] : cells) seen.insert(s.at(c, r)->id);
    // One draw for the whole layer would give a single id. If each of the four is equally likely,
    // the chance that 24 draws show two or fewer is about 1 in 2.8 million, so the bound hardly
    // ever fails by luck.
    EXPECT_GE(seen.size(), 3u);  // 24 draws from four
    for (int id : seen) EXPECT_TRUE((std::set<int>{20022, 20012, 20011, 20007}).count(id)) << id;
}

TEST_F(MapBuild, AnItemLayerWithoutSizesPlacesTheTreeButClaimsNoCell) {
    TiledMap m;
    m.layer("item", {{6, 4}}, nlohmann::ordered_json{{"id", 20007}});
    PlayScene s = build(m.text());
    EXPECT_EQ(s.at(6, 4)->type, Type::NONE);
    EXPECT_EQ(s.at(6, 4)->refObject->name, "-1");
    int trees = 0;
    // Items also holds the markers of the empty cells, so the trees are counted by name; the
    // comparison adds 1 for each match.
    for (const qm::Transform* t : s.map->Items->children()) trees += t->gameObject()->name == "20007(Clone)";
    EXPECT_EQ(trees, 1);
}

TEST_F(MapBuild, TwoMotherTreesAndTheLivesAboveTheLastOne) {
    TiledMap m;
    m.layer("teemo", {{2, 2}, {10, 5}}, nlohmann::ordered_json{{"id", 30001}});
    PlayScene s = build(m.text());
    EXPECT_EQ(s.map->numTeemo, 2);
    EXPECT_EQ(s.map->Teemos->childCount(), 2);
    // The second tree of the layer replaces the position set for the first, so the order of the
    // objects decides where the lives float.
    GameObject* last = s.at(10, 5)->refObject;
    ASSERT_TRUE(s.handed->lifeCounterPosition);
    expectNear(*s.handed->lifeCounterPosition, last->transform()->position() + Vector3(0, 26.6667f, 0));
}

TEST_F(MapBuild, EveryLineOfTheFailureTable) {
    struct Case {
        const char* what;
        std::function<void(TiledMap&)> level;
        std::vector<std::string> lines;
    };
    // The item lines name the place as column,row and the oversize line as row:column, so "3,4"
    // and "4:3" are the same cell. Road lines give the Tiled id minus one: 4 is reported as 3.
    const std::vector<Case> cases = {
        {"item template", [](TiledMap& m) { m.item(20099, 1, 1, {{3, 4}}); },
         {"AddATileItem ITEM not found: 20099 at 3,4; path: Map/MapItem/0/20099"}},
        {"random template",
         [](TiledMap& m) { m.layer("random", {{3, 4}}, nlohmann::ordered_json{{"id", 20098}, {"sizeW", 1}, {"sizeH", 1}}); },
         {"AddATileItem RANDOM not found: 20098 at 3,4; path: Map/MapItem/0/20098"}},
        {"item properties",  // drawn at random, and no layer carries the drawn id
         [](TiledMap& m) { m.layer("item", {{3, 4}}); },
         {"AddATileItem ITEM; Property not found: 20022 at 3,4; path: Map/MapItem/0/20022"}},
        {"oversize", [](TiledMap& m) { m.item(20007, 3, 1, {{3, 4}}); },
         {"AddATileItem Error id 20007 at 4:3 has iR 0, iC 2"}},
        {"tower", [](TiledMap& m) { m.layer("tower", {{5, 2}}, nlohmann::ordered_json{{"id", 41009}}); },
         {"Tower not found: 41009 at 5,2"}},
        {"Mother Tree", [](TiledMap& m) { m.layer("teemo", {{12, 4}}, nlohmann::ordered_json{{"id", 30009}}); },
         {"Teemo not found: 30009 at 12,4"}},
        {"hidden defender",
         [](TiledMap& m) {
             m.item(20007, 1, 1, {{2, 3}}).layer("hero", {{2, 3}}, nlohmann::ordered_json{{"id", 40099}});
         },
         {"Hero not found: 40099 at 2,3"}},
        {"road piece", [](TiledMap& m) { m.road(6, 2, 4); }, {"Path not found: id = 3 NULL"}},
        {"road piece past the cache", [](TiledMap& m) { m.road(6, 2, 1501); }, {"Path not found: id = 1500 NULL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qm::Engine::reset();
        TiledMap m;
        c.level(m);
        writeLevel(m.text());
        qm::LogCapture log;
        PlayScene s = makeScene();
        // With one id in the list the draw is certain, which makes the "item properties" line
        // predictable. It is set after makeScene and before settle, which runs the build.
        s.map->listIDRandomOnWorld1 = {20022};
        settle(s);
        ASSERT_TRUE(s.map->isBuilt());
        for (const std::string& line : c.lines) EXPECT_TRUE(log.has(qm::LogLevel::Error, line)) << line;
        // The build went on: every built cell has a record.
        for (int col = 0; col < Map::COL; ++col)
            for (int row = 0; row < Map::ROW; ++row) EXPECT_NE(s.at(col, row), nullptr);
    }
}

TEST_F(MapBuild, TheFailedPiecesLeaveEmptyCellsAndOversizeCellsAreStillClaimed) {
    TiledMap m;
    m.road(6, 2, 4).item(20007, 3, 1, {{3, 4}}).layer("tower", {{8, 6}}, nlohmann::ordered_json{{"id", 41009}});
    PlayScene s = build(m.text());
    EXPECT_EQ(s.at(6, 2)->type, Type::NONE);  // the missing road piece
    EXPECT_EQ(s.at(6, 2)->refObject->name, "-1");
    EXPECT_EQ(s.at(5, 4)->id, 20007);  // the third column of a 3-wide tree
    EXPECT_EQ(s.at(8, 6)->type, Type::NONE);
    EXPECT_EQ(s.map->Towers->childCount(), 0);
}

TEST_F(MapBuild, WithoutTheEmptyCellTemplateCellsWaitForTheBattlesRecords) {
    removeAsset("Map/MapItem/None/noneItem");
    qm::LogCapture log;
    PlayScene s = build(TiledMap().text());
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "Item == null: nullItem"));
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "NoneItem Not Found at 0,1; pathSource: Map/MapItem/None/"));
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "NoneItem Not Found at 14,8; pathSource: Map/MapItem/None/"));
    // Row 0 is never built, so no marker is attempted there and the lines begin at row 1.
    EXPECT_FALSE(log.hasPrefix("NoneItem Not Found at 0,0"));
    EXPECT_EQ(s.at(4, 4)->type, Type::NONE);
    // The record itself comes from the battle, so it exists but has no marker object.
    EXPECT_FALSE(s.at(4, 4)->refObject);
}

TEST_F(MapBuild, AMissingOrBrokenLevelFileGivesAnEmptyMap) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        std::string line;
    };
    nlohmann::ordered_json noData = TiledMap().json();
    noData["layers"][0].erase("data");
    const Case cases[] = {
        {"missing", std::nullopt, "Map Map/0/0: not found; the map is empty"},
        {"not JSON", std::string("{\"layers\": [ {\"data\": [1, 2"), "Map Map/0/0: not JSON; the map is empty"},
        {"no layers", std::string("{}"), "Map Map/0/0: the first layer has no road data; the map is empty"},
        {"road without data", noData.dump(), "Map Map/0/0: the first layer has no road data; the map is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qm::Engine::reset();
        // The "missing" case has no text and so relies on this removal; the others write the file
        // anew.
        removeAsset("Map/0/0");
        if (c.text) writeLevel(*c.text);
        qm::LogCapture log;
        PlayScene s = makeScene();
        settle(s);
        ASSERT_TRUE(s.map->isBuilt());
        EXPECT_TRUE(log.has(qm::LogLevel::Error, c.line));
        EXPECT_FALSE(s.map->mapInfo.has_value());
        EXPECT_TRUE(s.map->ListOfListPath().empty());
        // The build still runs to its end on an empty map: every cell of rows 1 to 8 gets its
        // marker, 15 x 8 = 120.
        EXPECT_EQ(s.map->Items->childCount(), 15 * 8);
        EXPECT_EQ(s.map->outLine.size(), 108u);
        for (int col = 0; col < Map::COL; ++col)
            for (int row = 0; row < Map::ROW; ++row) EXPECT_EQ(s.at(col, row)->type, Type::NONE);
    }
}

TEST_F(MapBuild, AShortRoadLayerLeavesTheMissingCellsWithoutRoad) {
    nlohmann::ordered_json doc = TiledMap().roadRow(1, 0, 14).json();
    auto& data = doc["layers"][0]["data"];
    // Values run row by row, so cell (4, 1) has index 1 x 15 + 4 = 19, the last one kept, and (5,
    // 1) has index 20, the first one cut.
    data.erase(data.begin() + 20, data.end());
    qm::LogCapture log;
    PlayScene s = build(doc.dump());
    EXPECT_TRUE(log.has(qm::LogLevel::Error,
                        "Map Map/0/0: the road layer holds 20 values instead of 150; the cells without one have no road"));
    EXPECT_EQ(s.at(4, 1)->type, Type::PATH);
    EXPECT_EQ(s.at(5, 1)->type, Type::NONE);  // value 21 is missing
}

TEST_F(MapBuild, ObjectsOutsideTheGridAndHugeFootprintsAreContained) {
    TiledMap m;
    m.item(20007, 1, 1, {{20, 3}, {3, 12}});
    // The item layer is at index 1, after the road layer. The reference is used up before m.layer
    // adds another layer, which could move the layers in memory and leave it dangling.
    auto& objects = m.json()["layers"][1]["objects"];
    objects.push_back({{"x", -100}, {"y", 100}});
    m.layer("item", {{5, 5}}, nlohmann::ordered_json{{"id", 20012}, {"sizeH", 1}, {"sizeW", 1000000000}});
    qm::LogCapture log;
    PlayScene s = build(m.text());
    ASSERT_TRUE(s.map->isBuilt());
    // A cell is 64 pixels and the object is at its centre: column 20 gives 20 x 64 + 32 = 1312 and
    // row 3 gives 224.
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "Map: an object of layer ITEM at 1312,224 lies outside the grid; left out"));
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "Map: an object of layer ITEM at -100,100 lies outside the grid; left out"));
    EXPECT_TRUE(log.has(qm::LogLevel::Error,
                        "AddATileItem Error id 20012 at 5:5 has a footprint of 1000000000 x 1; cut to the grid"));
    // The footprint must be cut before the walk over its cells; otherwise nearly a billion outside
    // cells would each log a line.
    EXPECT_LT(log.lines().size(), 100u);
    for (int col = 5; col < Map::COL; ++col) EXPECT_EQ(s.at(col, 5)->id, 20012);
}

TEST_F(MapBuild, AHiddenDefenderWithNoTreeAboveIsLeftOut) {
    TiledMap m;
    m.layer("hero", {{6, 6}}, nlohmann::ordered_json{{"id", 40011}});
    qm::LogCapture log;
    PlayScene s = build(m.text());
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "Hero 40011 at 6,6 has no tree to hide under; left out"));
    EXPECT_EQ(s.map->Teemos->childCount(), 0);
    EXPECT_EQ(s.at(6, 6)->type, Type::NONE);
    EXPECT_FALSE(s.at(6, 6)->hideHero);
}

TEST_F(MapBuild, WaitsForTheTablesAndGivesUpWaitingWithALine) {
    writeLevel(maptest::goodLevelText());
    // Without tables the build must hold back for a while and then go on. It is still unbuilt
    // after settle(s, 60) and built after 100 more, so the limit lies between 60 and 160.
    PlayScene s = makeScene(0, 0, /*withTables=*/false);
    qm::LogCapture log;
    settle(s, 60);
    EXPECT_FALSE(s.map->isBuilt());
    settle(s, 100);
    ASSERT_TRUE(s.map->isBuilt());
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "Map: the item or map-level table has no rows; building the map without them"));
    EXPECT_EQ(s.at(0, 5)->type, Type::PATH);
}

TEST_F(MapBuild, TheBattleAddsEmptyCellsThroughTheBuilder) {
    PlayScene s = build(maptest::goodLevelText());
    const int markers = s.map->Items->childCount();
    EXPECT_EQ(s.map->AddANoneItem(-1, 3), nullptr);
    EXPECT_EQ(s.map->AddANoneItem(4, 15), nullptr);
    EXPECT_EQ(s.map->Items->childCount(), markers);
    // A defender sold: the battle has emptied the cell and stores the new record.
    std::shared_ptr<GridItemModel> record = s.map->AddANoneItem(6, 6);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->type, Type::NONE);
    EXPECT_EQ(record->refObject->name, "-1");
    EXPECT_EQ(record->refObject->GetComponent<MapItem>()->col, 6);
    EXPECT_EQ(record->refObject->GetComponent<MapItem>()->row, 6);
    // A new marker is added by the call; the one already standing on the cell is not reused.
    EXPECT_EQ(s.map->Items->childCount(), markers + 1);

    GameObject* elf = GameObject::Create("40021");
    Map::AddMapItem(elf, 4, 6);
    // The second call finds the MapItem of the first and updates it, so a defender that moves
    // keeps one MapItem with its present cell.
    Map::AddMapItem(elf, 5, 7);
    ASSERT_EQ(elf->GetComponents<MapItem>().size(), 1u);
    EXPECT_EQ(elf->GetComponent<MapItem>()->col, 5);
    EXPECT_EQ(elf->GetComponent<MapItem>()->row, 7);
}

TEST_F(MapBuild, StartTakesTheWorldAndMapBeingPlayed) {
    writeLevel(TiledMap().road(4, 4, 2).text(), 1, 3);
    // Road pieces are loaded from the folder of the world, so world 1 needs its own roadHor before
    // the scene is made; Tiled id 2 maps to it.
    std::filesystem::create_directories(root() / "Map/MapItem/Path/1");
    std::filesystem::copy(root() / "Map/MapItem/Path/0/roadHor.json", root() / "Map/MapItem/Path/1/roadHor.json");
    PlayScene s = makeScene(1, 3);
    settle(s);
    EXPECT_EQ(Map::STATIC_MAP_WORLD, 1);
    EXPECT_EQ(Map::STATIC_MAP_INDEX, 3);
    EXPECT_EQ(Map::getPathResource(LayerName::PATH), "Map/MapItem/Path/1/");
    EXPECT_EQ(s.at(4, 4)->type, Type::PATH);
    // The road folder follows the world, but the item folder does not: in world 1 its path still
    // ends in 0.
    EXPECT_EQ(Map::getPathResource(LayerName::ITEM), "Map/MapItem/0/");
    EXPECT_EQ(Map::getPathResource(LayerName::HERO), "Map/MapItem/Hero/");
    EXPECT_EQ(Map::getPathResource(LayerName::TEEMO), "Map/MapItem/Teemo/");
    EXPECT_EQ(Map::getPathResource(LayerName::NONE), "Map/MapItem/None/");
    EXPECT_EQ(Map::getPathResource(LayerName::PATH), "Map/MapItem/Path/1/");
    EXPECT_EQ(Map::getPathResource(LayerName::XYZ), "");
}
