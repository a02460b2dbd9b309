// Reading a level's Tiled file (the json1 export) into a MapInfo. The reader
// half of Map: every field keeps its default when its key is absent, and
// numbers that are not whole read as 0.
#include "map/Map.h"
#include "map/MapInfo.h"
#include "platform/JsonDepth.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <nlohmann/json.hpp>

namespace {

// Deeper than any map file gets; a text nested further is refused before it
// is parsed, so writing a value back as JSON never recurses without bound.
constexpr int kMaxDepth = 64;

bool nestedTooDeeply(std::string_view text) { return qm::jsonNestedDeeperThan(text, kMaxDepth); }

// One record per element of a JSON array, in order; none when it is not an array.
template <class Read>
auto readEach(JsonView array, Read read) {
    // The element type is whatever the reader returns, so one helper serves layers, objects and
    // tilesets. No element is skipped, which keeps positions in the result equal to those in the
    // file.
    std::vector<decltype(read(JsonView(), size_t{0}))> out;
    if (!array.isArray()) return out;
    out.reserve(array.size());
    for (size_t i = 0; i < array.size(); ++i) out.push_back(read(array[i], i));
    return out;
}

MapInfoLayer readLayer(JsonView node, int index) {
    MapInfoLayer layer;
    // The check keeps "no data" apart from "empty data": without the key the optional stays unset,
    // while a value that is not an array gives an empty list.
    if (node.has("data")) layer.data = Map::LoadDataLayerFromJSONArray(node["data"]);
    layer.height = node["height"].asInt();
    layer.name = Map::getLayerNameFromString(node["name"].text());
    // Read as a whole number, so 1 stays 1 and 0.5 becomes 0.
    layer.opacity = static_cast<float>(node["opacity"].asInt());
    layer.typeInfoLayer = Map::getTypeFromString(node["type"].text());
    layer.visible = node["visible"].asBool();
    layer.width = node["width"].asInt();
    layer.x = node["x"].asInt();
    layer.y = node["y"].asInt();
    if (node.has("color")) layer.color = node["color"].json();
    if (node.has("draworder")) layer.drawor = Draworder::TOPDOWN;
    if (node.has("objects")) layer.objects = Map::LoadObjectsOnLayerFromJSONArray(node["objects"]);
    // An empty properties object is logged with the layer's position, counted from 0; an absent
    // one passes silently. Both leave id and sizes at 0.
    JsonView properties = node["properties"];
    if (properties.exists() && properties.size() == 0)
        qm::Log::info("Layer: " + std::to_string(index) + ": No properties");
    layer.properties = Map::LoadLayerPropertiesFromJSONNode(properties);
    return layer;
}

} // namespace

