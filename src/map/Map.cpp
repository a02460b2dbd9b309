/*
 * Builds the battle grid from a map file and hands it over. Start picks the world and map and
 * starts a coroutine that waits for the tables; InitBaseMap then sets up the geometry, reads the
 * file and fills the grid cell by cell from its layers. Records of what stands where go into
 * handOver_.data, indexed [column][row], while the position tables and layer grids are
 * [row][column]. The geometry must exist before anything is placed, and the grid must be filled
 * before onHandOver runs. Until then AddANoneItem writes into the grid; afterwards it only returns
 * a record.
 */
#include "map/Map.h"

#include "core/GS.h"
#include "data/HeroData.h"
#include "data/ItemData.h"
#include "data/MapLevelData.h"
#include "map/MapItem.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "storage/KvUserMap.h"

#include <algorithm>

using qm::GameObject;
using qm::Log;
using qm::Transform;
using qm::Vector3;

namespace {

// Joins two numbers for log lines; callers pass column before row, or x before y.
std::string at(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }

// The tables normally load with the scene, before the first frame; if they
// have no rows after this many frames they never will, and the map is built
// without waiting further, so the scene is not left without a map.
constexpr int kTableWaitFrames = 120;

// Both tables must exist and have rows; a missing instance counts as still loading.
bool tablesLoaded() {
    return ItemData::Instance && !ItemData::Instance->ItemList.empty() && MapLevelData::Instance &&
           !MapLevelData::Instance->MapLevelList.empty();
}

} // namespace

// Here z rises with the row; cellCentre and AddATilePath negate it when they place something. The
// cell sizes and POINTStart must be set before this is called.
std::vector<std::vector<Vector3>> Map::cellTable(Vector3 offset) {
    std::vector<std::vector<Vector3>> table(static_cast<size_t>(ROW), std::vector<Vector3>(static_cast<size_t>(COL)));
    for (int r = 0; r < ROW; ++r)
        for (int c = 0; c < COL; ++c)
            table[r][c] = Vector3(POINTStart.x + CELL_WIDTH * static_cast<float>(c), 0,
                                  POINTStart.z + CELL_HEIGHT * static_cast<float>(r)) +
                          offset;
    return table;
}

std::string Map::mapResourcePath(int world, int map) {
    return "Map/" + std::to_string(world) + "/" + std::to_string(map);
}

// ---------------------------------------------------------------- engine

void Map::Awake() {
    ins = this;
    ChangeSizeMap();
    // Ids to draw from for objects whose layer gives no positive id; see getLayerByNameLayer.
    listIDRandomOnWorld1 = {20022, 20012, 20011, 20007};
}

void Map::Start() {
    const KvUserMap& progress = KvUserMap::Instance();
    // Set before the coroutine starts, because the map path and the road folder are built from
    // them.
    STATIC_MAP_WORLD = progress.currentWorldLevel;
    STATIC_MAP_INDEX = progress.currentMapLevel;
    // Each world has its own ground.
    if (STATIC_MAP_WORLD >= 0 && static_cast<size_t>(STATIC_MAP_WORLD) < listLayersTerrain.size()) {
        const TerrainLayer& layer = listLayersTerrain[static_cast<size_t>(STATIC_MAP_WORLD)];
        if (terrainMap && !terrainMap->parts.empty()) terrainMap->parts[0].color = layer.color;
        Log::info("Terrain layer: " + layer.name);
    }
    StartCoroutine(IE_BuildMap());
    GS::setStartTimeThisMap();
}

void Map::OnDestroy() {
    // Another Map may have taken over ins in its own Awake; that one must stay.
    if (ins == this) ins = nullptr;
}

void Map::ChangeSizeMap() {
    qm::Camera* camera = qm::Camera::main();
    const int w = qm::Application::screenWidth(), h = qm::Application::screenHeight();
    if (!camera || w <= 0 || h <= 0) return;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // Below an aspect of 1.5 the size is 108 divided by the aspect, so size times aspect stays 108
    // and the visible width does not shrink. 1024 x 768 gives 81; at exactly 1.5 both formulas
    // give 72, so there is no jump.
    camera->orthographicSize = aspect >= 1.5f ? 72.0f : static_cast<float>(h) * 108.0f / static_cast<float>(w);
}

