/*
 * Maps a world point to canvas units around the canvas centre, by way of the main camera's
 * viewport, where 0 to 1 spans the screen.
 */
#include "core/CanvasSwitcher.h"

#include "platform/Camera.h"
#include "platform/Log.h"

using namespace qm;

Vector2 CanvasSwitcher::getCanvasPos(Vector3 WorldObjectPosition, bool isSafeArea) const {
    const Camera* cam = Camera::main();
    if (!cam || !CanvasRect) {
        Log::error("CanvasSwitcher: needs the main camera and the canvas rectangle");
        return {0, 0};
    }
    const Vector3 viewport = cam->WorldToViewportPoint(WorldObjectPosition);
    const Vector2 size = CanvasRect->rect().size();
    // On a canvas 1000 wide, viewport x 0.75 gives 750 - 500 = 250, right of the centre.
    Vector2 pos{viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f};
    if (isSafeArea && SafeAreaRect) pos -= SafeAreaRect->anchoredPosition;
    return pos;
}
