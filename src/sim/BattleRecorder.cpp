#include "sim/BattleRecorder.h"

#include "battle/GridController.h"
#include "battle/MonsterModel.h"
#include "core/GS.h"
#include "map/Map.h"
#include "storage/HeroManage.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

#include <cmath>

namespace sim {
namespace {

class RecorderProbe : public qm::Component {
public:
    BattleRecorder* recorder = nullptr;
    void Update() override {
        if (recorder) recorder->poll();
    }
};

// The cell a point of the map lies in.
std::pair<int, int> cellOf(const qm::Vector3& p) {
    const int col = static_cast<int>(std::floor((p.x - Map::POINTStart.x) / Map::CELL_WIDTH));
    const int row = Map::ROW - 1 - static_cast<int>(std::floor((p.z - Map::POINTStart.z) / Map::CELL_HEIGHT));
    return {col, row};
}

} // namespace

BattleRecorder::BattleRecorder(Writer write) : write_(std::move(write)) {}

void BattleRecorder::start() { startTick_ = qm::Time::realTickCount(); }

// A script line of frame f is fed at the start of real tick f. A tap comes
// during a tick, which has been counted already; a command given between
// ticks (the simulator's bots) belongs to the next one.
long long BattleRecorder::frame() const {
    return qm::Time::realTickCount() - startTick_ - (qm::Engine::inFrame() ? 1 : 0);
}

void BattleRecorder::write(nlohmann::json command) {
    nlohmann::json line = {{"frame", frame()}};
    for (auto it = command.begin(); it != command.end(); ++it) line[it.key()] = it.value();
    if (write_) write_(line);
}

void BattleRecorder::onEvent(std::string_view kind, const nlohmann::json& fields) {
    const auto at = [&] { return nlohmann::json::array({fields.value("col", 0), fields.value("row", 0)}); };
    if (kind == "built") write({{"build", at()}, {"hero", fields.value("id", 0)}});
    else if (kind == "upgraded") write({{"upgrade", at()}});
    else if (kind == "sold") write({{"sell", at()}});
    // A skill's event comes when it strikes, half a second after the press;
    // the press itself is seen in poll() by the charge it spends.
}

void BattleRecorder::poll() {
    GridController* grid = GridController::instance;
    if (!grid || grid->isFinishedGame) {
        lastTarget_ = nullptr;
        haveCharges_ = false;
        return;
    }
    const auto& charges = HeroManage::Instance().teemoSkillNum;
    for (size_t slot = 0; slot < charges.size(); ++slot) {
        if (haveCharges_ && charges[slot] < lastCharges_[slot])
            write({{"skill", 81001 + 1000 * static_cast<int>(slot)}});
        lastCharges_[slot] = charges[slot];
    }
    haveCharges_ = true;

    const int speed = static_cast<int>(GS::timeStatus);
    if (lastSpeed_ >= 0 && speed != lastSpeed_) write({{"speed", speed}});
    lastSpeed_ = speed;

    const qm::GameObject* target = grid->atkTarget.get();
    if (target == lastTarget_) return;
    lastTarget_ = target;
    if (!target) return;
    std::pair<int, int> cell{-1, -1};
    for (int c = 0; c < Map::COL && cell.first < 0; ++c)
        for (int r = 0; r < Map::ROW; ++r)
            if (const GridItemModel* g = grid->cellAt(c, r); g && g->refObject.get() == target) {
                cell = {c, r};
                break;
            }
    if (cell.first < 0) cell = cellOf(target->transform()->position());
    write({{"target", nlohmann::json::array({cell.first, cell.second})}});
}

qm::GameObject* BattleRecorder::attachProbe() {
    qm::GameObject* probe = qm::GameObject::Create("BattleRecorder");
    probe->AddComponent<RecorderProbe>()->recorder = this;
    qm::DontDestroyOnLoad(probe);
    return probe;
}

} // namespace sim
