#pragma once
// The dragon keeper's dragon: where on the model the fire breath comes out.
// The template names the head by its path below the defender ("Dummy3D/Body/
// Dragon/Head"); a copy of the template finds its own head when it wakes.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Transform.h"

#include <string>

class DragonModel : public qm::Component {
public:
    // The point the fire breath is attached to.
    qm::Handle<qm::Transform> headDragon;
    // Path of the head below this object, set in the template.
    std::string headPath;

    void Awake() override;
};
