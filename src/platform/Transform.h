#pragma once
// Position, rotation and scale of a GameObject, relative to its parent.
// Every object has exactly one; the parent links form the object tree, so
// children follow their parent and are destroyed with it.
//
// The world pose (matrix, rotation, scale) is worked out when first asked
// for and kept until this transform or one above it changes: any change of
// a local value, or a new parent, marks the whole subtree below as stale
// (a stale transform's children are always stale too, so marking stops at
// one that already is). Each change that makes a transform stale also gives
// it a new change stamp, which physics compares to tell the colliders that
// moved since its last step from the ones that stand still.
//
// A pose an animator owes (a simulated battle draws nothing, so an animator
// may put off setting its tracks) is set first by anything that reads or
// changes this transform, one above it, or its change stamp: whoever looks
// sees the very pose the animator would have set in its LateUpdate.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace qm {

class Animator;

enum class Space { World, Self };

class Transform final : public Component {
public:
    // Relative to the parent (the world for root objects).
    const glm::vec3& localPosition() const {
        settleOwn();
        return localPosition_;
    }
    void setLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const {
        settleOwn();
        return localRotation_;
    }
    void setLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const {
        settleOwn();
        return localScale_;
    }
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const { return qm::eulerAngles(localRotation()); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(euler(degrees)); }

    // In the world.
    glm::vec3 position() const {
        if (!parent_) return localPosition();
        ensureWorld();
        return glm::vec3(world_[3]);
    }
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const {
        if (!parent_) return localRotation();
        ensureWorld();
        return worldRotation_;
    }
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return qm::eulerAngles(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(euler(degrees)); }
    // World scale, ignoring any skew from rotated, unevenly scaled parents.
    glm::vec3 lossyScale() const {
        if (!parent_) return localScale();
        ensureWorld();
        return worldScale_;
    }

    glm::vec3 forward() const { return rotation() * axis::forward; }
    glm::vec3 right() const { return rotation() * axis::right; }
    glm::vec3 up() const { return rotation() * axis::up; }
    void setForward(const glm::vec3& direction) { setRotation(lookRotation(direction)); }

    // Turns forward towards a world point (no change when the point is here).
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = axis::up);
    void LookAt(const Transform* target, const glm::vec3& worldUp = axis::up);
    // Moves by an offset in this object's axes (Self) or the world's.
    void Translate(const glm::vec3& offset, Space relativeTo = Space::Self);
    // Rotates by Euler angles in degrees about this object's axes or the world's.
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    // Orbits a world point about a world axis.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    const glm::mat4& localToWorldMatrix() const {
        ensureWorld();
        return world_;
    }
    const glm::mat4& worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Directions turn with the object but ignore scale; vectors also scale.
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 TransformVector(const glm::vec3& local) const;
    glm::vec3 InverseTransformVector(const glm::vec3& world) const;

    // The object tree.
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world position, rotation and scale;
    // otherwise the local values are kept and the object moves with its new
    // parent. Refuses to make an object its own ancestor.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    // True when this is `other` or lies under it.
    bool IsChildOf(const Transform* other) const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name, or a path of names below this one ("Turret/Barrel").
    // Finds inactive children too.
    Transform* Find(std::string_view path) const;
    // Order among the parent's children (draw order for the interface).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Changes when this transform's world pose may have changed (its own
    // local values, a parent's, a new parent); never goes back.
    std::uint64_t changeStamp() const {
        // Only a stale transform can lie under an owed pose.
        if (stale_ && owedCount_ != 0) settleChain();
        return changed_;
    }
    // Component::hearingVersion() when a component of this object last
    // started or stopped hearing OnTriggerStay; never goes back.
    std::uint64_t hearingStamp() const { return hearingStamp_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Component;
    friend class Animator;
    Transform() = default;
    Transform(const Transform&) = delete;  // one per object, never copied
public:
    ~Transform() override;

private:
    // The pose `poser` has put off setting is set before this transform is
    // next read or changed; the subtree goes stale so reads below it look up.
    void owe(Animator* poser);
    // Forgets an owed pose without setting it (the animator is going).
    void forgive();
    void settleOwn() const {
        if (poser_) settleChain();
    }
    // Sets the poses owed on this transform and every one above it.
    void settleChain() const;
    void markStale();

    // Leaves the parent without any activation callbacks, keeping the world pose.
    void detachForDestroy();
    // Marks this subtree's world poses stale.
    void invalidate();
    void ensureWorld() const {
        if (stale_) refreshWorld();
    }
    void refreshWorld() const;
    void refreshWorldNow() const;

    glm::vec3 localPosition_{0, 0, 0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // The world pose, valid while !stale_ (the inverse while !inverseStale_).
    mutable glm::mat4 world_{1};
    mutable glm::mat4 inverse_{1};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1, 1, 1};
    mutable bool stale_ = true;
    mutable bool inverseStale_ = true;
    // Stale since a change that gave a new stamp (not only for an owed pose):
    // a further change needs none, as nothing has seen the pose since.
    mutable bool stamped_ = true;
    std::uint64_t changed_ = 0;
    std::uint64_t hearingStamp_ = 0;
    // What the last LookAt was asked and gave. A defender without a target
    // keeps looking at the same point every frame: the same question on the
    // same pose gets the same answer without working it out again.
    struct LastLook {
        glm::vec3 direction, up;
        const Transform* parent;
        glm::quat parentRotation;
        glm::quat result;  // the local rotation it left
    };
    std::unique_ptr<LastLook> lastLook_;
    static inline std::uint64_t lastStamp_ = 0;
    Animator* poser_ = nullptr;         // the animator owing this transform its pose
    static inline int owedCount_ = 0;   // transforms with a poser
};

} // namespace qm
