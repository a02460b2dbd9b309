// The parking ring around the grid: its 108 squares and their places, the
// groups laid out for the map's large trees, and taking places during play
// down to the fallback when none is left.
#include "map/Map.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using qm::Vector3;
// Positions here are written with four decimals and the rounding adds up: 14 steps of 13.3333 fall
// about 0.0005 short of 14 times 40/3, still within this tolerance.
constexpr float kEps = 1e-3f;

void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

// A tree's position in the containers' frame: the centre of its footprint
// whose top-left cell is (col, row).
Vector3 treeAt(int col, int row, int sizeW, int sizeH) {
    // Cell (0, 0) has its centre at x -93.3333, z 60; columns run towards larger x and rows
    // towards smaller z. A side of two cells moves the centre half a cell on: treeAt(0, 3, 2, 2)
    // is at x -86.6666, z about 13.3334.
    return {-93.3333f + 13.3333f * col + (sizeW == 2 ? 6.6667f : 0), 0.01f,
            60 - 13.3333f * row - (sizeH == 2 ? 6.6667f : 0)};
}

class CellOut : public ::testing::Test {
protected:
    void SetUp() override {
        qm::Engine::reset();
        map = qm::GameObject::Create("Map")->AddComponent<Map>();
    }
    void TearDown() override { qm::Engine::reset(); }

    // A hole square holds -1 in outSquare, which becomes a huge index; at() then throws instead of
    // reading outside the ring.
    const Map::CellOut& square(int r, int c) const { return map->outLine.at(static_cast<size_t>(map->outSquare[r][c])); }
    // The ring squares of one shape, in index order.
    std::vector<int> withCode(int code) const {
        std::vector<int> ks;
        for (size_t k = 0; k < map->outLine.size(); ++k)
            if (map->outLine[k].codeCells == code) ks.push_back(static_cast<int>(k));
        return ks;
    }

    Map* map = nullptr;
};

} // namespace

TEST_F(CellOut, TheRingHas108SquaresAroundAHoleTheSizeOfTheBuiltGrid) {
    map->setupCellOut();
    ASSERT_EQ(map->outLine.size(), 108u);
    ASSERT_EQ(map->outSquare.size(), 12u);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 19; ++c) {
            // The whole rectangle has 12 x 19 = 228 squares and the hole 8 x 15 = 120, which
            // leaves the 108 of the ring.
            const bool hole = r >= 2 && r <= 9 && c >= 2 && c <= 16;
            EXPECT_EQ(map->outSquare[r][c] == -1, hole) << r << "," << c;
        }
    for (size_t k = 0; k < map->outLine.size(); ++k) {
        const Map::CellOut& s = map->outLine[k];
        EXPECT_EQ(map->outSquare[s.row][s.col], static_cast<int>(k));
        EXPECT_EQ(s.codeCells, 1);
        EXPECT_EQ(s.order, 0);
        EXPECT_TRUE(s.isFree);
    }
    struct Case {
        int k, row, col;
    };
    // Indices run row by row and skip the hole. The two full rows at the start take 0 to 37, so 38
    // opens row 2, and the last corner is 107.
    for (Case c : {Case{0, 0, 0}, Case{37, 1, 18}, Case{38, 2, 0}, Case{107, 11, 18}}) {
        EXPECT_EQ(map->outLine[c.k].row, c.row) << c.k;
        EXPECT_EQ(map->outLine[c.k].col, c.col) << c.k;
    }
    expectNear(map->outLine[0].LocalPos, {-120, 0, -73.3333f});
}

TEST_F(CellOut, RingSquaresLineUpWithTheGridsCells) {
    map->setupCellOut();
    // Ring column c is grid column c - 2 and ring row r grid row 10 - r, so
    // ring rows 1 and 10 are the grid's unbuilt rows 9 and 0.
    for (const Map::CellOut& s : map->outLine) {
        // For example, ring square (1, 2) is grid column 0, row 9: x -93.3333 and z 60 - 120 =
        // -60. Heights are compared apart, since trees lie at 0.01 and the ring at 0.
        const Vector3 cell = treeAt(s.col - 2, 10 - s.row, 1, 1);
        EXPECT_NEAR(s.LocalPos.x, cell.x, kEps) << s.row << "," << s.col;
        EXPECT_NEAR(s.LocalPos.z, cell.z, kEps) << s.row << "," << s.col;
        EXPECT_EQ(s.LocalPos.y, 0);
    }
}

