#pragma once
// A picture or a flat colour filling its element's rect: panels, buttons,
// icons, bars. Without a sprite it draws the colour, with rounded corners
// when cornerRadius is set.
#include <string>

#include "platform/ui/Graphic.h"

namespace qm::ui {

enum class FillMethod {
    None,        // the whole image
    Horizontal,  // fillAmount of the width, from the left (the right when reversed)
    Vertical,    // fillAmount of the height, from the bottom (the top when reversed)
    Radial360    // fillAmount of a turn from straight up, clockwise (anticlockwise when reversed)
};

class Image : public Graphic {
public:
    // Picture resource path ("ui/panel"); empty for a flat colour.
    std::string sprite;
    // Canvas units: the rounding of a flat colour, or the on-screen width of
    // a sliced sprite's border.
    float cornerRadius = 0;
    // Nine-slice the sprite instead of stretching it: `sliceBorder` sprite
    // pixels on each side keep their shape and the middle stretches.
    bool sliced = false;
    float sliceBorder = 0;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1
    bool fillReversed = false;

    void populate(const GraphicVisit& at, UIDrawList& out) const override;
};

} // namespace qm::ui
