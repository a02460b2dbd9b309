#pragma once
// A camera: where the world is seen from and how it maps onto the screen.
//
// Screen points are in pixels with the origin at the bottom-left corner of the
// screen and y growing upwards; viewport points are the same with the screen
// scaled to 0..1 on both axes. The z of a screen or viewport point is the
// distance in world units in front of the camera, along its forward axis
// (negative behind it). The viewport is the whole screen
// (Application::screenWidth/Height).
//
// The camera looks along its object's forward (+Z) with its up (+Y); its
// object's scale is ignored. View space keeps the world's axes (+X right, +Y
// up, +Z forward), and projectionMatrix() maps it to OpenGL clip space (depth
// -1 at the near plane, +1 at the far plane), so projection × view × world
// point is what the renderer draws.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ray.h"

namespace qm {

enum class CameraClear { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60;      // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units (orthographic)
    Vector4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClear clearFlags = CameraClear::SolidColor;
    float depth = 0;             // cameras draw in rising depth order
    int cullingMask = ~0;        // layers it draws (bit n for layer n)


    // The first enabled camera on an active object tagged "MainCamera",
    // else the first enabled camera (first in the order they were enabled);
    // nullptr without one. Cheap enough to ask every frame.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height

    glm::mat4 viewMatrix() const;        // world to view space
    glm::mat4 projectionMatrix() const;  // view space to clip space

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // A ray from the near plane through the point (along forward when orthographic).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace qm