const char* toString(LayerName name) {
    switch (name) {
    case LayerName::ROAD_FORREST: return "ROAD_FORREST";
    case LayerName::ROAD_SNOWFIELD: return "ROAD_SNOWFIELD";
    case LayerName::PATH: return "PATH";
    case LayerName::BLOCKED: return "BLOCKED";
    case LayerName::ITEM: return "ITEM";
    case LayerName::TOWER: return "TOWER";
    case LayerName::TEEMO: return "TEEMO";
    case LayerName::RANDOM: return "RANDOM";
    case LayerName::HERO: return "HERO";
    case LayerName::XYZ: return "XYZ";
    case LayerName::NONE: return "NONE";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "XYZ";
}

// The reason is written only on failure, so the caller's string keeps its old content when a
// document comes back. Passing null is allowed.
std::optional<MapInfo> Map::LoadDataFromJSON(const std::string& path, std::string* why) {
    std::optional<std::string> text = qm::Resources::loadText(path);
    if (!text) {
        if (why) *why = "not found";
        return std::nullopt;
    }
    return LoadDataFromText(*text, why);
}

std::optional<MapInfo> Map::LoadDataFromText(std::string_view text, std::string* why) {
    // This has to come before the parse, so that no tree deeper than the limit is ever built.
    if (nestedTooDeeply(text)) {
        if (why) *why = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // With no callback and exceptions turned off, a syntax error yields a discarded value instead
    // of a throw. Text that is valid JSON but has none of the keys, such as {}, still gives a
    // document, with defaults and no layers.
    nlohmann::json tree = nlohmann::json::parse(text, nullptr, false);
    if (tree.is_discarded()) {
        if (why) *why = "not JSON";
        return std::nullopt;
    }
    JsonView root(tree);
    // The result owns its strings and lists, so it stays valid after the text and the parsed tree
    // are gone.
    MapInfo info;
    info.height = root["height"].asInt();
    info.layers = LoadLayersFromJSONArray(root["layers"]);
    info.orient = getOrientationFromString(root["orientation"].text());
    info.rendero = getRenderorderFromString(root["renderorder"].text());
    info.tileHeight = root["tileheight"].asInt();
    info.tilesets = LoadTilesetsFromJSONArray(root["tilesets"]);
    info.tileWidth = root["tilewidth"].asInt();
    info.version = root["version"].asInt();
    info.width = root["width"].asInt();
    return info;
}

std::vector<MapInfoLayer> Map::LoadLayersFromJSONArray(JsonView array) {
    return readEach(array, [](JsonView node, size_t i) { return readLayer(node, static_cast<int>(i)); });
}

std::vector<int> Map::LoadDataLayerFromJSONArray(JsonView array) {
    // Sized up front so that an unreadable entry stays in place as 0 and later tiles do not shift:
    // in a layer 15 wide, index 32 is row 2, column 2.
    std::vector<int> data(array.isArray() ? array.size() : 0);
    for (size_t i = 0; i < data.size(); ++i) data[i] = array[i].asInt();
    return data;
}

std::vector<ObjectOnLayer> Map::LoadObjectsOnLayerFromJSONArray(JsonView array) {
    // Positions stay in pixels here; XMatrix and YMatrix turn them into cells, so x = 200 is
    // column 3.
    return readEach(array, [](JsonView node, size_t) {
        ObjectOnLayer o;
        o.height = node["height"].asInt();
        o.name = node["name"].json();
        o.rotation = node["rotation"].asInt();
        o.visible = node["visible"].asBool();
        o.width = node["width"].asInt();
        o.x = node["x"].asInt();
        o.y = node["y"].asInt();
        return o;
    });
}

MapInfoLayerProperty Map::LoadLayerPropertiesFromJSONNode(JsonView node) {
    // An absent id and an id of 0 look the same to the caller.
    MapInfoLayerProperty p;
    if (node.has("id")) p.id = node["id"].asInt();
    if (node.has("sizeH")) p.sizeH = node["sizeH"].asInt();
    if (node.has("sizeW")) p.sizeW = node["sizeW"].asInt();
    return p;
}

std::vector<MapInfoTileset> Map::LoadTilesetsFromJSONArray(JsonView array) {
    return readEach(array, [](JsonView node, size_t) {
        MapInfoTileset t;
        // The keys follow Tiled's spelling, which differs from the fields: "firstgid" fills
        // firstgrid and "imagewidth" fills imangewidth.
        t.firstgrid = node["firstgid"].asInt();
        t.image = node["image"].json();
        t.imageheight = node["imageheight"].asInt();
        t.imangewidth = node["imagewidth"].asInt();
        t.margin = node["margin"].asInt();
        t.name = Map::getTileNameFromString(node["name"].text());
        t.spacing = node["spacing"].asInt();
        t.tileheight = node["tileheight"].asInt();
        t.tilewidth = node["tilewidth"].asInt();
        return t;
    });
}

// A new kind of layer needs an enumerator, a row in this table and a case in toString. Without the
// row its layers read as XYZ.
LayerName Map::getLayerNameFromString(std::string_view text) {
    static constexpr std::pair<std::string_view, LayerName> names[] = {
        {"Road_Forrest", LayerName::ROAD_FORREST}, {"Road_Snowfield", LayerName::ROAD_SNOWFIELD},
        {"path", LayerName::PATH},                 {"blocked", LayerName::BLOCKED},
        {"item", LayerName::ITEM},                 {"tower", LayerName::TOWER},
        {"teemo", LayerName::TEEMO},               {"random", LayerName::RANDOM},
        {"hero", LayerName::HERO},
    };
    for (const auto& [name, value] : names)
        if (text == name) return value;
    return LayerName::XYZ;
}

// Tiled marks object layers "objectgroup", so they come out as XYZ; that value does not mean a
// damaged layer.
TypeInfoLayer Map::getTypeFromString(std::string_view text) {
    return text == "tilelayer" ? TypeInfoLayer::TILELAYER : TypeInfoLayer::XYZ;
}

Orientation Map::getOrientationFromString(std::string_view text) {
    return text == "orthogonal" ? Orientation::ORTHOGONAL : Orientation::XYZ;
}

// Tiled's other orders, such as "left-up", all become XYZ.
Renderorder Map::getRenderorderFromString(std::string_view text) {
    return text == "right-down" ? Renderorder::RIGHTDOWN : Renderorder::XYZ;
}

// The spellings match the two road layers, but this is a separate enumeration whose XYZ is 2, not
// 9, so values must not be cast between them.
NameTile Map::getTileNameFromString(std::string_view text) {
    if (text == "Road_Forrest") return NameTile::ROAD_FORREST;
    if (text == "Road_Snowfield") return NameTile::ROAD_SNOWFIELD;
    return NameTile::XYZ;
}