TEST_F(CellOut, ABigTreeNearTheLeftEdgeGetsABlockBesideIt) {
    const Vector3 tree = treeAt(0, 3, 2, 2);
    map->listPosItem4 = {tree};
    map->setupCellOut();
    const std::vector<int> block = withCode(4);
    ASSERT_EQ(block.size(), 4u);
    std::vector<int> orders;
    for (int k : block) {
        const Map::CellOut& s = map->outLine[k];
        EXPECT_LE(s.col, 1);
        orders.push_back(s.order);
        expectNear(s.LocalPos, map->outLine[block[0]].LocalPos);
    }
    // The order goes round the block: anchor 0, its right neighbour 1, the square below that 2,
    // and the one below the anchor 3. Read by index, the second row therefore gives 3 before 2.
    EXPECT_EQ(orders, (std::vector<int>{0, 1, 3, 2}));  // index order runs row by row
    const Vector3 off = map->outLine[block[0]].LocalPos - tree;
    EXPECT_NEAR(std::fmod(std::abs(off.x), Map::CELL_WIDTH), 0, kEps);
    EXPECT_NEAR(std::fmod(std::abs(off.z), Map::CELL_HEIGHT), 0, kEps);
    // Ring columns 0 and 1 have their common centre at -113.3333 and the tree is at -86.6666, two
    // cell widths to the right.
    EXPECT_NEAR(off.x, -2 * Map::CELL_WIDTH, kEps);
}

TEST_F(CellOut, BigTreesSideBySideGetBlocksThatShareNoSquare) {
    map->listPosItem4 = {treeAt(0, 3, 2, 2), treeAt(0, 5, 2, 2)};
    map->setupCellOut();
    const std::vector<int> blocks = withCode(4);
    // A square holds a single code, so two blocks that overlapped would leave fewer than eight
    // squares here.
    ASSERT_EQ(blocks.size(), 8u);
    // The comparison is exact, without a tolerance, so two centres in the set also means that the
    // four squares of a block carry the very same position.
    std::set<Vector3, bool (*)(const Vector3&, const Vector3&)> centres(
        [](const Vector3& a, const Vector3& b) { return std::tie(a.x, a.z) < std::tie(b.x, b.z); });
    for (int k : blocks) centres.insert(map->outLine[k].LocalPos);
    EXPECT_EQ(centres.size(), 2u);
}

TEST_F(CellOut, PairsForTreesTwoWideAndTwoHigh) {
    map->listPosItem2H = {treeAt(6, 1, 2, 1)};
    map->listPosItem2V = {treeAt(14, 5, 1, 2)};
    map->setupCellOut();
    const std::vector<int> wide = withCode(2), high = withCode(3);
    ASSERT_EQ(wide.size(), 2u);
    ASSERT_EQ(high.size(), 2u);
    const Map::CellOut &w0 = map->outLine[wide[0]], &w1 = map->outLine[wide[1]];
    EXPECT_EQ(w0.row, w1.row);
    EXPECT_EQ(w1.col, w0.col + 1);
    EXPECT_EQ(w0.order, 0);
    EXPECT_EQ(w1.order, 1);
    // Beside the top row, centred on the tree.
    expectNear(w0.LocalPos, square(w0.row, w0.col).LocalPos);
    // The tree's centre is at x -6.6666, between grid columns 6 and 7. These are ring columns 8
    // and 9, at -13.3333 and 0, whose middle is the same x.
    EXPECT_NEAR(w0.LocalPos.x, map->listPosItem2H[0].x, kEps);
    const Map::CellOut &h0 = map->outLine[high[0]], &h1 = map->outLine[high[1]];
    EXPECT_EQ(h1.row, h0.row + 1);
    EXPECT_EQ(h0.col, h1.col);
    EXPECT_EQ(h1.order, 1);
    EXPECT_NEAR(h0.LocalPos.z, map->listPosItem2V[0].z, kEps);
    EXPECT_GE(h0.col, 17);
}

