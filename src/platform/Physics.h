#pragma once
// Contacts between colliders, and rays.
//
// Contacts: once per pass of Update, at the physics step (after input,
// before Start and Update), the pairs of enabled colliders on active objects
// are brought up to date. A pair counts when at least one of the two is a
// trigger, the two objects' layers collide (see IgnoreLayerCollision), and
// neither object is the other or one of its parents: a defender's range
// sphere never touches its own model. For a pair that begins to touch, every
// enabled component on each of the two objects gets OnTriggerEnter(the other
// collider); while it keeps touching, OnTriggerStay each step (only to the
// components that override it); when it stops touching, OnTriggerExit.
// Within a step exits come first, then enters, then stays, each in the order
// the pairs' colliders were enabled.
//
// What it costs: a collider whose transform (or a parent's) and settings
// have not changed for a few steps rests in a static grid, and two resting
// colliders are never tested against each other (cells, trees and the
// defenders' ranges keep what they touch); the moving ones are bucketed by
// 16-unit grid cell and tested against the resting and moving ones in the
// cells they cover. A collider wider than the grid handles (a ground plane)
// is tested the plain way. Changing the layer matrix looks at every pair again.
//
// A contact also ends, with OnTriggerExit sent at once, when one of its
// colliders is disabled, removed, or its object is deactivated or destroyed:
// a destroyed monster leaves every defender's list while its collider still
// exists. In that case the other object hears the exit; the collider's own
// object hears it only when that collider alone was switched off (SetEnabled)
// and the object lives on.
//
// The step installs itself as the engine's physics hook when the first
// collider is enabled (again after Engine::reset); install() does it by hand.
#include <optional>
#include <vector>

#include "platform/Collider.h"
#include "platform/Ray.h"

namespace qm {

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // the surface's outward normal at the point
    float distance = 0;       // from the ray's origin

    Transform* transform() const;
    GameObject* gameObject() const;
};

// Whether rays and overlap queries see triggers.
enum class QueryTriggerInteraction { Collide, Ignore };

class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = 3.402823466e+38f;

    // The first collider along the ray within maxDistance whose object's layer
    // is in layerMask (bit n for layer n). A collider that holds the ray's
    // origin is not hit. Triggers are hit unless told to ignore them.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Every such hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Colliders touching a sphere in the world (splash damage, area skills).
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The layer collision matrix: layers 0..31, all colliding at start.
    // Symmetric; other layer numbers are refused with a log line.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Every layer collides with every other again (tests, start-up).
    static void resetLayerCollisions();

    // Makes step() the engine's physics hook.
    static void install();
    // One contacts pass: enter, stay and exit messages.
    static void step();

    // Enabled colliders on active objects, and the pairs touching since the last step.
    static int colliderCount();
    static int contactCount();

    // True when the two colliders' shapes touch now (layers and triggers aside).
    static bool overlaps(const Collider& a, const Collider& b);

private:
    friend class Collider;
    static void addCollider(Collider* c);
    static void removeCollider(Collider* c);
};

} // namespace qm
