#pragma once
// A 3D model handled with the mouse on desktop builds: pressing on the
// model picks it up at once (it shrinks a little and the cursor becomes the
// drag picture) and it follows the mouse at its depth until released;
// pressing beside it and moving turns it as a finger does; the wheel scales
// it within limits.
#include <string>

#include "camera/HandControl.h"

class Mouse_drag_rotate_scale_control : public dragcontrol::MouseHandling<dragcontrol::ModelGrip> {
public:
    std::string mouse_drag_texture;  // sprite path of the cursor while a model is held

    static void configure(Mouse_drag_rotate_scale_control& c, const qm::TemplateSettings& s);

    // The cursor picture a held model asks for; empty for the system arrow.
    // The window shows it; the engine has no cursor of its own.
    static const std::string& cursor();

    void reset_transform();

    void Start() override { pose_.record(*transform()); }

private:
    void pickedUp(bool up) override;

    dragcontrol::StartPose pose_;
};
