#pragma once
// The camera object of a menu scene, reachable through its slot; it has no
// behaviour of its own.
#include "platform/Component.h"
#include "platform/Handle.h"

class CameraController : public qm::Component {
public:
    static inline qm::Handle<CameraController> ins;

    void Awake() override { ins = this; }
};
