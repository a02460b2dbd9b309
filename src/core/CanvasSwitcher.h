#pragma once
// Shared by the scenes: turns a point of the 3D map into a position on the
// screen canvas, so a panel can open beside the cell it is about.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/RectTransform.h"

class CanvasSwitcher : public qm::Component {
public:
    static inline qm::Handle<CanvasSwitcher> ins;

    // Set in the scene: the screen canvas's rectangle and the safe-area
    // panel inside it.
    qm::Handle<qm::ui::RectTransform> CanvasRect;
    qm::Handle<qm::ui::RectTransform> SafeAreaRect;

    void Awake() override { ins = this; }

    // The point as the main camera sees it, relative to the canvas centre in
    // canvas units; with isSafeArea, relative to the safe-area panel's
    // anchored position instead (for panels placed inside it).
    qm::Vector2 getCanvasPos(qm::Vector3 WorldObjectPosition, bool isSafeArea) const;
};
