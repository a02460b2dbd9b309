/*
 * Ends a drag before restoring the recorded pose; with none recorded, nothing changes.
 */
#include "camera/Touch_drag_rotate_scale_control.h"

void Touch_drag_rotate_scale_control::reset_transform() {
    if (!pose_.recorded) return;
    dragging_ = false;
    pose_.restore(*transform());
}