qm::Routine Map::IE_BuildMap() {
    // The item and map-level tables load with the scene; wait for them.
    for (int waited = 0;; ++waited) {
        // The wait comes before the test, so even with the tables ready the build starts a frame
        // after Start, when other objects have had a chance to set themselves up.
        co_await qm::nextFrame();
        if (tablesLoaded()) break;
        if (waited + 1 >= kTableWaitFrames) {
            Log::error("Map: the item or map-level table has no rows; building the map without them");
            break;
        }
    }
    InitBaseMap();
}

// ---------------------------------------------------------------- the build

void Map::InitBaseMap() {
    // The order matters: InitMap sets the cell sizes and empties the grid, CreatePath makes the
    // parent objects and reads the file, and LoadMap needs all of these.
    InitMap();
    CreatePath();
    static const std::vector<int> noRoad;
    // CreatePath drops a map whose first layer has no road data, so data can be dereferenced
    // whenever mapInfo is set.
    const std::vector<int>& road = mapInfo ? *mapInfo->layers.front().data : noRoad;
    if (mapInfo && road.size() < static_cast<size_t>(COL * ROW))
        Log::error("Map " + mapResourcePath(STATIC_MAP_WORLD, STATIC_MAP_INDEX) + ": the road layer holds " +
                   std::to_string(road.size()) + " values instead of " + std::to_string(COL * ROW) +
                   "; the cells without one have no road");
    LoadMap(road);
    // The battle controller finds a complete map, and the ring finds the
    // tree lists complete.
    handOver_.paths = ListOfListPath();
    handOver_.numTeemo = numTeemo;
    // Set before the callback, so an AddANoneItem call made from it returns its record instead of
    // writing to the grid.
    handedOver_ = true;
    if (onHandOver) onHandOver(handOver_);
    setupCellOut();
    built_ = true;
}

void Map::InitMap() {
    // The cache is keyed by tile number alone while each world has its own road folder, so tiles
    // kept from another world would be wrong here.
    ITEM_PREFAP.assign(kItemPrefapSlots, nullptr);
    handOver_ = MapHandOver{};
    handedOver_ = false;
    // Columns outside, rows inside; cellAt and setCell check their bounds by this nesting.
    handOver_.data.assign(static_cast<size_t>(COL), std::vector<std::shared_ptr<GridItemModel>>(static_cast<size_t>(ROW)));
    WIDTH = kWidth;
    HEIGHT = WIDTH / 1.5f;
    CELL_WIDTH = WIDTH / static_cast<float>(COL);
    CELL_WIDTH_HALF = CELL_WIDTH * 0.5f;
    CELL_HEIGHT = HEIGHT / static_cast<float>(ROW);
    CELL_HEIGHT_HALF = CELL_HEIGHT * 0.5f;
    D_HALF = {CELL_WIDTH_HALF, 0, CELL_HEIGHT_HALF};
    VEC_CellH_HALF = {0, CELL_HEIGHT_HALF, 0};
    VEC_CellH = {0, CELL_HEIGHT, 0};
    Y_BOTTOM = 0;
    // Puts the middle of the grid at the origin: a WIDTH of 150 gives a HEIGHT of 100 and a start
    // at x -75, z -50.
    POINTStart = {-WIDTH / 2, Y_BOTTOM, -HEIGHT / 2};
    // cellTable reads the sizes and the start point above, so the tables come last. POS holds cell
    // corners, POS_CENTER the centres and POS_BOTTOM the middle of the edge with the lower z,
    // before z is negated.
    POS = cellTable({0, 0, 0});
    POS_CENTER = cellTable(D_HALF);
    POS_BOTTOM = cellTable({CELL_WIDTH_HALF, 0, 0});
}

