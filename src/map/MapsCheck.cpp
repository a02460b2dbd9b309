/*
 * Gathers the faults of level map files as lines of text and carries on past most of them, so one
 * run can report many. checkMaps loads the tables once and hands each level's text to checkLevel,
 * which gives it a LevelChecker of its own. That checker reads the text twice, as the builder's
 * MapInfo and as raw JSON, and then works in a fixed order. The road grid comes first, then
 * objects claim cells and the Mother Tree's cells are noted. The paths are held against both, and
 * the number of paths found there is what the wave rows are checked with last.
 */
#include "map/MapsCheck.h"

#include "data/CsvTable.h"
#include "data/TablesCheck.h"
#include "map/JsonView.h"
#include "map/Map.h"
#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/Resources.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>
#include <set>

namespace maps {

// Gives 2 x 20 = 40 levels, world 0 first. Their levelId() values run from 100101 for 0/0 to
// 202001 for 1/19.
std::vector<Level> shippedLevels() {
    std::vector<Level> levels;
    for (int world = 0; world < 2; ++world)
        for (int map = 0; map < 20; ++map) levels.push_back({world, map});
    return levels;
}

Tables loadTables() {
    // Held until the function returns, so it covers both the loading of the texts and the parsing
    // of all five tables.
    qm::LogCapture quiet;
    const tables::TableTexts texts = tables::loadShippedTexts();
    Tables t;
    t.heroes = csv::readRows<Hero>(texts.Hero);
    t.items = csv::readRows<Item>(texts.Item);
    t.levels = csv::readRows<MapLevel>(texts.MapLevel);
    t.monsters = csv::readRows<Monster>(texts.Monster);
    t.waves = csv::readRows<MonsterWave>(texts.MonsterWave);
    return t;
}

namespace {

constexpr int kCols = 15, kRows = 10;
// Rows 0 and 9 exist in the grid, but nothing may be placed there, so the usable rows are 1 to 8.
constexpr int kFirstRow = 1, kLastRow = kRows - 2;  // the rows the builder builds

std::string cell(int col, int row) { return std::to_string(col) + "," + std::to_string(row); }

bool templateExists(const std::string& path) { return qm::Resources::resolve(path).has_value(); }

// Good for one run: run() moves the problem list out, and the grids and counts are not reset. It
// keeps references to the level and the tables, so both must outlive it.
class LevelChecker {
public:
    LevelChecker(const Level& level, const Tables& tables)
        : level_(level), tables_(tables),
          prefix_("Map " + std::to_string(level.world) + "/" + std::to_string(level.map) + ": ") {}

    std::vector<std::string> run(const std::optional<std::string>& text) {
        if (!text) {
            problem("no map file " + Map::mapResourcePath(level_.world, level_.map));
            // A member is not moved by a plain return, so std::move saves copying the list.
            return std::move(problems_);
        }
        std::string why;
        std::vector<qm::LogLine> lines;
        {
            // The capture ends with this block, so its lines are copied out before it goes.
            qm::LogCapture log;
            doc_ = Map::LoadDataFromText(*text, &why);
            lines = log.lines();
        }
        if (!doc_) {
            problem("the map file is " + why);
            return std::move(problems_);
        }
        // A map can load and still have been read with complaints; each logged line counts as a
        // problem of the level.
        for (const qm::LogLine& l : lines) problem("reading it logs \"" + l.text + "\"");
        // Exceptions are turned off, so text the parser rejects gives a discarded value instead of
        // a throw. The raw form is kept because MapInfo holds converted numbers, while the checks
        // need to see and quote what the file really says.
        raw_ = nlohmann::json::parse(*text, nullptr, false);
        // An empty string marks a free cell; claim() fills in the name of what covers it.
        owner_.assign(kRows, std::vector<std::string>(kCols));
        checkRoad();
        checkObjects();
        checkPlacements();
        checkPaths();
        checkTables();
        return std::move(problems_);
    }

private:
    void problem(std::string text) { problems_.push_back(prefix_ + std::move(text)); }

    // One index serves both doc_->layers and the raw "layers" array, so the two must list the same
    // layers in the same order.
    JsonView rawLayer(size_t index) const { return JsonView(raw_)["layers"][index]; }
    std::string layerText(size_t index) const {
        return "layer " + std::to_string(index) + " \"" + rawLayer(index)["name"].text() + "\"";
    }

    // The bounds are tested before road_ is indexed, so a waypoint from anywhere can be passed in;
    // outside the grid counts as off the road.
    bool onRoad(int col, int row) const {
        return col >= 0 && col < kCols && row >= 0 && row < kRows && road_[row][col] > 0;
    }

