#include "battle/GridController.h"

#include "map/Map.h"

#include <algorithm>
#include <cmath>

int GridController::BattleRandom::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine_);
}

float GridController::BattleRandom::Range(float min, float max) {
    if (!(max > min)) return min;
    std::uniform_real_distribution<double> d(min, std::nextafter(static_cast<double>(max), 1e300));
    const double v = d(engine_);
    return static_cast<float>(v > max ? max : v);
}

GridController::BattleRandom& GridController::rng() {
    if (instance) return instance->random;
    static BattleRandom shared = [] {
        BattleRandom r;
        r.seed(battleSeed);
        return r;
    }();
    return shared;
}

void GridController::Awake() {
    instance = this;
    random.seed(battleSeed);
    data.assign(static_cast<size_t>(std::max(numCol, 0)),
                std::vector<std::shared_ptr<GridItemModel>>(static_cast<size_t>(std::max(numRow, 0))));
}

void GridController::Update() {}

void GridController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GridController::GenData(MapHandOver handOver) {
    for (size_t c = 0; c < data.size() && c < handOver.data.size(); ++c)
        for (size_t r = 0; r < data[c].size() && r < handOver.data[c].size(); ++r)
            if (handOver.data[c][r]) data[c][r] = handOver.data[c][r];
    for (auto& column : data)
        for (auto& cell : column)
            if (!cell) cell = std::make_shared<GridItemModel>(0, nullptr, GridItemModel::Type::NONE);
    for (auto& [id, row] : handOver.heroRows) mapHeroInMap[id] = row;
    for (auto& [id, t] : handOver.heroTemplates) mapHeroObj[id] = t;
    listPath = std::move(handOver.paths);
}

bool GridController::isInGrid(int col, int row) const {
    return col >= 0 && row >= 0 && static_cast<size_t>(col) < data.size() &&
           static_cast<size_t>(row) < data[static_cast<size_t>(col)].size();
}

GridItemModel* GridController::cellAt(int col, int row) const {
    return isInGrid(col, row) ? data[static_cast<size_t>(col)][static_cast<size_t>(row)].get() : nullptr;
}

bool GridController::setCell(int col, int row, std::shared_ptr<GridItemModel> record) {
    if (!isInGrid(col, row)) return false;
    data[static_cast<size_t>(col)][static_cast<size_t>(row)] = std::move(record);
    return true;
}