TEST_F(CellOut, TheCountOfItemSquaresIsLogged) {
    map->listPosItem1.assign(3, treeAt(4, 4, 1, 1));
    map->listPosItem4.assign(2, treeAt(4, 4, 2, 2));
    map->listPosItem2H.assign(1, treeAt(4, 4, 2, 1));
    qm::LogCapture log;
    map->setupCellOut();
    std::vector<std::string> lines;
    for (const qm::LogLine& l : log.lines()) lines.push_back(l.text);
    // Squares are counted, not trees: 3 x 1 + 2 x 4 + 1 x 2 + 0 = 13.
    EXPECT_EQ(lines, (std::vector<std::string>{"numItemCells: 13", "listItem4.Count: 2", "listItem2H.Count: 1",
                                               "listItem2V.Count: 0"}));

    // Now 100 + 2 x 4 + 1 x 2 + 4 x 2 = 118 squares are wanted, more than the ring has.
    map->listPosItem1.assign(100, treeAt(4, 4, 1, 1));
    map->listPosItem2V.assign(4, treeAt(4, 4, 1, 2));
    // Without this the count line of the first layout would still be in the log and fail the check
    // that none is written.
    log.clear();
    map->setupCellOut();
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "Error!! numItemCells >= 108"));
    EXPECT_FALSE(log.hasPrefix("numItemCells: "));
    EXPECT_EQ(map->outLine.size(), 108u);  // the layout goes on
}