void Map::CreatePath() {
    Transform* cells = CELLS ? CELLS.get() : transform();
    // Objects are placed in coordinates local to these containers, so an offset or scale left on
    // one would shift its objects against those of the others.
    auto container = [cells](const char* name) {
        GameObject* o = GameObject::Create(name, cells);
        o->transform()->setLocalPosition({0, 0, 0});
        o->transform()->setLocalScale({1, 1, 1});
        return qm::Handle<Transform>(o->transform());
    };
    Paths = container("Paths");
    Items = container("Items");
    Towers = container("Towers");
    Heros = container("Heros");
    Teemos = container("Teemos");

    const std::string path = mapResourcePath(STATIC_MAP_WORLD, STATIC_MAP_INDEX);
    std::string why;
    mapInfo = LoadDataFromJSON(path, &why);
    // Without its file the level shows an empty map rather than no scene.
    if (!mapInfo) {
        Log::error("Map " + path + ": " + why + "; the map is empty");
    } else if (mapInfo->layers.empty() || !mapInfo->layers.front().data) {
        Log::error("Map " + path + ": the first layer has no road data; the map is empty");
        // Dropping the map also drops its object layers, since getLayerByNameLayer returns zeros
        // without mapInfo.
        mapInfo.reset();
    }
}

// The list runs row by row: with 20 columns, value 43 would land in row 2, column 3. Missing
// values stay 0, which means no road, and surplus ones are ignored.
std::vector<std::vector<int>> Map::ConverDataToArray(const std::vector<int>& data) {
    std::vector<std::vector<int>> rows(static_cast<size_t>(ROW), std::vector<int>(static_cast<size_t>(COL), 0));
    for (int r = 0; r < ROW; ++r)
        for (int c = 0; c < COL; ++c) {
            const size_t i = static_cast<size_t>(COL * r + c);
            if (i < data.size()) rows[r][c] = data[i];
        }
    return rows;
}

void Map::LoadMap(const std::vector<int>& data) {
    DATA_PATH = ConverDataToArray(data);
    // These grids cover all rows, but the loop below skips the first and the last, so an object
    // anchored there is not placed by it. A two-row object anchored in row ROW - 2 still claims
    // cells in the last row.
    const auto items = getLayerByNameLayer(LayerName::ITEM);
    const auto blocked = getLayerByNameLayer(LayerName::BLOCKED);  // read, and placing nothing
    (void)blocked;
    const auto towers = getLayerByNameLayer(LayerName::TOWER);
    const auto teemos = getLayerByNameLayer(LayerName::TEEMO);
    const auto randoms = getLayerByNameLayer(LayerName::RANDOM);
    const auto heroes = getLayerByNameLayer(LayerName::HERO);
    // Multi-cell objects claim their other cells when their anchor is built,
    // and the empty-cell step leaves claimed cells alone.
    for (int row = 1; row <= ROW - 2; ++row)
        for (int col = 0; col < COL; ++col) {
            // A step that stores a record replaces the one before it, so a tree on a road tile
            // leaves only the tree in the grid, though both objects stay in the scene. The hero
            // comes after the steps that can give its cell a record, and the filler comes last,
            // when it is known whether the cell is free.
            AddATilePath(DATA_PATH[row][col], row, col);
            AddATileItem(items[row][col], row, col, LayerName::ITEM);
            AddATileTower(towers[row][col], row, col);
            if (teemos[row][col] > 0) ++numTeemo;
            AddATileTeemo(teemos[row][col], row, col);
            AddATileItem(randoms[row][col], row, col, LayerName::RANDOM);
            AddATileHero(heroes[row][col], row, col);
            AddANoneItem(row, col);
        }
}

