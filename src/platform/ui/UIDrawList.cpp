/*
 * Rebuilds the draw commands by walking the canvases' graphics in order and letting each one that
 * overlaps a non-empty clip rect append its own commands to the list.
 */
#include "platform/ui/UIDrawList.h"

#include "platform/Application.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/Graphic.h"

namespace qm::ui {

void buildDrawList(UIDrawList& out) {
    out.clear();
    out.screenWidth = Application::screenWidth();
    out.screenHeight = Application::screenHeight();
    walkGraphics([&](const GraphicVisit& v) {
        if (v.clip.empty() || !v.screenRect.overlaps(v.clip)) return;
        v.graphic->populate(v, out);
    });
}

UIDrawList buildDrawList() {
    UIDrawList list;
    buildDrawList(list);
    return list;
}

} // namespace qm::ui
