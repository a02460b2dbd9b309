#pragma once
// A marker that rides just in front of the object it follows; without one it
// hides itself.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class GenMonsterSymbol : public qm::Component {
public:
    qm::Handle<qm::Transform> followObject;  // set in the scene
    qm::Vector3 temppos{0, 0, 0};

    void Update() override;
};