// Turns the objects of the layers with that name into a grid of ids, where 0 means nothing there.
// When two objects fall into one cell, the later one wins.
std::vector<std::vector<int>> Map::getLayerByNameLayer(LayerName layerName) const {
    std::vector<std::vector<int>> ids(static_cast<size_t>(ROW), std::vector<int>(static_cast<size_t>(COL), 0));
    if (!mapInfo) return ids;
    for (const MapInfoLayer& layer : mapInfo->layers) {
        if (layer.name != layerName) continue;
        for (const ObjectOnLayer& o : layer.objects) {
            int id = layer.properties.id;
            // The draw is made per object, so one layer can yield a mix of ids. It indexes the
            // list directly and relies on Range leaving out its upper bound. With an empty list
            // the id is 0, which the Add steps skip.
            if (id <= 0)
                id = listIDRandomOnWorld1.empty()
                         ? 0
                         : listIDRandomOnWorld1[static_cast<size_t>(
                               qm::Random::Range(0, static_cast<int>(listIDRandomOnWorld1.size())))];
            // Cells truncate toward zero, so an object a few pixels left of
            // or above the grid still stands in column or row 0.
            const int r = o.YMatrix(), c = o.XMatrix();
            if (r < 0 || c < 0 || r >= ROW || c >= COL) {
                Log::error(std::string("Map: an object of layer ") + toString(layerName) + " at " + at(o.x, o.y) +
                           " lies outside the grid; left out");
                continue;
            }
            ids[r][c] = id;
        }
    }
    return ids;
}

const MapInfoLayerProperty* Map::getLayerPropertyByNameLayer(LayerName layerName, int idItem) const {
    return mapInfo ? getLayerPropertyByNameLayer(*mapInfo, layerName, idItem) : nullptr;
}

// Matches by id over layers of any name; layerName matters only for RANDOM, whose drawn ids need
// not equal the layer's own. For a drawn 20012, the first layer that has that id or is named
// RANDOM wins. The result points into info, so it is valid only while those layers stay in place.
const MapInfoLayerProperty* Map::getLayerPropertyByNameLayer(const MapInfo& info, LayerName layerName, int idItem) {
    for (const MapInfoLayer& layer : info.layers)
        if (layer.properties.id == idItem || (layerName == LayerName::RANDOM && layer.name == LayerName::RANDOM))
            return &layer.properties;
    return nullptr;
}

// Gets the tile number after AddATilePath has subtracted 1, so a 5 in the road data arrives as 4
// and gives roadVer. A number in neither group names its own resource, as 6 gives "6".
std::string Map::idPathMap1(int id) {
    switch (id) {
    case 4: case 5: case 8: case 9: case 10: case 13: return "roadVer";
    case 1: case 2: case 14: case 16: case 17: case 19: return "roadHor";
    default: return std::to_string(id);
    }
}

// The folders end in a slash because callers append the id or name directly. Only the road folder
// depends on the world.
std::string Map::getPathResource(LayerName layerName) {
    switch (layerName) {
    case LayerName::PATH: return roadFolder(STATIC_MAP_WORLD);
    case LayerName::ITEM:
    case LayerName::RANDOM:
    case LayerName::BLOCKED: return "Map/MapItem/0/";
    case LayerName::TOWER:
    case LayerName::HERO: return "Map/MapItem/Hero/";
    case LayerName::TEEMO: return "Map/MapItem/Teemo/";
    case LayerName::NONE: return "Map/MapItem/None/";
    default: return "";
    }
}

std::string Map::roadFolder(int world) { return "Map/MapItem/Path/" + std::to_string(world) + "/"; }

std::shared_ptr<const qm::Template> Map::GetItemPath(int id) {
    // Tile numbers beyond the cache (a flipped tile, a second tileset) are
    // loaded without caching rather than read past its end.
    const bool cached = id >= 0 && static_cast<size_t>(id) < ITEM_PREFAP.size();
    std::shared_ptr<const qm::Template> t = cached ? ITEM_PREFAP[static_cast<size_t>(id)] : nullptr;
    if (!t) {
        t = qm::Templates::load(getPathResource(LayerName::PATH) + idPathMap1(id));
        // A failed load leaves the slot null, so the next tile with this number tries again and
        // logs again.
        if (cached) ITEM_PREFAP[static_cast<size_t>(id)] = t;
    }
    if (!t) Log::error("Path not found: id = " + std::to_string(id) + " NULL");
    return t;
}

// Null means either outside the grid or no record yet. The grid keeps ownership, so the pointer
// may dangle once setCell replaces the record.
GridItemModel* Map::cellAt(int col, int row) const {
    if (col < 0 || row < 0 || static_cast<size_t>(col) >= handOver_.data.size()) return nullptr;
    const auto& column = handOver_.data[static_cast<size_t>(col)];
    return static_cast<size_t>(row) < column.size() ? column[static_cast<size_t>(row)].get() : nullptr;
}

