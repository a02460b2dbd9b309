#pragma once
// Keeps an object (a label or a sign standing in the world) turned towards
// the main camera.
#include "platform/Component.h"

class ObjLookAtCam : public qm::Component {
public:
    void Start() override { face(); }
    void Update() override { face(); }

private:
    void face();
};