    void checkRoad() {
        // Filled before the early returns, because claim() indexes road_ even when the map has no
        // readable road. In that case roadRead_ stays false.
        road_ = Map::ConverDataToArray({});
        if (doc_->layers.empty()) {
            problem("no layers; the first layer must be the road");
            return;
        }
        const MapInfoLayer& first = doc_->layers.front();
        if (!first.data) {
            problem("the first layer has no road data; it must be a tile layer saved with CSV encoding");
            return;
        }
        // A wrong count is reported but does not end the check; the values that are there are
        // still read.
        if (first.data->size() != static_cast<size_t>(kCols * kRows))
            problem("the first layer holds " + std::to_string(first.data->size()) + " values instead of " +
                    std::to_string(kCols * kRows));
        // The raw values are checked, as a flipped tile carries its flags in the top bits: tile 5
        // flipped sideways is saved as 2147483653, too large for a signed 32-bit int. The cell
        // comes from the index, so value 37 is column 37 % 15 = 7, row 37 / 15 = 2.
        JsonView values = rawLayer(0)["data"];
        for (size_t i = 0; i < values.size(); ++i)
            if (!values[i].intValue() || *values[i].intValue() < 0)
                problem("road value " + values[i].json() + " at " + cell(static_cast<int>(i) % kCols, static_cast<int>(i) / kCols) +
                        " is not a plain tile id (a flipped or rotated tile reads as no road)");
        road_ = Map::ConverDataToArray(*first.data);
        roadRead_ = true;
        // Holds the paths already reported, so a template missing under many road cells gives one
        // line, naming the first tile value that needed it.
        std::set<std::string> missing;
        for (int row = kFirstRow; row <= kLastRow; ++row)
            for (int col = 0; col < kCols; ++col) {
                const int v = road_[row][col];
                // Zero means no road here. Tile values count from 1 and idPathMap1 is given the
                // value less one.
                if (v < 1) continue;
                const std::string path = Map::roadFolder(level_.world) + Map::idPathMap1(v - 1);
                if (!templateExists(path) && missing.insert(path).second)
                    problem("road tile " + std::to_string(v) + " needs the template " + path);
            }
    }

    // Looks at each object as the file has it, since a coordinate that is no whole number has
    // already become 0 in the parsed object and would look like a valid position.
    void checkObjects() {
        for (size_t li = 0; li < doc_->layers.size(); ++li) {
            const MapInfoLayer& layer = doc_->layers[li];
            JsonView objects = rawLayer(li)["objects"];
            if (objects.size() > 0 && (layer.name == LayerName::XYZ || layer.name == LayerName::ROAD_FORREST ||
                                       layer.name == LayerName::ROAD_SNOWFIELD))
                problem(layerText(li) +
                        " is not a layer the game places objects from (path, item, random, tower, teemo, hero, "
                        "blocked); its objects are ignored");
            for (size_t oi = 0; oi < objects.size(); ++oi) {
                JsonView o = objects[oi];
                const std::string what = layerText(li) + " object " + std::to_string(oi);
                // A tile object's position is its bottom-left corner, a row
                // below the cell it is drawn on.
                if (o.has("gid"))
                    problem(what + " is a tile object, placed by its bottom-left corner; use a point or a rectangle");
                const std::optional<int> x = o["x"].intValue(), y = o["y"].intValue();
                if (!x || !y) {
                    problem(what + " at pixel (" + o["x"].json() + ", " + o["y"].json() +
                            ") is not on a whole pixel; it would be read as 0");
                    // Without both whole coordinates there is no cell to work out, so the bounds
                    // check is left out for this object.
                    continue;
                }
                const int col = *x / ObjectOnLayer::kTileSize, row = *y / ObjectOnLayer::kTileSize;
                if (col < 0 || col >= kCols || row < kFirstRow || row > kLastRow)
                    problem(what + " at pixel (" + std::to_string(*x) + ", " + std::to_string(*y) + ") lies in cell " +
                            cell(col, row) + "; map content goes in columns 0 to 14 and rows 1 to 8");
            }
        }
    }

    // The same bounds that checkObjects reports, tested on the parsed object. checkPlacements
    // skips what fails here, so an object outside the grid is not reported a second time.
    static bool usable(const ObjectOnLayer& o) {
        return o.XMatrix() >= 0 && o.XMatrix() < kCols && o.YMatrix() >= kFirstRow && o.YMatrix() <= kLastRow;
    }