// Replaces whatever record the cell had. Outside the grid it stores nothing and returns false,
// which lets callers log a footprint that reaches over the edge.
bool Map::setCell(int col, int row, std::shared_ptr<GridItemModel> record) {
    if (col < 0 || row < 0 || static_cast<size_t>(col) >= handOver_.data.size()) return false;
    auto& column = handOver_.data[static_cast<size_t>(col)];
    if (static_cast<size_t>(row) >= column.size()) return false;
    column[static_cast<size_t>(row)] = std::move(record);
    return true;
}

// Takes row before column, unlike cellAt and setCell, and checks neither, so both must lie in the
// grid. Negating z makes rows run towards -z: with a HEIGHT of 100 and 10 rows, rows 0 and 1 have
// their centres at z 45 and 35.
Vector3 Map::cellCentre(int row, int col, float height) const {
    const Vector3& c = POS_CENTER[static_cast<size_t>(row)][static_cast<size_t>(col)];
    return {c.x, height, -c.z};
}

// The transform is set after parenting, so the values count from the parent. A null localRotation
// leaves the rotation as instantiation gave it; the scale is reset to 1 either way.
GameObject* Map::place(const std::shared_ptr<const qm::Template>& original, Transform* parent,
                       const Vector3& localPosition, const qm::Quaternion* localRotation) {
    GameObject* o = qm::Instantiate(original, parent);
    if (!o) return nullptr;
    o->transform()->setLocalPosition(localPosition);
    if (localRotation) o->transform()->setLocalRotation(*localRotation);
    o->transform()->setLocalScale({1, 1, 1});
    return o;
}

// A null object is ignored, which placeBlockObject relies on. For an object covering several
// cells, col and row are those of its anchor.
void Map::AddMapItem(GameObject* object, int col, int row) {
    if (!object) return;
    MapItem* m = object->GetOrAddComponent<MapItem>();
    m->col = col;
    m->row = row;
}

// Road values are one above the tile number, because 0 stands for no road.
void Map::AddATilePath(int index, int row, int col) {
    if (index < 1) return;
    std::shared_ptr<const qm::Template> t = GetItemPath(index - 1);
    if (!t) return;
    const Vector3& b = POS_BOTTOM[static_cast<size_t>(row)][static_cast<size_t>(col)];
    // The tile sits at the middle of the cell's edge towards the next row: -b.z is the edge on the
    // side of row 0, and one CELL_HEIGHT less is the opposite one.
    GameObject* tile = place(t, Paths, {b.x, 0.1f, -b.z - CELL_HEIGHT}, nullptr);
    if (!tile) return;
    AddMapItem(tile, col, row);
    setCell(col, row, std::make_shared<GridItemModel>(index, tile, GridItemModel::Type::PATH));
}

