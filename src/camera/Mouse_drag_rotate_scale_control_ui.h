#pragma once
// An interface element handled with the mouse: pressing on it picks it up
// at once and it follows the mouse until released; pressing beside it and
// moving turns it about its z axis; the wheel scales it within limits.
#include "camera/HandControl.h"

class Mouse_drag_rotate_scale_control_ui : public dragcontrol::MouseHandling<dragcontrol::ElementGrip> {};
