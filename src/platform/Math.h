#pragma once
// Vectors, rotations and the few helpers the transforms need, on glm.
// Axes follow the game's convention: +X right, +Y up, +Z forward. Euler
// angles are in degrees and apply Z, then X, then Y (roll, pitch, yaw), so a
// yaw of 90 turns forward (+Z) into right (+X).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qm {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace axis {
inline constexpr glm::vec3 right{1, 0, 0};
inline constexpr glm::vec3 up{0, 1, 0};
inline constexpr glm::vec3 forward{0, 0, 1};
} // namespace axis

inline glm::quat identityRotation() { return glm::quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees (x pitch, y yaw, z roll).
glm::quat euler(const glm::vec3& degrees);
inline glm::quat euler(float x, float y, float z) { return euler(glm::vec3(x, y, z)); }
// Euler angles in degrees, each in [0, 360), that euler() maps back to q.
glm::vec3 eulerAngles(const glm::quat& q);
// Rotation about an axis by an angle in degrees.
glm::quat angleAxis(float degrees, const glm::vec3& axis);
// Rotation whose forward is `forward` and whose up leans towards `up`.
// A zero forward gives the identity; a forward along `up` picks another up.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = axis::up);

} // namespace qm
