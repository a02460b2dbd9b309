#pragma once
// The play scene's camera: a pivot over the map's centre, tilted to look
// down on the grid, with the main camera behind it and the handler that
// turns, pans and zooms it.
#include "camera/InteractUserMap.h"
#include "platform/Math.h"

namespace scenes {

struct MapCameraLook {
    float pitch = 62;         // degrees down from the horizon
    float yaw = 0;            // 0: the top of the map file is the far side
    // A little toward the near side, which perspective makes the larger.
    qm::Vector3 pivot{0, 0, -8};
    // With the distance fitted to the screen, the whole grid is in view on
    // any phone from 4 : 3 to 19.5 : 9.
    float fieldOfView = 64;
    qm::Vector4 sky{0.61f, 0.84f, 0.96f, 1};
};

// "CameraDummy" with its child "Main Camera"; the handler sits on the pivot.
InteractUserMap* makeMapCameraRig(const MapCameraLook& look = {});

} // namespace scenes
