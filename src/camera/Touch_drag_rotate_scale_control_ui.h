#pragma once
// The finger handling of Touch_drag_rotate_scale_control for an interface
// element: a long touch on the element picks it up and it follows the finger
// across the screen; a moving finger turns it about its z axis; two fingers
// pinching scale it within limits.
#include "camera/HandControl.h"

class Touch_drag_rotate_scale_control_ui : public dragcontrol::TouchHandling<dragcontrol::ElementGrip> {};
