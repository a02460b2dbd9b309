#include "platform/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace qm {

namespace {

// A collider's shape in the world, worked out once per query.
struct WorldShape {
    ColliderShape kind = ColliderShape::Sphere;
    Vector3 a{0}, b{0};  // sphere and box: a is the centre; capsule: the core segment a-b
    float radius = 0;
    glm::mat3 axes{1};   // box: its three unit axes
    Vector3 half{0};     // box: half size along them
    Bounds bounds;
};

Vector3 axisOf(int direction) {
    switch (direction) {
    case 0: return axis::right;
    case 2: return axis::forward;
    default: return axis::up;
    }
}

WorldShape worldShape(const Collider& c) {
    WorldShape w;
    w.kind = c.shape();
    const Transform* t = c.transform();
    const Vector3 scale = glm::abs(t->lossyScale());
    const Quaternion rot = t->rotation();
    const Vector3 centre = t->TransformPoint(c.center);
    w.a = w.b = centre;
    switch (c.shape()) {
    case ColliderShape::Sphere: {
        w.radius = static_cast<const SphereCollider&>(c).radius * std::max({scale.x, scale.y, scale.z});
        w.bounds = {centre, Vector3(w.radius)};
        break;
    }
    case ColliderShape::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        const int d = cap.direction >= 0 && cap.direction <= 2 ? cap.direction : 1;
        const float along = scale[d];
        const float across = std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
        w.radius = cap.radius * across;
        const float core = std::max(0.0f, cap.height * along * 0.5f - w.radius);
        const Vector3 ax = rot * axisOf(d);
        w.a = centre - ax * core;
        w.b = centre + ax * core;
        w.bounds = Bounds::fromMinMax(glm::min(w.a, w.b) - Vector3(w.radius), glm::max(w.a, w.b) + Vector3(w.radius));
        break;
    }
    case ColliderShape::Box: {
        w.axes = glm::mat3_cast(rot);
        w.half = glm::abs(static_cast<const BoxCollider&>(c).size) * scale * 0.5f;
        // The world box around an oriented box: |R| times the half size.
        Vector3 ext(0);
        for (int i = 0; i < 3; ++i) ext += glm::abs(w.axes[i]) * w.half[i];
        w.bounds = {centre, ext};
        break;
    }
    }
    return w;
}

Vector3 closestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 < 1e-12f) return a;
    const float t = glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1-q1 and p2-q2 (Ericson, Real-Time Collision Detection 5.1.9).
float segmentSegmentDistance2(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float eps = 1e-12f;
    float s = 0, t = 0;
    if (a <= eps && e <= eps) {
        // both are points
    } else if (a <= eps) {
        t = glm::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = glm::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > eps ? glm::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = glm::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = glm::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

Vector3 closestOnBox(const Vector3& p, const WorldShape& box) {
    const Vector3 d = p - box.a;
    Vector3 q = box.a;
    for (int i = 0; i < 3; ++i) q += box.axes[i] * glm::clamp(glm::dot(d, box.axes[i]), -box.half[i], box.half[i]);
    return q;
}

float boxPointDistance2(const Vector3& p, const WorldShape& box) {
    const Vector3 d = p - closestOnBox(p, box);
    return glm::dot(d, d);
}

// The distance from a point moving along a segment to a box is convex in
// the segment parameter, so a ternary search finds its smallest value.
float boxSegmentDistance2(const Vector3& a, const Vector3& b, const WorldShape& box) {
    float lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (boxPointDistance2(a + (b - a) * m1, box) <= boxPointDistance2(a + (b - a) * m2, box))
            hi = m2;
        else
            lo = m1;
    }
    return boxPointDistance2(a + (b - a) * ((lo + hi) * 0.5f), box);
}

// Separating axis test for two oriented boxes (Ericson 4.4.1).
bool boxesOverlap(const WorldShape& A, const WorldShape& B) {
    constexpr float eps = 1e-6f;
    float R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.axes[i], B.axes[j]);
            absR[i][j] = std::abs(R[i][j]) + eps;
        }
    const Vector3 d = B.a - A.a;
    const float t[3] = {glm::dot(d, A.axes[0]), glm::dot(d, A.axes[1]), glm::dot(d, A.axes[2])};
    const Vector3& a = A.half;
    const Vector3& b = B.half;
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > a[i] + b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
            a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j] + b[j])
            return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool shapesOverlap(const WorldShape& x, const WorldShape& y) {
    if (!x.bounds.Intersects(y.bounds)) return false;
    // Spheres are capsules with a zero-length core.
    const bool xRound = x.kind != ColliderShape::Box, yRound = y.kind != ColliderShape::Box;
    if (xRound && yRound) {
        const float r = x.radius + y.radius;
        return segmentSegmentDistance2(x.a, x.b, y.a, y.b) <= r * r;
    }
    if (xRound) return boxSegmentDistance2(x.a, x.b, y) <= x.radius * x.radius;
    if (yRound) return boxSegmentDistance2(y.a, y.b, x) <= y.radius * y.radius;
    return boxesOverlap(x, y);
}

