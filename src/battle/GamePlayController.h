#pragma once
// The play scene's registry of battle effects. For now it holds the Mother
// Tree's lives counter, which the map builder lifts above the Mother Tree;
// the effect templates join it with the battle.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"

class GamePlayController : public qm::Component {
public:
    static inline GamePlayController* instance = nullptr;

    // The Mother Tree's lives counter, wired in the scene.
    qm::Handle<qm::GameObject> TimoHP;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
