/*
 * Builds a pivot with the camera as its child and gives both transforms to the handler on the
 * pivot, so turning the pivot swings the camera round the point it stands on.
 */
#include "scenes/MapCameraRig.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"

using namespace qm;

namespace scenes {

InteractUserMap* makeMapCameraRig(const MapCameraLook& look) {
    GameObject* pivot = GameObject::Create("CameraDummy");
    pivot->transform()->setLocalPosition(look.pivot);
    pivot->transform()->setLocalEulerAngles({look.pitch, look.yaw, 0});

    // A child of the pivot with no rotation of its own: pitch and yaw come from the parent.
    GameObject* eye = GameObject::Create("Main Camera", pivot->transform());
    eye->tag = "MainCamera";
    Camera* cam = eye->AddComponent<Camera>();
    cam->fieldOfView = look.fieldOfView;
    cam->backgroundColor = look.sky;
    cam->nearClipPlane = 1;
    cam->farClipPlane = 1200;

    auto* rig = pivot->AddComponent<InteractUserMap>();
    rig->cameraDummy = pivot->transform();
    rig->cameraMain = eye->transform();
    // Where it stands until the first frame fits it to the screen.
    eye->transform()->setLocalPosition({0, 0, rig->minZoom * 0.92f});
    return rig;
}

} // namespace scenes
