// The first map doubles as the tutorial, whose guide points at four fixed
// cells of it: where the soldiers appear (0,3), the empty cell for the first
// defender (2,6), the tree it clears (2,7) and the Mother Tree (12,7). A
// designer moving any of them in Tiled breaks the guide without any other
// check noticing, so the shipped file is held to them here.
#include "map/Map.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

using Cell = std::pair<int, int>;  // (column, row)

// What covers each cell of the document, as the builder claims cells: a
// tree its layer's sizeW x sizeH from its anchor, a tower or the Mother Tree
// a 2 x 2 block, a random tree any of the footprints it may draw.
std::map<Cell, LayerName> coverage(const MapInfo& info) {
    std::map<Cell, LayerName> covered;
    for (const MapInfoLayer& layer : info.layers) {
        for (const ObjectOnLayer& o : layer.objects) {
            const int c = o.XMatrix(), r = o.YMatrix();
            switch (layer.name) {
            case LayerName::ITEM:
                for (int i = 0; i < layer.properties.sizeW; ++i)
                    for (int g = 0; g < layer.properties.sizeH; ++g) covered[{c + i, r + g}] = layer.name;
                break;
            case LayerName::RANDOM:
                for (Cell cell : {Cell{c, r}, Cell{c + 1, r}, Cell{c, r + 1}}) covered[cell] = layer.name;
                break;
            case LayerName::TOWER:
            case LayerName::TEEMO:
                for (int a = 0; a < 2; ++a)
                    for (int b = 0; b < 2; ++b) covered[{c + a, r + b}] = layer.name;
                break;
            default: break;
            }
        }
    }
    return covered;
}

class TutorialMap : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qm::Resources::root();
        qm::Resources::setRoot(QM_DEFAULT_ASSETS_DIR);
        info_ = Map::LoadDataFromJSON(Map::mapResourcePath(0, 0));
        qm::Resources::setRoot(saved_);
        ASSERT_TRUE(info_.has_value()) << "assets/Map/0/0.json does not read as a level";
        ASSERT_FALSE(info_->layers.empty());
        ASSERT_TRUE(info_->layers.front().data.has_value());
    }
    int road(Cell cell) const { return info_->layers.front().data->at(static_cast<size_t>(15 * cell.second + cell.first)); }

    std::string saved_;
    std::optional<MapInfo> info_;
};

TEST_F(TutorialMap, SoldiersAppearWhereTheGuidePointsFirst) {
    const MapInfoLayer* first = nullptr;
    int paths = 0;
    for (const MapInfoLayer& layer : info_->layers)
        if (layer.name == LayerName::PATH && paths++ == 0) first = &layer;
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->objects.empty());
    EXPECT_EQ(Cell(first->objects.front().XMatrix(), first->objects.front().YMatrix()), Cell(0, 3));
    EXPECT_EQ(paths, 1) << "the tutorial's waves all walk one path";
}

TEST_F(TutorialMap, TheGuidesCellsHoldWhatItPointsAt) {
    const std::map<Cell, LayerName> covered = coverage(*info_);
    // The kind of layer whose object covers the cell, "NONE" for none.
    auto what = [&](Cell cell) {
        auto it = covered.find(cell);
        return std::string(toString(it == covered.end() ? LayerName::NONE : it->second));
    };
    EXPECT_EQ(what({2, 6}), "NONE") << "the first defender is built on (2,6)";
    EXPECT_EQ(road({2, 6}), 0) << "the first defender is built on (2,6)";
    EXPECT_EQ(what({2, 7}), "ITEM") << "the guide has the tree on (2,7) cleared";
    EXPECT_EQ(what({12, 7}), "TEEMO") << "the guide shows the Mother Tree on (12,7)";
}

} // namespace
