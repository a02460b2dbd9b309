#pragma once
// A picture the player dresses up and places by hand: pressing on it lifts
// it a touch (0.98 of its size) and it moves with the pointer, keeping where
// it was taken hold of; letting go sets it down at its own size. Two fingers
// pinching resize it, within limits, and the new size is the one it keeps.
// Positions are worked in the interface's 1280 x 720 reference space.
#include "platform/Component.h"
#include "platform/Math.h"

namespace qm {
class TemplateSettings;
}

class ClothesScale : public qm::Component {
public:
    static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;

    float minScale = 0.3f;       // x and y scale stay strictly between these
    float maxScale = 3;
    float scaleDivisor = 800;    // pixels of change of the finger distance per unit of scale

    static void configure(ClothesScale& c, const qm::TemplateSettings& s);

    // The size the element keeps when it is not held.
    qm::Vector3 storedScale() const { return stored_; }
    bool isHeld() const { return pressed_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    static qm::Vector2 toReference(qm::Vector2 screenPoint);
    void release();

    qm::Vector3 stored_{1, 1, 1};
    bool pressed_ = false;
    int finger_ = 0;
    qm::Vector2 offset_{0, 0};   // element minus pointer, reference space
    float lastDistance_ = -1;
};