    // Marks a cell as covered by `what`, reporting cells the builder would
    // not build, road it would cover and objects it would overlap.
    void claim(int col, int row, const std::string& what) {
        // Must come before any indexing, because the object's own cell may be fine while its
        // footprint is not. A tower at 14,8 also reaches 15,8, 14,9 and 15,9, and each of those is
        // reported.
        if (col < 0 || col >= kCols || row < kFirstRow || row > kLastRow) {
            problem(what + " reaches cell " + cell(col, row) + ", outside columns 0 to 14 and rows 1 to 8");
            return;
        }
        if (road_[row][col] > 0) problem(what + " covers the road at " + cell(col, row));
        // The first claimant keeps the cell, and later ones are reported against it. Layer order
        // therefore decides which of two objects is named as the one overlapping.
        std::string& o = owner_[row][col];
        if (!o.empty()) problem(what + " overlaps " + o + " at " + cell(col, row));
        else o = what;
    }

    // Missing templates are reported per object here, unlike the road tiles, so the line can say
    // where the object stands.
    void needsTemplate(const std::string& what, const std::string& path) {
        if (!templateExists(path)) problem(what + " needs the template " + path);
    }

    template <class Row>
    void needsRow(const std::string& what, const std::vector<Row>& rows, int id, const char* table) {
        if (!csv::findById(rows, id)) problem(what + " has no row in csv/" + table);
    }

    // The footprint the builder will give a tree of that id on a layer of
    // that kind, checked against what the id says; none when it has none.
    std::optional<std::pair<int, int>> footprint(const std::string& what, int id, LayerName kind) {
        const MapInfoLayerProperty* p = Map::getLayerPropertyByNameLayer(*doc_, kind, id);
        if (!p) {
            problem(what + ": no layer gives its sizeW and sizeH");
            return std::nullopt;
        }
        // The id gives a second opinion on the size. A mismatch or an id without a footprint is
        // reported, but does not stop the tree from being placed.
        const std::optional<ItemFootprint> f = itemFootprintOf(id);
        if (!f)
            problem(what + ": the id says no footprint (2000x, 2001x, 2002x, 2003x)");
        else if (f->sizeW != p->sizeW || f->sizeH != p->sizeH)
            problem(what + ": the layer gives sizeW " + std::to_string(p->sizeW) + ", sizeH " + std::to_string(p->sizeH) +
                    ", but the id says " + std::to_string(f->sizeW) + " x " + std::to_string(f->sizeH));
        // The layer's size is returned even when the id disagrees, so the overlap checks work with
        // the cells the builder will fill.
        return std::pair{p->sizeW, p->sizeH};
    }

    // Adds the tree's cells to the caller's set instead of claiming them. A random tree calls this
    // once per candidate, and claiming here would make the candidates overlap one another.
    void placeTree(int id, int col, int row, LayerName kind, std::set<std::pair<int, int>>& cells) {
        const std::string what = "tree " + std::to_string(id) + " at " + cell(col, row);
        needsTemplate(what, Map::getPathResource(kind) + std::to_string(id));
        needsRow(what, tables_.items, id, "Item");
        // Each side counts for at most 2 cells. A tree of sizeW 2 and sizeH 1 at 3,4 adds 3,4 and
        // 4,4. A tree with no known size adds nothing and so claims nothing.
        if (auto size = footprint(what, id, kind))
            for (int i = 0; i < std::min(size->first, 2); ++i)
                for (int g = 0; g < std::min(size->second, 2); ++g) cells.emplace(col + i, row + g);
    }

