/*
 * Visits the active graphics under each root canvas, parents before children and siblings in
 * order. walkGraphics starts from the canvas's resolved frame with full alpha and the whole screen
 * as clip. The recursion passes frame, alpha, touch blocking and clip down by value, so one branch
 * can't affect its siblings.
 */
#include "platform/ui/CanvasWalk.h"

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qm::ui {
namespace {

struct Walker {
    const std::function<void(const GraphicVisit&)>& visit;
    // One record is reused for all visits under a canvas, so a visitor that keeps the details must
    // copy them.
    GraphicVisit at;

    // `frame` and `own` describe the nearest element at or above `o`.
    void walk(GameObject* o, RectFrame frame, Rect own, float alpha, bool blocks, Rect clip) {
        if (!o->activeSelf()) return;
        auto* rt = o->GetComponent<RectTransform>();
        // The root's own placement is already in the frame from resolve, and an object without a
        // RectTransform uses the frame above it.
        if (rt && rt->parentRect()) {
            const RectTransform::Placement p = rt->placeIn(own);
            frame = rt->childFrame(frame, p);
            own = p.rect;
        }
        const Rect screen = frame.apply(own);
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
            // Nested groups multiply: 0.5 under 0.5 gives 0.25. Blocking can only be switched off
            // on the way down, not on again.
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
        for (const auto& c : o->components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (!graphic || !graphic->isActiveAndEnabled()) continue;
            at.graphic = graphic;
            at.rectTransform = rt;
            at.screenRect = screen;
            at.pixelScale = frame.scale;
            at.alpha = alpha;
            at.blocksRaycasts = blocks;
            at.clip = clip;
            visit(at);
        }
        // Comes after the visits, so a mask clips what lies below it but not its own graphics.
        if (auto* m = o->GetComponent<RectMask>(); m && m->isActiveAndEnabled()) {
            clip = clip.intersect(screen);
            if (clip.empty()) return;  // nothing below can show
        }
        for (Transform* child : o->transform()->children())
            walk(child->gameObject(), frame, own, alpha, blocks, clip);
    }
};

} // namespace

void walkGraphics(const std::function<void(const GraphicVisit&)>& visit) {
    const Rect screen{0, 0, static_cast<float>(Application::screenWidth()),
                      static_cast<float>(Application::screenHeight())};
    for (Canvas* canvas : Canvas::rootCanvases()) {
        RectTransform* rt = canvas->rectTransform();
        RectFrame frame;
        Rect own;
        rt->resolve(frame, own);
        Walker w{visit, {}};
        w.at.canvas = canvas;
        w.at.canvasScale = canvas->scaleFactor();
        w.walk(canvas->gameObject(), frame, own, 1, true, screen);
    }
}

} // namespace qm::ui
