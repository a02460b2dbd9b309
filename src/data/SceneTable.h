#pragma once
// The loader of a table that belongs to the play scene: a component that
// becomes its class's Instance and reads its file when created, so every play
// scene starts from the shipped file. Outside the play scene there is none:
// the Instance is cleared when its loader is destroyed with its scene.
#include "data/CsvTable.h"
#include "platform/Component.h"

namespace csv {

template <class Loader>
class SceneTable : public qm::Component, public TableRows<Loader> {
public:
    // The live scene's loader, or none.
    static inline Loader* Instance = nullptr;

    void Awake() override {
        Instance = static_cast<Loader*>(this);
        Instance->load();
    }
    void OnDestroy() override {
        // A newer scene's loader may have taken over already; leave it be.
        if (Instance == this) Instance = nullptr;
    }
};

} // namespace csv
