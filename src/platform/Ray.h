#pragma once
// A half-line in the world: taps become rays from the camera, and physics
// answers what they hit first.
#include "platform/Math.h"

namespace qm {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length when made by Camera or Ray::through

    Ray() = default;
    // The direction is normalised; a zero direction stays zero and hits nothing.
    Ray(const Vector3& from, const Vector3& dir) : origin(from), direction(normalizedOrZero(dir)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static Vector3 normalizedOrZero(const Vector3& v) {
        const float len = glm::length(v);
        return len > 1e-12f ? v / len : Vector3(0);
    }
};

} // namespace qm