// Needs both the template and the layer's properties, since the footprint comes from the latter.
// If either is missing, the cell keeps the record it had and later steps can still fill it.
void Map::AddATileItem(int id, int row, int col, LayerName layer) {
    if (id < 1) return;
    const std::string path = getPathResource(layer) + std::to_string(id);
    const std::string where = std::to_string(id) + " at " + at(col, row) + "; path: " + path;
    std::shared_ptr<const qm::Template> t = qm::Templates::load(path);
    if (!t) {
        Log::error(std::string("AddATileItem ") + toString(layer) + " not found: " + where);
        return;
    }
    const MapInfoLayerProperty* p = getLayerPropertyByNameLayer(layer, id);
    if (!p) {
        Log::error(std::string("AddATileItem ") + toString(layer) + "; Property not found: " + where);
        return;
    }
    const int sizeW = p->sizeW, sizeH = p->sizeH;
    // Single-cell trees face any way, so a grove does not look stamped.
    const qm::Quaternion yaw = sizeW == 1 && sizeH == 1
                                   ? qm::euler(0, static_cast<float>(qm::Random::Range(0, 360)), 0)
                                   : qm::identityRotation();
    GameObject* item = place(t, Items, cellCentre(row, col, zHeight), &yaw);
    if (!item) return;
    AddMapItem(item, col, row);

    // Offsets past the grid's own size can only land outside it; a footprint
    // beyond that is cut there instead of being walked cell by cell.
    const int spanW = std::min(sizeW, COL), spanH = std::min(sizeH, ROW);
    if (spanW != sizeW || spanH != sizeH)
        Log::error("AddATileItem Error id " + std::to_string(id) + " at " + std::to_string(row) + ":" +
                   std::to_string(col) + " has a footprint of " + std::to_string(sizeW) + " x " +
                   std::to_string(sizeH) + "; cut to the grid");
    for (int i = 0; i < spanW; ++i)
        for (int gRow = 0; gRow < spanH; ++gRow) {
            const std::string offsets = " at " + std::to_string(row) + ":" + std::to_string(col) + " has iR " +
                                        std::to_string(gRow) + ", iC " + std::to_string(i);
            if (gRow > 1 || i > 1) Log::error("AddATileItem Error id " + std::to_string(id) + offsets);
            auto record = std::make_shared<GridItemModel>(id, item, GridItemModel::Type::ITEM);
            // The step leads from each half to the other: a 2 x 2 object at column 5, row 3 gives
            // that cell +1, +1 and the cell at column 6, row 4 gets -1, -1. Sizes other than 2
            // keep 0.
            if (sizeW == 2) record->posRelCol = i == 0 ? 1 : -1;
            if (sizeH == 2) record->posRelRow = gRow == 0 ? 1 : -1;
            // A cell past the edge is logged and left out, while the rest of the footprint is
            // still claimed.
            if (!setCell(col + i, row + gRow, std::move(record)))
                Log::error("AddATileItem Error Over Boundary Array id " + std::to_string(id) + offsets);
        }

    Vector3 pos = item->transform()->localPosition();
    // The object was placed on its anchor cell's centre; half a cell moves it to the middle of a
    // two-cell side. With cells 10 wide, an x of 35 becomes 40.
    if (sizeW == 2) pos.x += CELL_WIDTH_HALF;
    if (sizeH == 2) pos.z -= CELL_HEIGHT_HALF;  // rows grow towards -z
    item->transform()->setLocalPosition(pos);
    // The lists take the shifted position, local to Items, so this must follow the move above.
    if (sizeW == 2 && sizeH == 2) listPosItem4.push_back(pos);
    else if (sizeW == 2) listPosItem2H.push_back(pos);
    else if (sizeH == 2) listPosItem2V.push_back(pos);
    else listPosItem1.push_back(pos);
}

// Claims a 2 x 2 block from the anchor towards higher columns and rows, replacing records already
// there. Towers ask for partner steps, set as in AddATileItem; Mother Trees do not, so theirs stay
// 0.
void Map::claimBlock(int id, GameObject* object, GridItemModel::Type type, int row, int col, bool withPartners) {
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            auto record = std::make_shared<GridItemModel>(id, object, type);
            if (withPartners) {
                record->posRelCol = a == 0 ? 1 : -1;
                record->posRelRow = b == 0 ? 1 : -1;
            }
            if (!setCell(col + a, row + b, std::move(record)))
                Log::error("Map: " + std::to_string(id) + " at " + at(col, row) + " reaches past the grid at " +
                           at(col + a, row + b));
        }
}

// Does what towers and Mother Trees have in common, without claiming cells. The template goes back
// through loaded because AddATileTower passes it on in the hand-over.
GameObject* Map::placeBlockObject(LayerName kind, const char* what, int id, int row, int col, qm::Transform* parent,
                                  std::shared_ptr<const qm::Template>& loaded) {
    loaded = qm::Templates::load(getPathResource(kind) + std::to_string(id));
    if (!loaded) {
        Log::error(std::string(what) + " not found: " + std::to_string(id) + " at " + at(col, row));
        return nullptr;
    }
    const qm::Quaternion none = qm::identityRotation();
    // The point where the block's four cells meet: half a cell to the right of the anchor's centre
    // and half a cell towards -z.
    const Vector3 centre = cellCentre(row, col, zHeight) + Vector3(CELL_WIDTH_HALF, 0, -CELL_HEIGHT_HALF);
    GameObject* object = place(loaded, parent, centre, &none);
    AddMapItem(object, col, row);
    return object;
}

