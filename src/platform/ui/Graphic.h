#pragma once
// Something an element shows: a picture or a text. A graphic is also what
// touches hit; raycastTarget false lets them pass through to what lies below.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/CanvasWalk.h"

namespace qm::ui {

class RectTransform;
struct UIDrawList;

class Graphic : public Component {
public:
    Vector4 color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Multiplies `color` when drawn. The Selectable in charge of this graphic
    // sets it for its pressed and disabled looks, so `color` keeps what the
    // screen's builder chose.
    Vector4 tint{1, 1, 1, 1};

    // Gives the object a RectTransform when it has none. Graphics that
    // override Awake call this one first.
    void Awake() override;
    RectTransform* rectTransform() const;

    // The colour to draw with under group alpha `alpha`.
    Vector4 drawColor(float alpha) const {
        Vector4 c = color * tint;
        c.a *= alpha;
        return c;
    }
    // Adds this graphic's draw commands for where it ended up this frame.
    virtual void populate(const GraphicVisit& at, UIDrawList& out) const = 0;
};

} // namespace qm::ui
