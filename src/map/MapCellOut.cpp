// The monster paths and the parking ring: the two things the battle takes
// from the map besides its cells.
#include "map/Map.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

using qm::Log;
using qm::Vector3;

namespace {

std::string vectorText(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

} // namespace

std::vector<std::vector<qm::Vector2>> Map::ListOfListPath() const {
    std::vector<std::vector<qm::Vector2>> paths;
    if (!mapInfo) return paths;
    for (const MapInfoLayer& layer : mapInfo->layers) {
        if (layer.name != LayerName::PATH) continue;
        // The path is added before its objects are read, so a layer without objects still gives an
        // empty path and path n stays the nth "path" layer. A waypoint at pixel (200, 130) becomes
        // (3, 2).
        std::vector<qm::Vector2>& path = paths.emplace_back();
        path.reserve(layer.objects.size());
        for (const ObjectOnLayer& o : layer.objects)
            path.emplace_back(static_cast<float>(o.XMatrix()), static_cast<float>(o.YMatrix()));
    }
    return paths;
}

// Runs after the build has filled the four tree position lists, since the groups are laid out from
// them. Each run starts the ring afresh with every square single and free, so earlier reservations
// are lost.
void Map::setupCellOut() {
    // The ring is two squares thick on each side: with 12 rows and 19 columns, 228 squares less a
    // hole of 8 x 15 leave 108.
    auto inRing = [this](int r, int c) { return r < 2 || r >= rowOut - 2 || c < 2 || c >= colOut - 2; };
    int ringSize = 0;
    for (int r = 0; r < rowOut; ++r)
        for (int c = 0; c < colOut; ++c) ringSize += inRing(r, c);

    // Squares the trees need: 10 singles, 3 blocks and 3 pairs make 10 + 12 + 6 = 28. Signed,
    // because an empty ring makes the limit below -1.
    const long long n = static_cast<long long>(listPosItem1.size() + 4 * listPosItem4.size() +
                                               2 * (listPosItem2H.size() + listPosItem2V.size()));
    // This only reports; the layout below runs either way.
    if (n > ringSize - 1) {
        Log::error("Error!! numItemCells >= " + std::to_string(ringSize));
    } else {
        Log::info("numItemCells: " + std::to_string(n));
        Log::info("listItem4.Count: " + std::to_string(listPosItem4.size()));
        Log::info("listItem2H.Count: " + std::to_string(listPosItem2H.size()));
        Log::info("listItem2V.Count: " + std::to_string(listPosItem2V.size()));
    }

    outSquare.assign(static_cast<size_t>(std::max(rowOut, 0)), std::vector<int>(static_cast<size_t>(std::max(colOut, 0)), -1));
    outLine.clear();
    outLine.reserve(static_cast<size_t>(ringSize));
    for (int r = 0; r < rowOut; ++r)
        for (int c = 0; c < colOut; ++c) {
            if (!inRing(r, c)) continue;
            // The index is taken before the square is appended, so it is the new square's own.
            // Scanning row by row gives a group's anchor the lowest index in its group.
            outSquare[r][c] = static_cast<int>(outLine.size());
            CellOut& square = outLine.emplace_back();
            square.row = r;
            square.col = c;
            // Centres the ring on the containers' origin: column 2 gives x = -7.5 * 13.333 + 6.667
            // = -93.333, the x of grid column 0. Here z grows with the row, so ring rows 2 to 9
            // lie over grid rows 8 to 1.
            square.LocalPos = {(static_cast<float>(c) - static_cast<float>(colOut) * 0.5f) * CELL_WIDTH + CELL_WIDTH_HALF, 0,
                               CELL_HEIGHT_HALF + CELL_HEIGHT * (static_cast<float>(r) - static_cast<float>(rowOut) * 0.5f)};
        }

    // Blocks go first: a group takes only squares still single, and pairs laid earlier could break
    // up the 2 x 2 spaces.
    layOutGroups(listPosItem4, 4, "setCellOut4");
    layOutGroups(listPosItem2H, 2, "setCellOut2H");
    layOutGroups(listPosItem2V, 3, "setCellOut2V");
    // Single trees take the squares still single.
}

void Map::layOutGroups(const std::vector<Vector3>& trees, int codeCells, const char* what) {
    // The squares of a group, from its anchor (r, c), in the order of their
    // place in the group.
    struct Step {
        int dr, dc;
    };
    static const std::vector<Step> block = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static const std::vector<Step> wide = {{0, 0}, {0, 1}};
    static const std::vector<Step> high = {{0, 0}, {1, 0}};
    const std::vector<Step>& steps = codeCells == 4 ? block : codeCells == 2 ? wide : high;
    const Vector3 toCentre = codeCells == 4   ? Vector3(CELL_WIDTH_HALF, 0, CELL_HEIGHT_HALF)
                             : codeCells == 2 ? Vector3(CELL_WIDTH_HALF, 0, 0)
                                              : Vector3(0, 0, CELL_HEIGHT_HALF);
    auto singleAt = [this](int r, int c) {
        if (r < 0 || c < 0 || r >= rowOut || c >= colOut) return false;
        const int k = outSquare[r][c];
        return k >= 0 && outLine[static_cast<size_t>(k)].codeCells == 1;
    };

    for (const Vector3& tree : trees) {
        int bestIndex = -1;
        float best = CELL_WIDTH * static_cast<float>(rowOut + colOut);
        for (size_t k = 0; k < outLine.size(); ++k) {
            const CellOut& anchor = outLine[k];
            bool fits = true;
            // Single squares have not been moved to a group's centre yet, so the anchor's LocalPos
            // used below is still its own.
            for (const Step& s : steps) fits = fits && singleAt(anchor.row + s.dr, anchor.col + s.dc);
            if (!fits) continue;
            const float d = glm::distance(anchor.LocalPos + toCentre, tree);
            if (d < best) {
                best = d;
                bestIndex = static_cast<int>(k);
            }
        }
        if (bestIndex < 0) {
            Log::error(std::string(what) + ": Cannot find out a place cellout for " + vectorText(tree));
            continue;
        }
        // A copy, not a reference: the first step writes the anchor square itself, and reading
        // LocalPos back from it would add toCentre again for the next squares.
        const CellOut anchor = outLine[static_cast<size_t>(bestIndex)];
        for (size_t order = 0; order < steps.size(); ++order) {
            CellOut& square = outLine[static_cast<size_t>(outSquare[anchor.row + steps[order].dr][anchor.col + steps[order].dc])];
            square.codeCells = codeCells;
            square.order = static_cast<int>(order);
            square.LocalPos = anchor.LocalPos + toCentre;
        }
    }
}

Vector3 Map::findPlaceCellOutAndSetNotFree(const Vector3& position, int codeCells) {
    int bestIndex = -1;
    float best = CELL_WIDTH * static_cast<float>(rowOut + colOut);
    for (size_t k = 0; k < outLine.size(); ++k) {
        const CellOut& square = outLine[k];
        if (square.codeCells != codeCells || !square.isFree) continue;
        const float d = glm::distance(square.LocalPos, position);
        // The squares of a group share one LocalPos and so tie; the strict comparison keeps the
        // first, which is the anchor setCodeCellOut needs.
        if (d < best) {
            best = d;
            bestIndex = static_cast<int>(k);
        }
    }
    if (bestIndex < 0) {
        Log::error("Cannot findout a place cellOut for " + vectorText(position));
        // Before the ring is laid out there is no far corner to send it to.
        return outLine.empty() ? position : outLine.front().LocalPos;
    }
    setCodeCellOut(bestIndex, codeCells);
    return outLine[static_cast<size_t>(bestIndex)].LocalPos;
}

// For a group the index must be its anchor, because the partners are looked up one column right
// and one row on. Starting from another square would take squares of neighbouring groups.
void Map::setCodeCellOut(int index, int codeCells) {
    if (index < 0 || static_cast<size_t>(index) >= outLine.size()) return;
    CellOut& square = outLine[static_cast<size_t>(index)];
    square.isFree = false;
    auto take = [this](int r, int c) {
        if (r < 0 || c < 0 || r >= rowOut || c >= colOut) return;
        if (const int k = outSquare[r][c]; k >= 0) outLine[static_cast<size_t>(k)].isFree = false;
    };
    const int r = square.row, c = square.col;
    if (codeCells == 4) {
        take(r, c + 1);
        take(r + 1, c);
        take(r + 1, c + 1);
    } else if (codeCells == 3) {
        take(r + 1, c);
    } else if (codeCells == 2) {
        take(r, c + 1);
    }
}