    void checkPlacements() {
        // The trees tried for a random layer without an id. Each one must have its template, its
        // table row and its size, as the check cannot tell which will be drawn.
        const std::vector<int> randomIds = {20022, 20012, 20011, 20007};
        struct Hidden {
            int id, col, row;
        };
        // Hidden defenders are set aside until all layers are read, because the tree above one may
        // be on a later layer.
        std::vector<Hidden> hidden;
        for (size_t li = 0; li < doc_->layers.size(); ++li) {
            const MapInfoLayer& layer = doc_->layers[li];
            const int id = layer.properties.id;
            const bool needsId = layer.name == LayerName::ITEM || layer.name == LayerName::TOWER ||
                                 layer.name == LayerName::TEEMO || layer.name == LayerName::HERO;
            // Reported once for the layer, not for each object on it; the cases below then skip
            // its objects silently.
            if (needsId && id <= 0 && !layer.objects.empty())
                problem(layerText(li) + " has no \"id\" property" +
                        (layer.name == LayerName::ITEM ? "; trees drawn at random belong on a \"random\" layer" : ""));
            for (const ObjectOnLayer& o : layer.objects) {
                if (!usable(o)) continue;
                const int col = o.XMatrix(), row = o.YMatrix();
                const std::string at = std::to_string(id) + " at " + cell(col, row);
                switch (layer.name) {
                case LayerName::ITEM:
                case LayerName::RANDOM: {
                    if (id <= 0 && layer.name == LayerName::ITEM) break;
                    std::set<std::pair<int, int>> cells;
                    // A random layer that does carry an id is checked as that one tree. Without an
                    // id, the candidates' cells are joined, so the claim covers the ground any of
                    // them could take.
                    if (id > 0) {
                        placeTree(id, col, row, layer.name, cells);
                    } else {
                        for (int drawn : randomIds) placeTree(drawn, col, row, layer.name, cells);
                    }
                    // The wording matters: the hidden defender check below recognises a tree by
                    // its owner_ text starting with "tree" or "random tree". Change both together.
                    const std::string what = (id > 0 ? "tree " + at : "random tree at " + cell(col, row));
                    // The set holds each cell once, so a random tree does not overlap itself.
                    for (auto [c, r] : cells) claim(c, r, what);
                    break;
                }
                case LayerName::TOWER:
                case LayerName::TEEMO: {
                    if (id <= 0) break;
                    const bool tower = layer.name == LayerName::TOWER;
                    const std::string what = (tower ? "tower " : "Mother Tree ") + at;
                    needsTemplate(what, Map::getPathResource(layer.name) + std::to_string(id));
                    if (tower) needsRow(what, tables_.heroes, id, "Hero");
                    // Towers and Mother Trees cover 2 x 2 cells with the object's own cell at the
                    // top left: one at 3,4 claims 3,4, 3,5, 4,4 and 4,5.
                    for (int a = 0; a < 2; ++a)
                        for (int b = 0; b < 2; ++b) {
                            claim(col + a, row + b, what);
                            // checkPaths measures the end of each path against these cells, which
                            // is why placements are checked before paths.
                            if (!tower) teemoCells_.emplace_back(col + a, row + b);
                        }
                    break;
                }
                case LayerName::HERO:
                    if (id <= 0) break;
                    needsTemplate("hidden defender " + at, Map::getPathResource(LayerName::HERO) + std::to_string(id));
                    needsRow("hidden defender " + at, tables_.heroes, id, "Hero");
                    // No cell is claimed, since a defender is meant to share its cell with a tree
                    // and a claim would report that as an overlap.
                    hidden.push_back({id, col, row});
                    break;
                default: break;
                }
            }
        }
        // Defenders hide under trees; anywhere else nothing would reveal them.
        for (const Hidden& h : hidden)
            if (owner_[h.row][h.col].rfind("tree", 0) != 0 && owner_[h.row][h.col].rfind("random tree", 0) != 0)
                problem("hidden defender " + std::to_string(h.id) + " at " + cell(h.col, h.row) + " stands under no tree");
        // Also reported when the Mother Trees in the file were all skipped, for want of an id or
        // for lying outside the usable cells.
        if (teemoCells_.empty()) problem("no Mother Tree (an object on a \"teemo\" layer with an id)");
    }

