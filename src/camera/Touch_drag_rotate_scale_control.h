#pragma once
// Lets the player handle a 3D model with fingers (a defender's turnable
// model on its information sheet): a long touch on it picks it up and it
// follows the finger at its depth until released; a moving finger turns it
// (sideways about the world's vertical, up and down about its own right
// axis, so the near side follows the finger); two fingers pinching scale it
// within limits.
//
// The model is found under the finger by a ray from the main camera that
// hits an object of the model's own name, so its collider sits on the
// object carrying this component (or on a child of the same name).
#include "camera/HandControl.h"

class Touch_drag_rotate_scale_control : public dragcontrol::TouchHandling<dragcontrol::ModelGrip> {
public:
    // Back to the pose the model had before its first frame.
    void reset_transform();

    void Start() override { pose_.record(*transform()); }

private:
    dragcontrol::StartPose pose_;
};
