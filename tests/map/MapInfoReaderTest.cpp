// Reading a level's Tiled file: the defaults of absent keys, the enumerations
// read from texts, the forgiving number and boolean views, the one diagnostic
// of the reader, and malformed files that give no document without a crash.
#include "map/Map.h"
#include "map/MapTestSupport.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using maptest::TiledMap;

// For texts the caller expects to parse. A failed parse is recorded with its text but does not end
// the test: a default MapInfo comes back, so the later expectations run on defaults instead of on
// an empty optional.
MapInfo read(const std::string& text) {
    std::optional<MapInfo> info = Map::LoadDataFromText(text);
    EXPECT_TRUE(info.has_value()) << text;
    return info.value_or(MapInfo{});
}

// One layer holding the given members, read back.
MapInfoLayer readLayer(const std::string& members) { return read(R"({"layers": [{)" + members + "}]}").layers.at(0); }

} // namespace

TEST(MapInfoReader, ReadsTheFixtureLevelAsTiledExportsIt) {
    // The capture stands before the read, or a diagnostic logged while parsing would be missed.
    // The random layer has no properties, and that alone must stay silent.
    qm::LogCapture log;
    MapInfo info = read(maptest::goodLevelText());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(info.height, 10);
    EXPECT_EQ(info.width, 15);
    EXPECT_EQ(info.tileWidth, 64);
    EXPECT_EQ(info.tileHeight, 64);
    EXPECT_EQ(info.orient, Orientation::ORTHOGONAL);
    EXPECT_EQ(info.rendero, Renderorder::RIGHTDOWN);
    EXPECT_EQ(info.version, 0);  // 1.1 is not a whole number
    EXPECT_TRUE(info.properties.empty());

    ASSERT_EQ(info.tilesets.size(), 1u);
    const MapInfoTileset& t = info.tilesets[0];
    EXPECT_EQ(t.firstgrid, 1);
    EXPECT_EQ(t.image, "\"../../tiles/road_forrest.png\"");
    EXPECT_EQ(t.imageheight, 320);
    EXPECT_EQ(t.imangewidth, 320);
    EXPECT_EQ(t.name, NameTile::ROAD_FORREST);
    EXPECT_EQ(t.tilewidth, 64);

    // Layers keep the order of the file, and two layers of the same name stay two entries: each
    // path is a layer of its own.
    std::vector<LayerName> names;
    for (const MapInfoLayer& l : info.layers) names.push_back(l.name);
    const std::vector<LayerName> expected = {
        LayerName::ROAD_FORREST, LayerName::PATH, LayerName::PATH,   LayerName::ITEM,  LayerName::ITEM,
        LayerName::ITEM,         LayerName::ITEM, LayerName::ITEM,   LayerName::ITEM,  LayerName::RANDOM,
        LayerName::TOWER,        LayerName::TEEMO, LayerName::HERO};
    EXPECT_EQ(names, expected);

    const MapInfoLayer& road = info.layers[0];
    ASSERT_TRUE(road.data.has_value());
    ASSERT_EQ(road.data->size(), 150u);
    // Tile data runs row by row over the 15 columns, so index 15 * 2 + 5 = 35 is column 5 of row
    // 2.
    EXPECT_EQ((*road.data)[15 * 2 + 5], 7);
    EXPECT_EQ(road.typeInfoLayer, TypeInfoLayer::TILELAYER);
    EXPECT_EQ(road.opacity, 1.0f);
    EXPECT_TRUE(road.visible);
    EXPECT_TRUE(road.objects.empty());

    const MapInfoLayer& big = info.layers[4];
    // An object layer has no data key, so the optional stays empty. This differs from data that is
    // present but unreadable, which gives an empty vector.
    EXPECT_FALSE(big.data.has_value());
    EXPECT_EQ(big.typeInfoLayer, TypeInfoLayer::XYZ);  // "objectgroup"
    EXPECT_EQ(big.properties.id, 20031);
    EXPECT_EQ(big.properties.sizeW, 2);
    EXPECT_EQ(big.properties.sizeH, 2);
    ASSERT_EQ(big.objects.size(), 1u);
    // The tree covers 2 x 2 cells, but its object names only one of them, column 0 and row 7; the
    // footprint comes from the layer's properties.
    EXPECT_EQ(big.objects[0].XMatrix(), 0);
    EXPECT_EQ(big.objects[0].YMatrix(), 7);
    EXPECT_EQ(big.objects[0].name, "\"\"");
    EXPECT_EQ(info.layers[9].properties.id, 0);  // the random layer has no properties
}

