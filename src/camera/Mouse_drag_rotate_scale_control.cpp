/*
 * Shares one cursor picture path between the models handled this way: picking one up writes its
 * texture path there, letting go empties it. Resetting a held model lets go first, so the cursor
 * doesn't keep the drag picture after the recorded pose returns.
 */
#include "camera/Mouse_drag_rotate_scale_control.h"

#include "platform/TemplateSettings.h"

using namespace qm;

namespace {
std::string& cursorPicture() {
    static std::string c;
    return c;
}
} // namespace

const std::string& Mouse_drag_rotate_scale_control::cursor() { return cursorPicture(); }

void Mouse_drag_rotate_scale_control::configure(Mouse_drag_rotate_scale_control& c, const TemplateSettings& s) {
    MouseHandling::configure(c, s);
    s.read("mouse_drag_texture", c.mouse_drag_texture);
}

void Mouse_drag_rotate_scale_control::pickedUp(bool up) {
    if (up) cursorPicture() = mouse_drag_texture;
    else cursorPicture().clear();
}

void Mouse_drag_rotate_scale_control::reset_transform() {
    if (!pose_.recorded) return;
    if (picked_) {
        picked_ = false;
        pickedUp(false);
    }
    pose_.restore(*transform());
}