    // Each path layer is one path, with its objects as waypoints in file order. Waypoints are not
    // filtered by usable(), so one outside the grid shows up as off the road.
    void checkPaths() {
        std::vector<std::vector<std::pair<int, int>>> paths;
        for (const MapInfoLayer& layer : doc_->layers) {
            if (layer.name != LayerName::PATH) continue;
            auto& path = paths.emplace_back();
            for (const ObjectOnLayer& o : layer.objects) path.emplace_back(o.XMatrix(), o.YMatrix());
        }
        // Path layers without waypoints count too, so a path keeps its number whatever is wrong
        // with the others. checkTables needs this count.
        numPaths_ = static_cast<int>(paths.size());
        if (paths.empty()) problem("no \"path\" layer; monsters would have nowhere to walk");
        for (size_t pi = 0; pi < paths.size(); ++pi) {
            const auto& path = paths[pi];
            const std::string what = "path " + std::to_string(pi + 1);
            if (path.empty()) {
                problem(what + " has no waypoints");
                continue;
            }
            for (size_t wi = 0; wi < path.size(); ++wi) {
                const auto [c, r] = path[wi];
                if (roadRead_ && !onRoad(c, r)) problem(what + " waypoint " + std::to_string(wi) + " at " + cell(c, r) + " is not on the road");
                if (wi > 0) {
                    const auto [pc, pr] = path[wi - 1];
                    // Columns and rows apart must add up to exactly 1. From 3,4 the step to 4,4
                    // gives 1 and passes; 4,5 gives 2 (a diagonal) and 3,4 again gives 0, and both
                    // are reported.
                    if (std::abs(c - pc) + std::abs(r - pr) != 1)
                        problem(what + " steps from " + cell(pc, pr) + " to " + cell(c, r) +
                                " (waypoints " + std::to_string(wi - 1) + " and " + std::to_string(wi) +
                                "), which are not neighbours");
                }
            }
            const auto [ec, er] = path.back();
            bool beside = false;
            // One step from any cell of any Mother Tree will do. With a tree on 12,4 to 13,5, a
            // path ending at 11,5 is 1 away from 12,5 and passes, while 11,3 is 2 away from the
            // nearest cell and is reported.
            for (auto [tc, tr] : teemoCells_) beside = beside || std::abs(tc - ec) + std::abs(tr - er) == 1;
            // With no Mother Tree at all this stays quiet, because checkPlacements has already
            // said so.
            if (!teemoCells_.empty() && !beside) problem(what + " ends at " + cell(ec, er) + ", not beside the Mother Tree");
        }
    }

    void checkTables() {
        const int id = level_.levelId();
        if (!csv::findById(tables_.levels, id)) problem("no MapLevel row " + std::to_string(id));
        bool anyWave = false;
        for (const MonsterWave& w : tables_.waves) {
            // A wave's id is its level's id followed by two digits: map 0/3 is level 100401, and
            // waves 10040100 to 10040199 belong to it.
            if (w.id / 100 != id) continue;
            anyWave = true;
            const std::string what = "MonsterWave " + std::to_string(w.id);
            if (w.pathnum > numPaths_)
                problem(what + " spawns on path " + std::to_string(w.pathnum) + ", but the map has " +
                        std::to_string(numPaths_) + (numPaths_ == 1 ? " path" : " paths"));
            std::string_view rest = w.monster;
            // Entries are split at '|', and the part of each before '_' is the monster's id:
            // "7_2|9_1" looks up 7 and then 9. The last entry has no bar, so substr takes all that
            // is left.
            while (true) {
                const size_t bar = rest.find('|');
                const std::string_view entry = rest.substr(0, bar);
                const std::optional<int> monster = qm::parseInt32(entry.substr(0, entry.find('_')));
                if (!monster || !csv::findById(tables_.monsters, *monster))
                    problem(what + " spawn entry \"" + std::string(entry) + "\" names no Monster row");
                // Leaves before remove_prefix, as npos + 1 wraps round to 0 and the same entry
                // would be read again without end.
                if (bar == std::string_view::npos) break;
                rest.remove_prefix(bar + 1);
            }
        }
        if (!anyWave) problem("no MonsterWave rows for level " + std::to_string(id));
    }

    const Level& level_;
    const Tables& tables_;
    const std::string prefix_;
    std::vector<std::string> problems_;
    std::optional<MapInfo> doc_;
    nlohmann::json raw_;
    std::vector<std::vector<int>> road_;          // [row][col]
    std::vector<std::vector<std::string>> owner_;  // [row][col]: what covers the cell
    std::vector<std::pair<int, int>> teemoCells_;
    // Set by checkPaths and read by checkTables.
    int numPaths_ = 0;
    bool roadRead_ = false;  // without a road, every waypoint would be off it
};

} // namespace

std::vector<std::string> checkLevel(const Level& level, const std::optional<std::string>& text, const Tables& tables) {
    return LevelChecker(level, tables).run(text);
}

std::vector<std::string> checkMaps(const std::vector<Level>& levels) {
    std::vector<std::string> problems;
    // All levels share this template, so it is looked up once and reported without a map prefix.
    const std::string marker = Map::getPathResource(LayerName::NONE) + "noneItem";
    if (!templateExists(marker)) problems.push_back(marker + ": the empty-cell marker's template is missing");
    const Tables tables = loadTables();
    for (const Level& level : levels) {
        // A file that cannot be loaded is passed on as an empty optional, which checkLevel turns
        // into that level's problem.
        std::optional<std::string> text = qm::Resources::loadText(Map::mapResourcePath(level.world, level.map));
        for (std::string& p : checkLevel(level, text, tables)) problems.push_back(std::move(p));
    }
    return problems;
}

} // namespace maps
