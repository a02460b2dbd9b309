#pragma once
// The Mother Tree's lives counter: a 3D number over the tree (or beside the
// start of the last path on a map without one).
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"

class HPTimo : public qm::Component {
public:
    qm::Handle<qm::TextMesh> tmesh;  // the object's own text when not set

    void Awake() override;
    // Shows the lives left; a negative count (monsters arriving after the
    // map is lost) is not shown.
    void setText(int number);
};