// One empty object each for a layer, a tileset and an object makes the reader create the entry
// while finding none of its keys.
TEST(MapInfoReader, AbsentKeysKeepTheirDefaults) {
    MapInfo info = read(R"({"layers": [{}], "tilesets": [{}]})");
    EXPECT_EQ(info.height, 0);
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(info.tileWidth, 0);
    EXPECT_EQ(info.orient, Orientation::XYZ);
    EXPECT_EQ(info.rendero, Renderorder::XYZ);

    const MapInfoLayer& l = info.layers.at(0);
    EXPECT_FALSE(l.data.has_value());
    EXPECT_EQ(l.name, LayerName::XYZ);
    EXPECT_EQ(l.typeInfoLayer, TypeInfoLayer::XYZ);
    EXPECT_EQ(l.opacity, 0.0f);
    EXPECT_FALSE(l.visible);
    EXPECT_EQ(l.height + l.width + l.x + l.y, 0);
    // An absent text is truly empty, while an empty text in the file keeps its two quote
    // characters, as the object name in the fixture level does.
    EXPECT_EQ(l.color, "");
    // Draw order has no XYZ fallback here: an absent key already gives TOPDOWN, unlike the layer's
    // name and type.
    EXPECT_EQ(l.drawor, Draworder::TOPDOWN);
    EXPECT_TRUE(l.objects.empty());
    EXPECT_EQ(l.properties.id + l.properties.sizeW + l.properties.sizeH, 0);

    const MapInfoTileset& t = info.tilesets.at(0);
    EXPECT_EQ(t.firstgrid, 0);
    EXPECT_EQ(t.image, "");
    EXPECT_EQ(t.name, NameTile::XYZ);

    ObjectOnLayer o = readLayer(R"("objects": [{}])").objects.at(0);
    EXPECT_EQ(o.name, "");
    EXPECT_EQ(o.x + o.y + o.width + o.height + o.rotation, 0);
    EXPECT_FALSE(o.visible);
    EXPECT_EQ(o.type, "");
}

// Matching neither folds case nor trims blanks: "Path" and "path " both fall to XYZ, the same
// value an absent key gives. A misspelt layer therefore reads without an error.
TEST(MapInfoReader, EnumerationsMatchTheirTextsExactly) {
    struct Case {
        const char* text;
        LayerName layer;
    };
    const Case layers[] = {
        {"Road_Forrest", LayerName::ROAD_FORREST}, {"Road_Snowfield", LayerName::ROAD_SNOWFIELD},
        {"path", LayerName::PATH},                 {"blocked", LayerName::BLOCKED},
        {"item", LayerName::ITEM},                 {"tower", LayerName::TOWER},
        {"teemo", LayerName::TEEMO},               {"random", LayerName::RANDOM},
        {"hero", LayerName::HERO},                 {"Path", LayerName::XYZ},
        {"path ", LayerName::XYZ},                 {"", LayerName::XYZ},
        {"NONE", LayerName::XYZ},
    };
    for (const Case& c : layers) EXPECT_EQ(Map::getLayerNameFromString(c.text), c.layer) << c.text;

    EXPECT_EQ(Map::getOrientationFromString("orthogonal"), Orientation::ORTHOGONAL);
    EXPECT_EQ(Map::getOrientationFromString("isometric"), Orientation::XYZ);
    EXPECT_EQ(Map::getOrientationFromString("Orthogonal"), Orientation::XYZ);
    EXPECT_EQ(Map::getRenderorderFromString("right-down"), Renderorder::RIGHTDOWN);
    EXPECT_EQ(Map::getRenderorderFromString("left-up"), Renderorder::XYZ);
    EXPECT_EQ(Map::getTypeFromString("tilelayer"), TypeInfoLayer::TILELAYER);
    // Object layers get the same value as an unknown type, so code that needs to tell them apart
    // has to go by the layer's name.
    EXPECT_EQ(Map::getTypeFromString("objectgroup"), TypeInfoLayer::XYZ);
    EXPECT_EQ(Map::getTileNameFromString("Road_Forrest"), NameTile::ROAD_FORREST);
    EXPECT_EQ(Map::getTileNameFromString("Road_Snowfield"), NameTile::ROAD_SNOWFIELD);
    EXPECT_EQ(Map::getTileNameFromString("road_forrest"), NameTile::XYZ);

    // Through the reader: a name that is not a string has no text to match,
    // and any draw order reads as TOPDOWN.
    EXPECT_EQ(readLayer(R"("name": 4)").name, LayerName::XYZ);
    EXPECT_EQ(readLayer(R"("name": "Path")").name, LayerName::XYZ);
    EXPECT_EQ(readLayer(R"("draworder": "index")").drawor, Draworder::TOPDOWN);
    // A map of another orientation still gives a document; only the XYZ value shows that it was
    // not understood.
    EXPECT_EQ(read(R"({"orientation": "isometric"})").orient, Orientation::XYZ);
}

