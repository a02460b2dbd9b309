#pragma once
// The one walk over the live interface that drawing and touch hit tests
// share, so what the player sees on top is what the finger hits.
#include <functional>

#include "platform/Math.h"
#include "platform/ui/Rect.h"

namespace qm::ui {

class Canvas;
class Graphic;
class RectTransform;

// A graphic as it is placed this frame.
struct GraphicVisit {
    Graphic* graphic = nullptr;
    RectTransform* rectTransform = nullptr;
    const Canvas* canvas = nullptr;
    Rect screenRect;             // pixels
    Vector2 pixelScale{1, 1};    // pixels per unit of the element
    float canvasScale = 1;       // the root canvas's scale factor
    float alpha = 1;             // product of the CanvasGroups above
    bool blocksRaycasts = true;  // no CanvasGroup above lets touches through
    Rect clip;                   // pixels: the screen cut down by RectMasks above
};

// Every enabled graphic on an active object under an active root canvas,
// in draw order: canvases by sortOrder, then depth first (parents before
// children, earlier siblings first, components in the order added).
void walkGraphics(const std::function<void(const GraphicVisit&)>& visit);

} // namespace qm::ui
