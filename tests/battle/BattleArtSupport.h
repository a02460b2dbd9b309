#pragma once
// Until the monster and effect components join the game's registry, the
// soldier and effect templates name them all the same; these stand in for
// them, registered only when the real kinds are not there.
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace battleart {

class MonsterModelStandIn : public qm::Component {};

// Answers the effects' animation events as the real one does.
class DestroyObjStandIn : public qm::Component {
public:
    void OnAnimationEvent(std::string_view name) override {
        if (name == "destroyReady") qm::Destroy(gameObject());
        if (name == "destroyGo") gameObject()->SetActive(false);
    }
};

// Registers the stand-ins that are needed, and takes them away again.
class StandIns {
public:
    StandIns() {
        add<MonsterModelStandIn>("MonsterModel");
        add<DestroyObjStandIn>("destroyObj");
    }
    ~StandIns() {
        for (const std::string& name : added_) qm::ComponentRegistry::remove(name);
    }
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;

private:
    template <class T>
    void add(const char* name) {
        if (qm::ComponentRegistry::has(name)) return;
        qm::ComponentRegistry::add<T>(name);
        added_.emplace_back(name);
    }
    std::vector<std::string> added_;
};

} // namespace battleart
