#pragma once
// The finger handling of Touch_drag_rotate_scale_control for an interface
// element: a long touch on the element picks it up and it follows the finger
// across the screen; a moving finger turns it about its z axis; two fingers
// pinching scale it within limits.
#include "camera/Touch_drag_rotate_scale_control.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace qm {
class TemplateSettings;
}

class Touch_drag_rotate_scale_control_ui : public qm::Component {
public:
    bool is_dragable = true;
    float long_touch_drag_time = 0.5f;  // seconds of real time the finger must rest on the element
    bool is_rotation = true;
    float rotation_speed = 0.4f;        // degrees per pixel
    bool is_scale = true;
    float scale_speed = 0.005f;         // scale per pixel of change of the finger distance
    float min_scale = 0.5f;             // the x scale stays strictly between these
    float max_scale = 2.5f;

    static void configure(Touch_drag_rotate_scale_control_ui& c, const qm::TemplateSettings& s);

    bool isDragging() const { return dragging_; }

    void Update() override;
    void OnDisable() override;

private:
    bool over(qm::Vector2 screenPoint) const;
    void drop();

    bool dragging_ = false;
    dragcontrol::LongTouch touch_;
    float lastDistance_ = -1;
};