// Nearest forward hit of a ray (unit direction) on a sphere; none when the
// origin is inside.
std::optional<float> raySphere(const Ray& ray, const Vector3& c, float r) {
    const Vector3 m = ray.origin - c;
    const float b = glm::dot(m, ray.direction);
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0 || b > 0) return std::nullopt;
    const float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    return -b - std::sqrt(disc);
}

std::optional<float> rayCapsule(const Ray& ray, const WorldShape& s) {
    if (glm::length(ray.origin - closestOnSegment(ray.origin, s.a, s.b)) <= s.radius) return std::nullopt;
    std::optional<float> best = raySphere(ray, s.a, s.radius);
    if (auto t = raySphere(ray, s.b, s.radius); t && (!best || *t < *best)) best = t;
    const Vector3 u = s.b - s.a;
    const float len = glm::length(u);
    if (len > 1e-6f) {
        const Vector3 w = u / len;
        const Vector3 m = ray.origin - s.a;
        const Vector3 dp = ray.direction - w * glm::dot(ray.direction, w);
        const Vector3 mp = m - w * glm::dot(m, w);
        const float A = glm::dot(dp, dp), B = 2 * glm::dot(mp, dp), C = glm::dot(mp, mp) - s.radius * s.radius;
        const float disc = B * B - 4 * A * C;
        if (A > 1e-12f && disc >= 0) {
            const float t = (-B - std::sqrt(disc)) / (2 * A);
            const float along = glm::dot(m + ray.direction * t, w);
            if (t >= 0 && along >= 0 && along <= len && (!best || t < *best)) best = t;
        }
    }
    return best;
}

std::optional<float> rayBox(const Ray& ray, const WorldShape& s, Vector3* normal) {
    const glm::mat3 toLocal = glm::transpose(s.axes);
    const Vector3 o = toLocal * (ray.origin - s.a);
    const Vector3 d = toLocal * ray.direction;
    if (std::abs(o.x) <= s.half.x && std::abs(o.y) <= s.half.y && std::abs(o.z) <= s.half.z) return std::nullopt;
    float tmin = 0, tmax = Physics::Infinity;
    int entry = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > s.half[i]) return std::nullopt;
            continue;
        }
        float t1 = (-s.half[i] - o[i]) / d[i], t2 = (s.half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            entry = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    if (entry < 0) return std::nullopt;
    *normal = s.axes[entry] * (d[entry] > 0 ? -1.0f : 1.0f);
    return tmin;
}

std::optional<RaycastHit> rayShape(const Ray& ray, const WorldShape& s, Collider* c) {
    Vector3 normal(0);
    std::optional<float> t;
    switch (s.kind) {
    case ColliderShape::Sphere: t = raySphere(ray, s.a, s.radius); break;
    case ColliderShape::Capsule: t = rayCapsule(ray, s); break;
    case ColliderShape::Box: t = rayBox(ray, s, &normal); break;
    }
    if (!t) return std::nullopt;
    RaycastHit hit;
    hit.collider = c;
    hit.distance = *t;
    hit.point = ray.GetPoint(*t);
    if (s.kind != ColliderShape::Box) normal = glm::normalize(hit.point - closestOnSegment(hit.point, s.a, s.b));
    hit.normal = normal;
    return hit;
}

bool inMask(int layer, int mask) {
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(mask) >> layer) & 1u);
}

struct Contact {
    std::uint64_t key;  // the two colliders' contact ids, lower first
    Handle<Collider> a, b;
};

