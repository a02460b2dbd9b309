#pragma once
// A level's map file as the designers save it from Tiled (the json1 export:
// custom properties as an object keyed by name), read into a small document:
// the map, its layers with their tiles or objects, and its tilesets. The
// builder (Map) takes everything it knows about a level from here.
//
// Every field has a default for an absent key; enumerations read from a text
// fall back to XYZ for any text they do not know (the comparison is exact and
// case-sensitive, so a layer named "Path" is XYZ, not PATH). The readers are
// the Map class's Load... functions (Map.h).
#include <optional>
#include <string>
#include <vector>

enum class Orientation { ORTHOGONAL = 0, XYZ = 1 };
enum class Renderorder { RIGHTDOWN = 0, XYZ = 1 };
enum class TypeInfoLayer { TILELAYER = 0, XYZ = 1 };
// Any "draworder" reads as TOPDOWN; XYZ is never read.
enum class Draworder { TOPDOWN = 0, XYZ = 1 };
enum class NameTile { ROAD_FORREST = 0, ROAD_SNOWFIELD = 1, XYZ = 2 };
// What a layer places, by its name. NONE is never read from a file: the
// builder uses it for the empty-cell marker's folder.
enum class LayerName {
    ROAD_FORREST = 0,   // "Road_Forrest"
    ROAD_SNOWFIELD = 1, // "Road_Snowfield"
    PATH = 2,           // "path": one monster path, its objects the waypoints in walking order
    BLOCKED = 3,        // "blocked": read, places nothing
    ITEM = 4,           // "item": trees of the layer's id
    TOWER = 5,          // "tower": 2 x 2 towers
    TEEMO = 6,          // "teemo": the Mother Tree
    RANDOM = 7,         // "random": trees drawn from the world's list when the layer has no id
    HERO = 8,           // "hero": defenders hidden under trees
    XYZ = 9,            // any other name
    NONE = 10,
};

// The enumeration's own name ("ITEM", "RANDOM", ...), as the build's log
// lines write it.
const char* toString(LayerName name);

// Records the file format has room for; nothing is ever read into them.
struct MapInfoProperty {};
struct ObjectOnLayerProperty {};
struct TilesetProperty {};

// A layer's custom properties: the id of what it places and, for trees, the
// footprint in cells (1 or 2 each).
struct MapInfoLayerProperty {
    int id = 0;
    int sizeH = 0;
    int sizeW = 0;
};

// One object of an object layer: a tree, tower, Mother Tree, hidden defender
// or waypoint, placed by its pixel position.
struct ObjectOnLayer {
    static constexpr int kTileSize = 64;  // pixels per cell, whatever the file says

    int height = 0;
    std::string name;  // as JSON text, quotes included: "\"tree\""
    std::vector<ObjectOnLayerProperty> properties;
    int rotation = 0;
    std::string type;
    bool visible = false;
    int width = 0;
    int x = 0;  // pixels; a position with a fraction reads as 0
    int y = 0;

    // The cell: column and row, truncated toward zero.
    int XMatrix() const { return x / kTileSize; }
    int YMatrix() const { return y / kTileSize; }
};

struct MapInfoLayer {
    std::optional<std::vector<int>> data;  // tile ids, row by row from the top; none without "data"
    int height = 0;
    LayerName name = LayerName::XYZ;
    float opacity = 0;  // read as a whole number
    TypeInfoLayer typeInfoLayer = TypeInfoLayer::XYZ;
    bool visible = false;
    int width = 0;
    int x = 0;
    int y = 0;
    std::string color;  // as JSON text
    Draworder drawor = Draworder::TOPDOWN;
    std::vector<ObjectOnLayer> objects;
    MapInfoLayerProperty properties;
};

struct MapInfoTileset {
    int firstgrid = 0;
    std::string image;  // as JSON text
    int imageheight = 0;
    int imangewidth = 0;
    int margin = 0;
    NameTile name = NameTile::XYZ;
    std::vector<TilesetProperty> properties;
    int spacing = 0;
    int tileheight = 0;
    int tilewidth = 0;
};

struct MapInfo {
    int height = 0;
    std::vector<MapInfoLayer> layers;
    Orientation orient = Orientation::XYZ;
    std::vector<MapInfoProperty> properties;
    Renderorder rendero = Renderorder::XYZ;
    int tileHeight = 0;
    std::vector<MapInfoTileset> tilesets;
    int tileWidth = 0;
    int version = 0;
    int width = 0;
};
