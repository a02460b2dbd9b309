#pragma once
// Trigger volumes and touch targets. A collider's shape is given in its
// object's space (centre, radius, height, size) and follows the object's
// world position, rotation and scale. Physics (Physics.h) finds the pairs
// that touch each frame and tells both objects; rays ask what they hit.
//
// There is no collision response: two solid colliders pass through each
// other silently. Contacts are reported only when at least one of the two is
// a trigger.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace qm {

// An axis-aligned box in the world.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& other) const;
    static Bounds fromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

enum class ColliderShape { Sphere, Capsule, Box };

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center{0, 0, 0};  // in the object's space

    ColliderShape shape() const { return shape_; }
    // The world box around the shape as it stands now.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(ColliderShape s) : shape_(s) {}

private:
    friend class Physics;
    ColliderShape shape_;
    std::uint32_t contactId_ = 0;  // given by Physics while enabled
    int body_ = -1;                // its place in the contacts pass, while enabled
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    // Scaled by the largest of the object's world scale axes.
    float radius = 0.5f;
};

// A cylinder with round ends, lying along one of its object's axes.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    // The radius scales with the larger of the two other axes.
    float radius = 0.5f;
    // End to end, round ends included; scales with the axis it lies along.
    // A height below twice the radius makes a sphere.
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vector3 size{1, 1, 1};  // turns and scales with its object
};

} // namespace qm