struct PhysicsState {
    std::vector<Collider*> colliders;  // enabled on active objects, in the order they were enabled
    std::vector<Contact> contacts;     // sorted by key
    std::uint32_t nextId = 1;
    std::uint64_t endings = 0;         // contacts ended by removeCollider so far
    std::array<std::uint32_t, 32> ignored{};  // bit b of row a: layers a and b don't touch
};

PhysicsState& state() {
    static PhysicsState* s = new PhysicsState;  // outlives objects destroyed at exit
    return *s;
}

std::uint64_t pairKey(std::uint32_t x, std::uint32_t y) {
    if (x > y) std::swap(x, y);
    return (static_cast<std::uint64_t>(x) << 32) | y;
}

bool hasContact(std::uint64_t key) {
    const auto& cs = state().contacts;
    auto it = std::lower_bound(cs.begin(), cs.end(), key, [](const Contact& c, std::uint64_t k) { return c.key < k; });
    return it != cs.end() && it->key == key;
}

enum class Message { Enter, Stay, Exit };

// Every enabled component on `go` hears about `other`. Indexing instead of
// iterating: a handler may add components.
void tell(GameObject* go, Collider* other, Message m) {
    if (!go || !go->activeInHierarchy() || go->destroyPending()) return;
    const Handle<GameObject> self(go);
    const Handle<Collider> them(other);
    for (size_t i = 0; self && them && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        switch (m) {
        case Message::Enter: c->OnTriggerEnter(other); break;
        case Message::Stay: c->OnTriggerStay(other); break;
        case Message::Exit: c->OnTriggerExit(other); break;
        }
    }
}

bool layersTouch(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return !((state().ignored[static_cast<size_t>(a)] >> b) & 1u);
}

bool related(const GameObject* x, const GameObject* y) {
    return x->transform()->IsChildOf(y->transform()) || y->transform()->IsChildOf(x->transform());
}

bool validLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::error(std::string(what) + ": layer " + std::to_string(layer) + " is not between 0 and 31");
    return false;
}

} // namespace

// ---- Bounds ----

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 d = glm::abs(o.center - center), r = extents + o.extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

// ---- Collider ----

Bounds Collider::bounds() const { return worldShape(*this).bounds; }

void Collider::OnEnable() { Physics::addCollider(this); }

void Collider::OnDisable() { Physics::removeCollider(this); }

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// ---- Physics ----

void Physics::addCollider(Collider* c) {
    PhysicsState& s = state();
    if (s.colliders.empty()) install();
    c->contactId_ = s.nextId++;
    s.colliders.push_back(c);
}

void Physics::removeCollider(Collider* c) {
    PhysicsState& s = state();
    std::erase(s.colliders, c);
    const std::uint32_t id = c->contactId_;
    c->contactId_ = 0;
    std::vector<Contact> ended;
    std::erase_if(s.contacts, [&](Contact& k) {
        if (static_cast<std::uint32_t>(k.key >> 32) != id && static_cast<std::uint32_t>(k.key) != id) return false;
        ended.push_back(std::move(k));
        return true;
    });
    if (ended.empty()) return;
    ++s.endings;
    GameObject* own = c->gameObject();
    const bool ownHears = !c->enabled() && own && own->activeInHierarchy() && !own->destroyPending();
    for (const Contact& k : ended) {
        Collider* other = k.a.get() == c ? k.b.get() : k.a.get();
        if (!other) continue;
        tell(other->gameObject(), c, Message::Exit);
        if (ownHears) tell(own, other, Message::Exit);
    }
}

void Physics::install() { Engine::setPhysicsHook(&Physics::step); }