// Each JSON value is read once as a number and once as a flag, so one row pins both views of it.
TEST(MapInfoReader, NumbersAreReadAsWholeDecimalsAndFlagsByTheirText) {
    struct Case {
        const char* json;
        // Only a whole decimal that fits an int counts, bare or quoted, with blanks around it
        // allowed. 64.0 and 1e2 give 0 because of how they are written, and 3000000000 because it
        // exceeds 2147483647.
        int asInt;
        // The flag is false for the text false in either case shown, for an empty text, and for
        // null, arrays and objects. Other texts are true, even "abc".
        bool asBool;
    };
    const Case cases[] = {
        {"12", 12, true},          {"-5", -5, true},           {"0", 0, true},  // "0" is text, so true
        {"12.5", 0, true},         {"64.0", 0, true},          {"1e2", 0, true},
        {"\"12\"", 12, true},      {"\" 7 \"", 7, true},       {"\"abc\"", 0, true},
        {"3000000000", 0, true},   {"-2147483648", -2147483648, true},
        {"true", 0, true},         {"false", 0, false},        {"\"TRUE\"", 0, true},
        {"\"False\"", 0, false},   {"\"\"", 0, false},         {"null", 0, false},
        {"[]", 0, false},          {"{}", 0, false},
    };
    for (const Case& c : cases) {
        // The case is pasted in as raw JSON, so a value meant as a text has to bring its own
        // quotes.
        MapInfoLayer l = readLayer(std::string(R"("height": )") + c.json + R"(, "visible": )" + c.json);
        EXPECT_EQ(l.height, c.asInt) << c.json;
        EXPECT_EQ(l.visible, c.asBool) << c.json;
    }
    // Opacity passes through the whole-number view as well: the fixture's 1 arrives as 1.0, but a
    // half-transparent layer arrives as 0.
    EXPECT_EQ(readLayer(R"("opacity": 0.5)").opacity, 0.0f);
    EXPECT_FALSE(readLayer("").visible);
}

TEST(MapInfoReader, TextFieldsKeepTheirJsonText) {
    MapInfoLayer l = readLayer(R"("color": "#ff0000", "objects": [{"name": "tree"}, {"name": 5}])");
    EXPECT_EQ(l.color, "\"#ff0000\"");
    EXPECT_EQ(l.objects.at(0).name, "\"tree\"");
    // Four letters plus two quotes make six characters. Code that compares such a field with a
    // plain name has to allow for the quotes.
    EXPECT_EQ(l.objects.at(0).name.size(), 6u);
    EXPECT_EQ(l.objects.at(1).name, "5");
    // The escape stays too: the field holds the JSON spelling of the text, not its decoded
    // content.
    EXPECT_EQ(read(R"({"tilesets": [{"image": "a\"b"}]})").tilesets.at(0).image, R"("a\"b")");
}

// The pixel is first read as a whole number and then divided by 64: 127 gives column 1 and 128
// gives column 2, while -63 gives 0 and -64 gives -1. A quoted "192" is read as a number first and
// gives 3.
TEST(MapInfoReader, ObjectCellsTruncateTheirPixelPosition) {
    struct Case {
        // Positions are JSON text rather than ints, so that fractions and quoted numbers can be
        // tried.
        const char* x;
        const char* y;
        int col, row;
    };
    const Case cases[] = {
        {"127", "64", 1, 1}, {"128", "64", 2, 1}, {"64.5", "64", 0, 1},  // a fraction reads as 0
        {"0", "639", 0, 9},  {"-10", "-63", 0, 0},                       // toward zero
        {"-64", "0", -1, 0}, {"\"192\"", "200", 3, 3},
    };
    for (const Case& c : cases) {
        ObjectOnLayer o = readLayer(std::string(R"("objects": [{"x": )") + c.x + R"(, "y": )" + c.y + "}]").objects.at(0);
        EXPECT_EQ(o.XMatrix(), c.col) << c.x;
        EXPECT_EQ(o.YMatrix(), c.row) << c.y;
    }
}

