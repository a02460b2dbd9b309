#pragma once
// The map builder of the play scene (one per scene, reachable as Map::ins).
// It owns the grid's geometry, reads the level's Tiled file and turns it into
// the scene: road tiles, trees, towers, the Mother Tree, defenders hidden
// under trees and an empty-cell marker on every free cell, writing one cell
// record per cell into its grid. Then it hands the level over (onHandOver:
// the play scene passes it to the battle controller) and lays out the
// parking ring for cleared trees. The builder never reaches into the battle.
//
// Cells are (column, row), row 0 being the top row of the Tiled file. The
// scene mirrors the rows: the objects of cell (c, r) stand at
// (POS_CENTER[r][c].x, h, -POS_CENTER[r][c].z) in the containers' frame,
// that is x = -93.333 + 13.333 c, z = 60 - 13.333 r. Only rows 1 to 8 carry
// map content; rows 0 and 9 stay empty cells without an object.
//
// Nothing here stops the scene: a missing map file, template or property is
// logged and that piece is left out.
#include "map/GridItemModel.h"
#include "map/JsonView.h"
#include "map/MapHandOver.h"
#include "map/MapInfo.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Routine.h"
#include "platform/Template.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Map : public qm::Component {
    static constexpr float kWidth = 200;
    static constexpr float kHeight = kWidth / 1.5f;
    static constexpr float kCellWidth = kWidth / 15;
    static constexpr float kCellHeight = kHeight / 10;
    // COL x ROW cell corners moved by an offset, [row][col].
    static std::vector<std::vector<qm::Vector3>> cellTable(qm::Vector3 offset);

