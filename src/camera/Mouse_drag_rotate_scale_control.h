#pragma once
// A 3D model handled with the mouse on desktop builds: pressing on the
// model picks it up at once (it shrinks a little and the cursor becomes the
// drag picture) and it follows the mouse at its depth until released;
// pressing beside it and moving turns it as a finger does; the wheel scales
// it within limits.
#include <string>

#include "camera/Touch_drag_rotate_scale_control.h"
#include "platform/Component.h"
#include "platform/Math.h"

class Mouse_drag_rotate_scale_control : public qm::Component {
public:
    bool is_dragable = true;
    bool is_rotation = true;
    float rotation_speed = 0.4f;  // degrees per pixel
    bool is_scale = true;
    float min_scale = 0.5f;       // the wheel shrinks while the x scale is above this
    float max_scale = 2.5f;       // and grows while it is below this
    std::string mouse_drag_texture;  // sprite path of the cursor while a model is held

    static void configure(Mouse_drag_rotate_scale_control& c, const qm::TemplateSettings& s);

    // The cursor picture a held model asks for; empty for the system arrow.
    // The window shows it; the engine has no cursor of its own.
    static const std::string& cursor();

    void reset_transform();
    bool isDragging() const { return picked_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void drop();

    qm::Vector3 startPosition_{0, 0, 0}, startScale_{1, 1, 1};
    qm::Quaternion startRotation_{1, 0, 0, 0};
    bool recorded_ = false;
    bool held_ = false;
    bool picked_ = false;
    qm::Vector2 last_{0, 0};
    dragcontrol::DepthGrab grab_;
};
