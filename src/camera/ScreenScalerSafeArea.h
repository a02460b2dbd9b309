#pragma once
// Fits the interface into the device's safe area: the panel that holds a
// screen's interface shrinks from the whole canvas to the part of the screen
// that no notch, rounded corner or home bar covers.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/RectTransform.h"

class ScreenScalerSafeArea : public qm::Component {
public:
    static inline qm::Handle<ScreenScalerSafeArea> ins;

    // Set in the scene: the canvas's rectangle and the panel inside it.
    qm::Handle<qm::ui::RectTransform> CanvasRTrans;
    qm::Handle<qm::ui::RectTransform> panelSafeAreaRTrans;

    void Awake() override { ins = this; }
    void Start() override;
    // A window that changes size (a desktop window, a phone turning over)
    // moves the safe area with it.
    void Update() override;

    void ApplySafeArea_FollowCanvas();
    // Makes the canvas on this object keep the reference height on screens
    // wider than 9:16 portrait.
    void resolutionScaler();

private:
    struct Applied {
        int width = 0, height = 0;
        float x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Applied&) const = default;
    };
    static Applied current();
    Applied applied_;
};
