#pragma once
// Writes down the battle commands a player gives, with their frames, in the
// script format (platform/InputScript.h), so any battle played in the game
// can be replayed in the simulator or in the game (quillmere --record FILE).
//
// Builds, upgrades and sales come from the battle's events; a skill's event
// comes when it strikes, after the press, and the focus target and the
// speed fire none, so a small component looks every tick at the charges
// (one spent is a press), the target and the speed. A target is written as the cell of the tree, or the cell the
// soldier stands on (a replay marks the soldier nearest that cell). Taking
// the focus off without marking another is not a command, and is not written.
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <string_view>

namespace qm {
class GameObject;
}

namespace sim {

class BattleRecorder {
public:
    using Writer = std::function<void(const nlohmann::json& line)>;
    explicit BattleRecorder(Writer write);

    // Frame 0 is the next real tick.
    void start();
    // The battle event hook's share: a build, an upgrade, a sale or a skill.
    void onEvent(std::string_view kind, const nlohmann::json& fields);
    // Once a tick: the focus target and the speed.
    void poll();

    // Keeps an object alive across scenes whose component polls this
    // recorder every tick (the recorder must outlive it).
    qm::GameObject* attachProbe();

private:
    long long frame() const;
    void write(nlohmann::json command);

    Writer write_;
    int startTick_ = 0;
    const qm::GameObject* lastTarget_ = nullptr;
    int lastSpeed_ = -1;
    std::array<int, 5> lastCharges_{};
    bool haveCharges_ = false;
};

} // namespace sim
