/*
 * Keeps the list of live cameras and converts points between world space, the viewport and screen
 * pixels. OnEnable and OnDisable edit the list that main() and allCameras() read. World to
 * viewport goes through the view and projection matrices, while the way back works from the field
 * of view or orthographic size and the object's pose, so a change to one path needs the matching
 * change in the other. The screen versions go through viewport points, and rays start from
 * ViewportToWorldPoint.
 */
#include "platform/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Application.h"
#include "platform/GameObject.h"

namespace qm {

namespace {
std::vector<Camera*>& liveCameras() {
    static std::vector<Camera*>* cameras = new std::vector<Camera*>;  // outlives objects destroyed at exit
    return *cameras;
}
} // namespace

const std::vector<Camera*>& Camera::allCameras() { return liveCameras(); }

void Camera::OnEnable() { liveCameras().push_back(this); }

// Erasing keeps the others in order, so main() still falls back to the camera enabled longest; one
// that is enabled again goes to the back.
void Camera::OnDisable() { std::erase(liveCameras(), this); }

Camera* Camera::main() {
    const std::vector<Camera*>& cameras = liveCameras();
    for (Camera* c : cameras)
        if (c->CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

// At least 1, so aspect() and ScreenToViewportPoint never divide by zero; a 0 by 0 screen gives an
// aspect of 1.
int Camera::pixelWidth() const { return std::max(1, Application::screenWidth()); }
int Camera::pixelHeight() const { return std::max(1, Application::screenHeight()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::mat4 Camera::viewMatrix() const {
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1);
    glm::vec4 clip = projectionMatrix() * view;
    // On the camera plane itself a perspective point has no screen position;
    // keep it finite.
    if (std::abs(clip.w) < 1e-12f) clip.w = clip.w < 0 ? -1e-12f : 1e-12f;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, z = viewport.z;
    float halfH = orthographicSize;
    // The visible half height grows with distance: 60 degrees at z = 10 gives 10 * tan(30°), about
    // 5.77. A negative z flips both offsets, which undoes the flip that dividing by a negative
    // clip.w makes in WorldToViewportPoint.
    if (!orthographic) halfH = z * std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vector3 view(nx * halfH * aspect(), ny * halfH, z);
    return transform()->position() + transform()->rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 start = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(start, transform()->forward());
    // The direction runs from the eye through the near-plane point, so it needs a nearClipPlane
    // other than 0; at 0 both points coincide and the direction is zero.
    return Ray(start, start - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

} // namespace qm