public:
    // ---- the grid's geometry (the build computes it again, to the same values) ----
    static inline int COL = 15;
    static inline int ROW = 10;
    static inline float WIDTH = kWidth;
    static inline float HEIGHT = kHeight;
    static inline float CELL_WIDTH = kCellWidth;
    static inline float CELL_WIDTH_HALF = kCellWidth * 0.5f;
    static inline float CELL_HEIGHT = kCellHeight;
    static inline float CELL_HEIGHT_HALF = kCellHeight * 0.5f;
    static inline qm::Vector3 D_HALF{kCellWidth * 0.5f, 0, kCellHeight * 0.5f};
    static inline qm::Vector3 VEC_CellH_HALF{0, kCellHeight * 0.5f, 0};
    static inline qm::Vector3 VEC_CellH{0, kCellHeight, 0};
    static inline float Y_BOTTOM = 0;
    static inline qm::Vector3 POINTStart{-kWidth / 2, 0, -kHeight / 2};
    // [row][col]: a cell's corner, its centre, and the middle of its edge
    // towards row 0 of the grid's own frame. y is always 0.
    static inline std::vector<std::vector<qm::Vector3>> POS = cellTable({0, 0, 0});
    static inline std::vector<std::vector<qm::Vector3>> POS_CENTER = cellTable({kCellWidth * 0.5f, 0, kCellHeight * 0.5f});
    static inline std::vector<std::vector<qm::Vector3>> POS_BOTTOM = cellTable({kCellWidth * 0.5f, 0, 0});

    // The road tile ids as 10 rows of 15, and the loaded road templates by
    // tile number (1000 slots, refilled by every build).
    static inline std::vector<std::vector<int>> DATA_PATH;
    static inline std::vector<std::shared_ptr<const qm::Template>> ITEM_PREFAP;
    static constexpr int kItemPrefapSlots = 1000;
    // The world and map being played, 0-based; set when the play scene starts.
    static inline int STATIC_MAP_WORLD = 0;
    static inline int STATIC_MAP_INDEX = 0;

    // The play scene's builder, or none.
    static inline Map* ins = nullptr;

    // One ground look per world, put on the ground when the scene starts.
    struct TerrainLayer {
        std::string name;
        qm::Vector4 color{1, 1, 1, 1};
    };

    // One square of the parking ring around the grid, where cleared trees go.
    struct CellOut {
        int row = 0;
        int col = 0;
        // The group the square belongs to: 1 single, 2 two side by side,
        // 3 two one above the other, 4 a 2 x 2 block.
        int codeCells = 1;
        // Place in the group: 0 the anchor (smallest row and column); a pair's
        // second square 1; in a block 1 next column, 2 next row and column,
        // 3 next row.
        int order = 0;
        bool isFree = true;
        // Where a tree parked on the square (or its group) stands, in the
        // containers' frame.
        qm::Vector3 LocalPos{0, 0, 0};
    };

    // ---- set in the scene ----
    qm::Handle<qm::Transform> CELLS;  // the containers' parent, at the origin; the builder's own object without one
    std::vector<TerrainLayer> listLayersTerrain;
    qm::Handle<qm::MeshRenderer> terrainMap;  // the ground; its first part takes the world's look

    // ---- made by the build ----
    qm::Handle<qm::Transform> Paths, Items, Towers, Heros, Teemos;
    std::optional<MapInfo> mapInfo;  // none when the level's file is missing or unusable
    int numTeemo = 0;
    std::vector<int> listIDRandomOnWorld1;
    float zHeight = 0.01f;
    // Positions (containers' frame) of the trees by footprint: 2 x 2, two
    // wide, two high, one cell; in creation order.
    std::vector<qm::Vector3> listPosItem4, listPosItem2H, listPosItem2V, listPosItem1;

    // ---- the parking ring ----
    int rowOut = 12;
    int colOut = 19;
    std::vector<std::vector<int>> outSquare;  // [rowOut][colOut]: index in outLine, -1 inside the hole
    std::vector<CellOut> outLine;

    // ---- engine ----
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- used by the battle ----
    // The monster paths: for every "path" layer in file order, its waypoints
    // (x = column, y = row) in the order of its objects. Computed on every
    // read; empty before the level's file is read.
    std::vector<std::vector<qm::Vector2>> ListOfListPath() const;
    // An empty-cell marker on a cell and its new empty record, which the
    // caller stores. While the map is being built the record also goes into
    // the builder's grid, and a cell that already has one is left alone
    // (none given back); after the hand-over the battle owns the grid and
    // asks only for cells it has just emptied. None outside the grid or
    // without the marker's template.
    std::shared_ptr<GridItemModel> AddANoneItem(int row, int col);
    // Told once the level stands, before the ring is laid out.
    std::function<void(const MapHandOver&)> onHandOver;
    // The level as handed over (or as far as the build has got).
    const MapHandOver& handOver() const { return handOver_; }
    // A cell record of the builder's grid, or nullptr for none or outside it.
    GridItemModel* cellAt(int col, int row) const;
    // The object's MapItem (added when missing) set to the cell.
    static void AddMapItem(qm::GameObject* object, int col, int row);
    // Reserves the nearest free ring place of a shape (1 single, 2 two wide,
    // 3 two high, 4 a 2 x 2 block) and gives where the tree must stand; with
    // none free, logs and gives record 0's position without taking it.
    qm::Vector3 findPlaceCellOutAndSetNotFree(const qm::Vector3& position, int codeCells);
    // Marks a ring place and the rest of its group as taken.
    void setCodeCellOut(int index, int codeCells);
    // The build has run (the map stands and the ring is laid out).
    bool isBuilt() const { return built_; }

    // ---- build steps, in the order the build runs them ----
    void ChangeSizeMap();
    qm::Routine IE_BuildMap();
    void InitBaseMap();
    void InitMap();
    void CreatePath();
    void LoadMap(const std::vector<int>& data);
    static std::vector<std::vector<int>> ConverDataToArray(const std::vector<int>& data);
    // A ROW x COL grid ([row][col]) of the ids the layers of that name put on
    // their objects' cells; a layer without an id draws one of
    // listIDRandomOnWorld1 for each object. Later objects win a cell.
    std::vector<std::vector<int>> getLayerByNameLayer(LayerName layerName) const;
    // The first layer whose id is idItem (or, for RANDOM, that is named
    // "random"), or none.
    const MapInfoLayerProperty* getLayerPropertyByNameLayer(LayerName layerName, int idItem) const;
    static const MapInfoLayerProperty* getLayerPropertyByNameLayer(const MapInfo& info, LayerName layerName, int idItem);
    void AddATilePath(int index, int row, int col);
    void AddATileItem(int id, int row, int col, LayerName layer);
    void AddATileTower(int id, int row, int col);
    void AddATileTeemo(int id, int row, int col);
    void AddATileHero(int id, int row, int col);
    void setupCellOut();
    // The road template of a tile number (Tiled id - 1), cached per build.
    std::shared_ptr<const qm::Template> GetItemPath(int id);
    // "roadVer", "roadHor" or the tile number in decimal.
    static std::string idPathMap1(int id);
    // The template folder of a layer kind ("Map/MapItem/Path/<world>/" for
    // the road); "" for kinds that place nothing.
    static std::string getPathResource(LayerName layerName);
    // The road pieces of a world: "Map/MapItem/Path/<world>/".
    static std::string roadFolder(int world);
    // "Map/<world>/<map>".
    static std::string mapResourcePath(int world, int map);

    // ---- reading the level's Tiled file ----
    // The document at a resource path; none when the file is missing or not
    // JSON (why, when asked, says which). Reports nothing itself.
    static std::optional<MapInfo> LoadDataFromJSON(const std::string& path, std::string* why = nullptr);
    static std::optional<MapInfo> LoadDataFromText(std::string_view text, std::string* why = nullptr);
    static std::vector<MapInfoLayer> LoadLayersFromJSONArray(JsonView array);
    static std::vector<int> LoadDataLayerFromJSONArray(JsonView array);
    static std::vector<ObjectOnLayer> LoadObjectsOnLayerFromJSONArray(JsonView array);
    static MapInfoLayerProperty LoadLayerPropertiesFromJSONNode(JsonView node);
    static std::vector<MapInfoTileset> LoadTilesetsFromJSONArray(JsonView array);
    static LayerName getLayerNameFromString(std::string_view text);
    static TypeInfoLayer getTypeFromString(std::string_view text);
    static Orientation getOrientationFromString(std::string_view text);
    static Renderorder getRenderorderFromString(std::string_view text);
    static NameTile getTileNameFromString(std::string_view text);

private:
    // Stores a record in the builder's grid; false outside it.
    bool setCell(int col, int row, std::shared_ptr<GridItemModel> record);
    // A copy of a template under a container at a local position, scale one.
    static qm::GameObject* place(const std::shared_ptr<const qm::Template>& original, qm::Transform* parent,
                                 const qm::Vector3& localPosition, const qm::Quaternion* localRotation);
    // A tower or Mother Tree from its template, unturned in the middle of the
    // 2 x 2 block whose top-left cell is (col, row); none, logged as
    // "<what> not found: ...", without a template.
    qm::GameObject* placeBlockObject(LayerName kind, const char* what, int id, int row, int col, qm::Transform* parent,
                                     std::shared_ptr<const qm::Template>& loaded);
    // The records of a 2 x 2 block whose top-left cell is (col, row).
    void claimBlock(int id, qm::GameObject* object, GridItemModel::Type type, int row, int col, bool withPartners);
    qm::Vector3 cellCentre(int row, int col, float height) const;
    // Picks the nearest free-standing ring group for each tree of a shape.
    void layOutGroups(const std::vector<qm::Vector3>& trees, int codeCells, const char* what);

    bool built_ = false;
    bool handedOver_ = false;
    MapHandOver handOver_;
};