void Map::AddATileTower(int id, int row, int col) {
    if (id < 1) return;
    std::shared_ptr<const qm::Template> t;
    GameObject* tower = placeBlockObject(LayerName::TOWER, "Tower", id, row, col, Towers, t);
    if (!tower) return;
    // Done once per id, so towers of one kind share a row and a template. An id without a table
    // row is not entered in heroRows, so each further tower of it logs the error again; its
    // template is stored all the same.
    if (!handOver_.heroRows.count(id)) {
        if (const Hero* hero = HeroData::Instance().getHeroById(id)) handOver_.heroRows[id] = hero;
        else Log::error("Tower " + std::to_string(id) + " has no row in csv/Hero");
        handOver_.heroTemplates[id] = t;
    }
    claimBlock(id, tower, GridItemModel::Type::TOWER, row, col, true);
}

// With several trees the counter position left in the hand-over belongs to the last in LoadMap's
// order: the highest row, then the highest column.
void Map::AddATileTeemo(int id, int row, int col) {
    if (id <= 0) return;
    std::shared_ptr<const qm::Template> t;
    GameObject* tree = placeBlockObject(LayerName::TEEMO, "Teemo", id, row, col, Teemos, t);
    if (!tree) return;
    // Its lives counter floats two cells above the last one placed.
    handOver_.lifeCounterPosition = tree->transform()->position() + Vector3(0, 2 * CELL_HEIGHT, 0);
    claimBlock(id, tree, GridItemModel::Type::TEEMO, row, col, false);
}

// Places a defender out of sight in a cell that already has a record. It gets no record of its
// own, only the hideHero handle on the existing one, so the cell's type and id stay those of what
// covers it.
void Map::AddATileHero(int id, int row, int col) {
    if (id <= 0) return;
    const std::string path = getPathResource(LayerName::HERO) + std::to_string(id);
    std::shared_ptr<const qm::Template> t = qm::Templates::load(path);
    if (!t) {
        Log::error("Hero not found: " + std::to_string(id) + " at " + at(col, row));
        return;
    }
    GameObject* hero = place(t, Teemos, cellCentre(row, col, zHeight), nullptr);
    if (!hero) return;
    // The tree reads the defender's id back from its name when it reveals it.
    hero->name = std::to_string(id);
    hero->SetActive(false);
    AddMapItem(hero, col, row);
    // The record comes from an earlier step for this cell or from the footprint of an object
    // anchored in a neighbouring one.
    GridItemModel* cell = cellAt(col, row);
    if (!cell) {
        // Nothing would ever reveal it.
        Log::error("Hero " + std::to_string(id) + " at " + at(col, row) + " has no tree to hide under; left out");
        qm::DestroyImmediate(hero);
        return;
    }
    cell->hideHero = hero;
}

// Works in two modes. During the build it fills a cell only if that has no record yet, and stores
// the new one. After the hand-over it makes a marker for a cell in the grid even if occupied, and
// storing the returned record is left to the caller. Null means the cell was outside or taken, or
// the marker could not be made.
std::shared_ptr<GridItemModel> Map::AddANoneItem(int row, int col) {
    if (row < 0 || row >= ROW || col < 0 || col >= COL) return nullptr;
    if (!handedOver_ && cellAt(col, row)) return nullptr;
    const std::string folder = getPathResource(LayerName::NONE);
    std::shared_ptr<const qm::Template> t = qm::Templates::load(folder + "noneItem");
    if (!t) {
        Log::error("Item == null: nullItem");
        Log::error("NoneItem Not Found at " + at(col, row) + "; pathSource: " + folder);
        return nullptr;
    }
    GameObject* marker = place(t, Items, cellCentre(row, col, zHeight), nullptr);
    if (!marker) return nullptr;
    marker->name = "-1";
    AddMapItem(marker, col, row);
    auto record = std::make_shared<GridItemModel>(0, marker, GridItemModel::Type::NONE);
    if (!handedOver_) setCell(col, row, record);
    return record;
}
