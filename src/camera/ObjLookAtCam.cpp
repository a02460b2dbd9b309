/*
 * Looks at the main camera's position with the camera's own up; without a camera nothing turns.
 */
#include "camera/ObjLookAtCam.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"

using namespace qm;

void ObjLookAtCam::face() {
    if (const Camera* cam = Camera::main()) {
        const Transform* eye = cam->transform();
        transform()->LookAt(eye->position(), eye->up());
    }
}