TEST_F(CellOut, ATreeWithNoRoomLeftForItsGroupIsLogged) {
    struct Case {
        std::vector<Vector3> Map::*trees;
        int code;
        size_t squares;  // in one group
        const char* line;
    };
    const Case cases[] = {
        {&Map::listPosItem4, 4, 4, "setCellOut4: Cannot find out a place cellout for (0.00, 0.01, 0.00)"},
        {&Map::listPosItem2H, 2, 2, "setCellOut2H: Cannot find out a place cellout for (0.00, 0.01, 0.00)"},
        {&Map::listPosItem2V, 3, 2, "setCellOut2V: Cannot find out a place cellout for (0.00, 0.01, 0.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        map->listPosItem4.clear();
        map->listPosItem2H.clear();
        map->listPosItem2V.clear();
        // 108 squares give at most 27 blocks of four or 54 pairs, so with 60 trees some must miss
        // out in each case.
        const size_t trees = 60;  // more than the ring holds
        (map->*c.trees).assign(trees, Vector3(0, 0.01f, 0));
        qm::LogCapture log;
        map->setupCellOut();
        const size_t groups = withCode(c.code).size() / c.squares;
        EXPECT_GT(groups, 0u);
        EXPECT_LT(groups, trees);
        size_t missed = 0;
        for (const qm::LogLine& l : log.lines()) missed += l.text == c.line;
        EXPECT_EQ(missed, trees - groups);
        // Each group is whole: its squares count up from the anchor's order 0.
        for (int k : withCode(c.code)) EXPECT_LT(map->outLine[k].order, static_cast<int>(c.squares));
    }
}

TEST_F(CellOut, TakingAPlaceReservesTheNearestFreeGroupOfItsShape) {
    map->listPosItem4 = {treeAt(0, 3, 2, 2), treeAt(12, 7, 2, 2)};
    map->setupCellOut();
    const Vector3 nearLeft = map->findPlaceCellOutAndSetNotFree(treeAt(1, 4, 2, 2), 4);
    EXPECT_LT(nearLeft.x, -100);
    int taken = 0;
    for (int k : withCode(4)) taken += !map->outLine[k].isFree;
    EXPECT_EQ(taken, 4);  // the whole block, through its anchor
    // The next big tree takes the other block, wherever it stands.
    const Vector3 other = map->findPlaceCellOutAndSetNotFree(treeAt(1, 4, 2, 2), 4);
    EXPECT_GT(glm::distance(other, nearLeft), 1.0f);
    qm::LogCapture log;
    // Both blocks are taken. The 100 single squares are still free, but they have another code and
    // are no substitute for a block.
    const Vector3 none = map->findPlaceCellOutAndSetNotFree(treeAt(1, 4, 2, 2), 4);
    expectNear(none, map->outLine[0].LocalPos);
    EXPECT_TRUE(log.hasPrefix(qm::LogLevel::Error, "Cannot findout a place cellOut for ("));
    // The fallback only hands out the position of square 0 and reserves nothing.
    EXPECT_TRUE(map->outLine[0].isFree);
}

TEST_F(CellOut, AtEqualDistanceTheSmallerIndexWins) {
    map->setupCellOut();
    // Halfway between two neighbouring squares of the top row, picked where
    // the two float distances come out exactly equal.
    int found = -1;
    Vector3 between;
    // Rounding can make one of the two distances slightly larger, so the row is searched for a
    // pair that ties exactly. The loop stops at the first, which keeps between at that pair's
    // middle.
    for (int c = 0; c + 1 < 19 && found < 0; ++c) {
        const Vector3 a = square(0, c).LocalPos, b = square(0, c + 1).LocalPos;
        between = (a + b) * 0.5f;
        if (glm::distance(a, between) == glm::distance(b, between)) found = map->outSquare[0][c];
    }
    ASSERT_GE(found, 0);
    expectNear(map->findPlaceCellOutAndSetNotFree(between, 1), map->outLine[found].LocalPos);
    EXPECT_FALSE(map->outLine[found].isFree);
    EXPECT_TRUE(map->outLine[found + 1].isFree);
}

TEST_F(CellOut, WithoutBigTrees108SingleTreesParkBeforeTheFallback) {
    map->setupCellOut();
    std::set<int> places;
    for (int i = 0; i < 108; ++i) {
        // 15 columns and 8 rows have no common factor, so the 108 trees all start from different
        // cells.
        const Vector3 p = map->findPlaceCellOutAndSetNotFree(treeAt(i % 15, 1 + i % 8, 1, 1), 1);
        // Packs x and z in tenths into one number: -120 and -73.3333 give -12000733. The z part
        // stays within 733 either way, far below 10000, so different places cannot collide.
        places.insert(static_cast<int>(std::lround(p.x * 10)) * 10000 + static_cast<int>(std::lround(p.z * 10)));
    }
    EXPECT_EQ(places.size(), 108u);
    for (const Map::CellOut& s : map->outLine) EXPECT_FALSE(s.isFree);
    qm::LogCapture log;
    expectNear(map->findPlaceCellOutAndSetNotFree(treeAt(3, 3, 1, 1), 1), {-120, 0, -73.3333f});
    EXPECT_TRUE(log.hasPrefix(qm::LogLevel::Error, "Cannot findout a place cellOut for "));
}

TEST_F(CellOut, MarkingAPlaceStaysInsideTheRing) {
    map->setupCellOut();
    map->setCodeCellOut(107, 4);  // the far corner: its neighbours lie outside
    // A block from (1, 2) would also cover (2, 2) and (2, 3), which are hole squares with index
    // -1. Only (1, 3) is left to be marked with the anchor.
    map->setCodeCellOut(map->outSquare[1][2], 4);  // below it lies the hole
    // These two lie just outside the valid indices 0 to 107 and must be passed over.
    map->setCodeCellOut(-1, 1);
    map->setCodeCellOut(108, 1);
    EXPECT_FALSE(map->outLine[107].isFree);
    EXPECT_FALSE(square(1, 3).isFree);
    EXPECT_TRUE(square(2, 1).isFree);
    // Before the ring is laid out a tree stays where it is.
    map->outLine.clear();
    qm::LogCapture log;
    // With an empty ring there is no square 0 to fall back on, so the position passed in comes
    // back.
    expectNear(map->findPlaceCellOutAndSetNotFree({5, 0, 5}, 1), {5, 0, 5});
}