TEST(MapInfoReader, LayerPropertiesAndTheirOneDiagnostic) {
    // TiledMap starts with its road layer at index 0, so the four layers added here are 1 to 4.
    TiledMap m;
    m.layer("path", {{0, 1}})                                                             // no properties key
        .layer("item", {{1, 1}}, nlohmann::ordered_json{{"id", 20012}, {"sizeW", 2}})      // no sizeH
        .layer("item", {{2, 2}}, nlohmann::ordered_json::object())                         // the fourth layer: empty
        .layer("item", {{3, 3}}, nlohmann::ordered_json{{"id", "20007"}, {"sizeH", 1.5}, {"sizeW", "1"}});
    qm::LogCapture log;
    MapInfo info = read(m.text());
    // Only the empty properties object is reported, by its index counted from 0. Layers 0 and 1,
    // which lack the key, and layer 2, which lacks one member, pass in silence.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Layer: 3: No properties");

    // Gives id, sizeW, sizeH in that order; a member that is absent or unreadable shows as 0.
    auto props = [&](size_t i) {
        const MapInfoLayerProperty& p = info.layers.at(i).properties;
        return std::vector<int>{p.id, p.sizeW, p.sizeH};
    };
    EXPECT_EQ(props(1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(props(2), (std::vector<int>{20012, 2, 0}));
    EXPECT_EQ(props(3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(props(4), (std::vector<int>{20007, 1, 0}));  // texts are read; 1.5 is not whole
}

// Each entry goes through the same number view as other fields. Unreadable ones become 0 instead
// of being dropped, so the entries after them keep their index and thus their cell.
TEST(MapInfoReader, TileDataIsReadAsItStands) {
    MapInfoLayer l = readLayer(R"("data": [1, 0, 5, 2147483649, "3", 2.5, null])");
    ASSERT_TRUE(l.data.has_value());
    // A flipped tile carries flag bits above 31 bits and reads as no tile.
    EXPECT_EQ(*l.data, (std::vector<int>{1, 0, 5, 0, 3, 0, 0}));
    // Base64 layer data is a text, not an array: present, and empty.
    MapInfoLayer encoded = readLayer(R"("data": "eJxjYBgFo2AUDAIAAAJbAAE=")");
    ASSERT_TRUE(encoded.data.has_value());
    // Having data does not mean having tiles: a caller must check the size before it indexes by
    // cell.
    EXPECT_TRUE(encoded.data->empty());
}

// Text that is not JSON, or is nested too deep, gives no document. Well-formed JSON of the wrong
// shape gives one in which the misplaced parts are empty.
TEST(MapInfoReader, MalformedFilesGiveNoDocumentOrAnEmptyOneWithoutACrash) {
    struct Case {
        std::string text;
        bool document;  // a document at all
        // An entry that is not an object still counts as a layer, so [1, "two", null, []] gives
        // four and later layers keep their index. A layers value that is not an array gives none.
        size_t layers;
    };
    // Both deep texts have matching brackets and are refused for their nesting alone, since
    // unbounded recursion would run out of stack. The second hides the depth inside a field that
    // is kept as JSON text.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepColor = R"({"layers": [{"color": )" + std::string(5000, '[') + std::string(5000, ']') + "}]}";
    const Case cases[] = {
        {"", false, 0},
        {"{not json", false, 0},
        {R"({"layers": [{"name": "path")", false, 0},  // cut short
        {deep, false, 0},
        {deepColor, false, 0},
        {"[1, 2, 3]", true, 0},
        {"\"text\"", true, 0},
        {"null", true, 0},
        {R"({"layers": {"name": "path"}})", true, 0},
        {R"({"layers": [1, "two", null, []]})", true, 4},
        {R"({"layers": [{"objects": {"x": 5}, "properties": [1, 2]}]})", true, 1},
        {R"({"tilesets": 7, "height": {"a": 1}})", true, 0},
    };
    for (const Case& c : cases) {
        // The deep case is 200000 characters long, so the trace shows just the start.
        SCOPED_TRACE(c.text.substr(0, 60));
        // Declared anew for each case, so a reason left by an earlier one cannot satisfy the check
        // below.
        std::string why;
        std::optional<MapInfo> info = Map::LoadDataFromText(c.text, &why);
        EXPECT_EQ(info.has_value(), c.document);
        if (info) {
            EXPECT_EQ(info->layers.size(), c.layers);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

// The resources root is shared by the whole process and is put back at the end. The checks are
// EXPECT, not ASSERT, so a failing one still reaches that last line.
TEST(MapInfoReader, FindsTheLevelByResourcePathAndRefusesOthers) {
    const std::string saved = qm::Resources::root();
    qm::Resources::setRoot(maptest::kFixtureRoot);
    std::string why;
    std::optional<MapInfo> info = Map::LoadDataFromJSON(Map::mapResourcePath(0, 0), &why);
    EXPECT_TRUE(info.has_value());
    EXPECT_EQ(Map::mapResourcePath(0, 3), "Map/0/3");
    // The reason distinguishes a level that does not exist from one that exists but cannot be
    // parsed.
    EXPECT_FALSE(Map::LoadDataFromJSON("Map/0/3", &why).has_value());
    EXPECT_EQ(why, "not found");
    qm::LogCapture log;
    EXPECT_FALSE(Map::LoadDataFromJSON("../fixtures/maps/Map/0/0").has_value());
    // The result alone would look like a missing file; the log line proves that the path was
    // turned down for its form.
    EXPECT_TRUE(log.hasPrefix("Resources: refused path"));
    qm::Resources::setRoot(saved);
}
