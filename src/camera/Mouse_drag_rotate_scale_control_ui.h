#pragma once
// An interface element handled with the mouse: pressing on it picks it up
// at once and it follows the mouse until released; pressing beside it and
// moving turns it about its z axis; the wheel scales it within limits.
#include "platform/Component.h"
#include "platform/Math.h"

namespace qm {
class TemplateSettings;
}

class Mouse_drag_rotate_scale_control_ui : public qm::Component {
public:
    bool is_dragable = true;
    bool is_rotation = true;
    float rotation_speed = 0.4f;  // degrees per pixel
    bool is_scale = true;
    float min_scale = 0.5f;
    float max_scale = 2.5f;

    static void configure(Mouse_drag_rotate_scale_control_ui& c, const qm::TemplateSettings& s);

    bool isDragging() const { return picked_; }

    void Update() override;
    void OnDisable() override;

private:
    void drop();

    bool held_ = false;
    bool picked_ = false;
    qm::Vector2 last_{0, 0};
};
