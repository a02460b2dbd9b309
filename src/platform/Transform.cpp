/*
 * Keeps an object's local pose and works out its world pose lazily along the parent chain. Setters
 * change the local values and invalidate the subtree; the next world read goes through
 * refreshWorld, which rebuilds stale ancestors first. A pose owed by an animator enters through
 * owe, which marks the subtree stale without a new stamp, and settleChain has it set before a read
 * or a change. World setters convert into the parent's space and end in the local setters, so the
 * same staleness rule holds for them.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace qm {

namespace {
// A divisor within 1e-12 of zero leaves the value undivided: 6 over 2 gives 3, 6 over 0 stays 6.
// SetParent relies on this when the new parent is flattened.
glm::vec3 safeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = std::abs(b[i]) > 1e-12f ? a[i] / b[i] : a[i];
    return r;
}
} // namespace

void Transform::invalidate() {
    // A transform stale since a stamped change has its subtree so already:
    // nothing below has been worked out since, as that would have needed this
    // one first. One stale only for an owed pose still needs its stamp.
    if (stale_ && stamped_) return;
    stale_ = inverseStale_ = stamped_ = true;
    // The counter is shared by all transforms, so each one marked here gets a number higher than
    // any given before.
    changed_ = ++lastStamp_;
    for (Transform* c : children_) c->invalidate();
}

Transform::~Transform() {
    // Its animator looks for the target again next frame.
    if (poser_) poser_->owedWhole_ = false;
    forgive();
}

void Transform::owe(Animator* poser) {
    if (poser_ == poser) return;
    if (!poser_) ++owedCount_;
    poser_ = poser;
    markStale();
}

void Transform::forgive() {
    if (!poser_) return;
    poser_ = nullptr;
    --owedCount_;
}

void Transform::markStale() {
    if (stale_) return;
    stale_ = inverseStale_ = true;
    // Cleared so that a real change later still gets past the early return in invalidate and takes
    // a new stamp.
    stamped_ = false;
    for (Transform* c : children_) c->markStale();
}

void Transform::settleChain() const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t->poser_) t->poser_->settlePose();
}

void Transform::refreshWorld() const {
    if (!stale_) return;
    // Owed poses go in before any matrix is built, as they change the local values that
    // refreshWorldNow reads. The shared count spares the climb when nothing is owed anywhere.
    if (owedCount_ != 0) settleChain();
    refreshWorldNow();
}

void Transform::refreshWorldNow() const {
    if (!stale_) return;
    // Most children (a monster's touch volume, a defender's range) sit
    // unturned and unscaled in their parent: only the position moves.
    const bool plain = localRotation_ == glm::quat(1, 0, 0, 0) && localScale_ == glm::vec3(1, 1, 1);
    if (parent_) {
        parent_->refreshWorldNow();
        const glm::mat4& p = parent_->world_;
        if (plain) {
            world_ = p;
            world_[3] = p[0] * localPosition_.x + p[1] * localPosition_.y + p[2] * localPosition_.z + p[3];
            worldRotation_ = parent_->worldRotation_;
            worldScale_ = parent_->worldScale_;
        } else {
            // Translation x rotation x scale, written out: the three 4 x 4
            // products cost more than the rest of a contacts step. Both
            // matrices are affine, so the bottom row stays (0, 0, 0, 1).
            const glm::mat3 r = glm::mat3_cast(localRotation_);
            for (int c = 0; c < 3; ++c) {
                const glm::vec3 l = r[c] * localScale_[c];
                world_[c] = p[0] * l.x + p[1] * l.y + p[2] * l.z;
            }
            world_[3] = p[0] * localPosition_.x + p[1] * localPosition_.y + p[2] * localPosition_.z + p[3];
            worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
            worldScale_ = parent_->worldScale_ * localScale_;
        }
    } else {
        if (plain) {
            world_ = glm::mat4(1.0f);
        } else {
            const glm::mat3 r = glm::mat3_cast(localRotation_);
            for (int c = 0; c < 3; ++c) world_[c] = glm::vec4(r[c] * localScale_[c], 0.0f);
        }
        world_[3] = glm::vec4(localPosition_, 1.0f);
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = stamped_ = false;
    // The inverse belongs to the old matrix now; worldToLocalMatrix works it out again when asked.
    inverseStale_ = true;
}

void Transform::setLocalPosition(const glm::vec3& p) {
    // An owed pose is set first; otherwise it could be set later and overwrite the new value.
    settleOwn();
    if (p == localPosition_) return;
    localPosition_ = p;
    invalidate();
}

void Transform::setLocalRotation(const glm::quat& q) {
    settleOwn();
    // Normalized first, so the test compares what would be stored. q and -q turn alike but still
    // count as a change.
    const glm::quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    invalidate();
}

void Transform::setLocalScale(const glm::vec3& s) {
    settleOwn();
    if (s == localScale_) return;
    localScale_ = s;
    invalidate();
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    refreshWorld();
    if (inverseStale_) {
        inverse_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return inverse_;
}

void Transform::setPosition(const glm::vec3& p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::setRotation(const glm::quat& q) {
    // World rotation is parent times local, so the local one is the parent's inverse times q.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}



void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - position();
    if (glm::length(dir) < 1e-9f) return;
    const glm::quat parentRotation = parent_ ? parent_->rotation() : glm::quat(1, 0, 0, 0);
    // The result test catches a turn made by other code since the last call; the rotation is then
    // worked out again.
    if (const LastLook* l = lastLook_.get(); l && l->direction == dir && l->up == worldUp && l->parent == parent_ &&
                                              l->parentRotation == parentRotation && l->result == localRotation_)
        return;
    setRotation(lookRotation(dir, worldUp));
    if (!lastLook_) lastLook_ = std::make_unique<LastLook>();
    *lastLook_ = {dir, worldUp, parent_, parentRotation, localRotation_};
}

void Transform::LookAt(const Transform* target, const glm::vec3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

void Transform::Translate(const glm::vec3& offset, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat r = euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation() * r);
    else
        setRotation(r * rotation());
}

void Transform::Rotate(const glm::vec3& ax, float degrees, Space relativeTo) {
    const glm::quat r = angleAxis(degrees, ax);
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation() * r);
    else
        setRotation(r * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& ax, float degrees) {
    const glm::quat r = angleAxis(degrees, ax);
    // The offset from the point is turned and added back: from (2, 0, 0), 180 degrees about the up
    // axis through the origin gives (-2, 0, 0). The same turn then goes on the rotation, so the
    // object keeps the same side to the point.
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    // w = 0 leaves out the translation, where the 1 in TransformPoint keeps it.
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 0.0f));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A loop in the parent links would make climbs such as root() run forever. IsChildOf is also
    // true for the object itself, so parenting it to itself is refused here too.
    if (parent && parent->IsChildOf(this)) {
        Log::error("Can't parent '" + name() + "' under its own child '" + parent->name() + "'");
        return;
    }
    GameObject* go = gameObject();
    const bool wasActive = go->activeInHierarchy();
    // The world pose is read while the old parent is still linked, as the getters go through it.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);

    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
            localScale_ = safeDivide(worldScale, parent_->lossyScale());
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the world pose is kept, as the cached values came through the old parent.
    invalidate();
    if (wasActive != go->activeInHierarchy()) go->propagateActivation();
}

// The local values take over the world values, since for a root the two are the same. Its own
// children stay attached.
void Transform::detachForDestroy() {
    if (!parent_) return;
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    localPosition_ = worldPos;
    localRotation_ = worldRot;
    localScale_ = worldScale;
    invalidate();
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    if (!other) return false;
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::error("Child index " + std::to_string(index) + " out of range on '" + name() + "'");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const auto cut = path.find('/');
        const std::string_view part = path.substr(0, cut);
        // "Turret/Barrel" gives "Turret" and leaves "Barrel" for the next round; without a slash
        // nothing is left. Each step looks at direct children only, and the first of equal names
        // wins.
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
        const Transform* next = nullptr;
        for (const Transform* c : t->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    // An empty path never leaves this transform, so it finds nothing.
    return t == this ? nullptr : const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    // Clamped after the removal, so the index counts the other siblings: in A, B, C, moving A to 1
    // gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

} // namespace qm