void Physics::step() {
    PhysicsState& s = state();
    struct Entry {
        Collider* collider;
        GameObject* object;
        std::uint32_t id;
        WorldShape shape;
    };
    // What the pair loop looks at, packed tight: it runs n² / 2 times.
    struct Broad {
        Vector3 lo, hi;
        int layer;
        bool trigger;
    };
    std::vector<Entry> entries;
    std::vector<Broad> broad;
    entries.reserve(s.colliders.size());
    broad.reserve(s.colliders.size());
    for (Collider* c : s.colliders) {
        entries.push_back({c, c->gameObject(), c->contactId_, worldShape(*c)});
        const Bounds& b = entries.back().shape.bounds;
        broad.push_back({b.min(), b.max(), c->gameObject()->layer, c->isTrigger});
    }

    std::vector<Contact> now;
    now.reserve(s.contacts.size() + 16);
    for (size_t i = 0; i < broad.size(); ++i) {
        const Broad x = broad[i];
        for (size_t j = i + 1; j < broad.size(); ++j) {
            const Broad& y = broad[j];
            if (!x.trigger && !y.trigger) continue;
            if (x.lo.x > y.hi.x || y.lo.x > x.hi.x || x.lo.z > y.hi.z || y.lo.z > x.hi.z || x.lo.y > y.hi.y ||
                y.lo.y > x.hi.y)
                continue;
            if (!layersTouch(x.layer, y.layer)) continue;
            const Entry& ex = entries[i];
            const Entry& ey = entries[j];
            if (ex.object == ey.object || related(ex.object, ey.object)) continue;
            if (!shapesOverlap(ex.shape, ey.shape)) continue;
            now.push_back({pairKey(ex.id, ey.id), ex.collider, ey.collider});
        }
    }
    std::sort(now.begin(), now.end(), [](const Contact& p, const Contact& q) { return p.key < q.key; });

    // Compare with the last step's contacts; both lists are sorted by key.
    std::vector<Contact> entered, stayed, exited;
    size_t i = 0, j = 0;
    while (i < s.contacts.size() || j < now.size()) {
        if (j == now.size() || (i < s.contacts.size() && s.contacts[i].key < now[j].key)) {
            exited.push_back(s.contacts[i++]);
        } else if (i == s.contacts.size() || now[j].key < s.contacts[i].key) {
            entered.push_back(now[j++]);
        } else {
            stayed.push_back(now[j++]);
            ++i;
        }
    }
    s.contacts = std::move(now);

    // A handler may end other contacts (disabling, deactivating); those are
    // told at once by removeCollider, so each message checks its pair still holds.
    for (const Contact& k : exited) {
        Collider* a = k.a.get();
        Collider* b = k.b.get();
        if (!a || !b) continue;
        tell(a->gameObject(), b, Message::Exit);
        if (Collider* b2 = k.b.get(); b2 && k.a) tell(b2->gameObject(), a, Message::Exit);
    }
    const std::uint64_t endingsBefore = s.endings;
    auto holds = [&](std::uint64_t key) { return s.endings == endingsBefore || hasContact(key); };
    auto deliver = [&](const std::vector<Contact>& list, Message m) {
        for (const Contact& k : list) {
            if (!holds(k.key)) continue;
            tell(k.a->gameObject(), k.b.get(), m);
            if (holds(k.key)) tell(k.b->gameObject(), k.a.get(), m);
        }
    };
    deliver(entered, Message::Enter);
    deliver(stayed, Message::Stay);
}

bool Physics::overlaps(const Collider& a, const Collider& b) { return shapesOverlap(worldShape(a), worldShape(b)); }

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    if (glm::length(ray.direction) < 0.5f || !(maxDistance >= 0)) return hits;
    const Ray unit(ray.origin, ray.direction);
    for (Collider* c : state().colliders) {
        if (c->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
        if (!inMask(c->gameObject()->layer, layerMask)) continue;
        if (auto hit = rayShape(unit, worldShape(*c), c); hit && hit->distance <= maxDistance) hits.push_back(*hit);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& p, const RaycastHit& q) { return p.distance < q.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask, triggers);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    WorldShape probe;
    probe.a = probe.b = center;
    probe.radius = std::max(0.0f, radius);
    probe.bounds = {center, Vector3(probe.radius)};
    std::vector<Collider*> found;
    for (Collider* c : state().colliders) {
        if (c->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
        if (!inMask(c->gameObject()->layer, layerMask)) continue;
        if (shapesOverlap(probe, worldShape(*c))) found.push_back(c);
    }
    return found;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!validLayer(a, "IgnoreLayerCollision") || !validLayer(b, "IgnoreLayerCollision")) return;
    auto& m = state().ignored;
    if (ignore) {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!validLayer(a, "GetIgnoreLayerCollision") || !validLayer(b, "GetIgnoreLayerCollision")) return false;
    return !layersTouch(a, b);
}

void Physics::resetLayerCollisions() { state().ignored.fill(0); }

int Physics::colliderCount() { return static_cast<int>(state().colliders.size()); }
int Physics::contactCount() { return static_cast<int>(state().contacts.size()); }

} // namespace qm
