#include "platform/Physics.h"

#include <algorithm>
#include <array>
#include <bit>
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
    // The pose it was made from, so a collider that only moved is moved.
    Vector3 centre{0};
    Vector3 axCore{0};  // capsule: from the centre to the core's end
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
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
    const Transform* t = c.gameObject()->transform();
    const glm::mat4& m = t->localToWorldMatrix();  // brings the pose up to date once
    w.scale = t->lossyScale();
    const Vector3 scale = glm::abs(w.scale);
    const Quaternion rot = w.rotation = t->rotation();
    const Vector3 centre = Vector3(m[0]) * c.center.x + Vector3(m[1]) * c.center.y + Vector3(m[2]) * c.center.z +
                           Vector3(m[3]);
    w.a = w.b = w.centre = centre;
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
        w.axCore = rot * axisOf(d) * core;
        w.a = centre - w.axCore;
        w.b = centre + w.axCore;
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

// When only the collider's position changed since `w` was made (same
// rotation, scale and settings), moves `w` there: the same numbers a full
// worldShape gives, for a fraction of the work. False when more changed.
bool moveShape(WorldShape& w, const Collider& c) {
    const Transform* t = c.gameObject()->transform();
    const glm::mat4& m = t->localToWorldMatrix();
    if (!(t->rotation() == w.rotation) || !(t->lossyScale() == w.scale)) return false;
    const Vector3 centre = Vector3(m[0]) * c.center.x + Vector3(m[1]) * c.center.y + Vector3(m[2]) * c.center.z +
                           Vector3(m[3]);
    w.centre = centre;
    switch (w.kind) {
    case ColliderShape::Sphere:
    case ColliderShape::Box: {
        w.a = w.b = centre;
        w.bounds.center = centre;
        break;
    }
    case ColliderShape::Capsule: {
        w.a = centre - w.axCore;
        w.b = centre + w.axCore;
        w.bounds = Bounds::fromMinMax(glm::min(w.a, w.b) - Vector3(w.radius), glm::max(w.a, w.b) + Vector3(w.radius));
        break;
    }
    }
    return true;
}

[[gnu::always_inline]] inline Vector3 closestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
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
    if (a == b) return boxPointDistance2(a, box);  // a sphere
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

// The shapes themselves, once their world boxes are known to meet.
bool shapesTouch(const WorldShape& x, const WorldShape& y) {
    // Spheres are capsules with a zero-length core.
    const bool xRound = x.kind != ColliderShape::Box, yRound = y.kind != ColliderShape::Box;
    if (xRound && yRound) {
        const float r = x.radius + y.radius;
        // A sphere's core is a point: a range sphere against a monster's
        // capsule is the common case.
        if (y.a == y.b) {
            const Vector3 d = y.a - closestOnSegment(y.a, x.a, x.b);
            return glm::dot(d, d) <= r * r;
        }
        if (x.a == x.b) {
            const Vector3 d = x.a - closestOnSegment(x.a, y.a, y.b);
            return glm::dot(d, d) <= r * r;
        }
        return segmentSegmentDistance2(x.a, x.b, y.a, y.b) <= r * r;
    }
    if (xRound) return boxSegmentDistance2(x.a, x.b, y) <= x.radius * x.radius;
    if (yRound) return boxSegmentDistance2(y.a, y.b, x) <= y.radius * y.radius;
    return boxesOverlap(x, y);
}

bool shapesOverlap(const WorldShape& x, const WorldShape& y) {
    return x.bounds.Intersects(y.bounds) && shapesTouch(x, y);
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

// ---- the contacts pass's bookkeeping ----
//
// Every enabled collider has a body: its shape in the world worked out once
// and kept until its transform's change stamp or its settings change. A body
// that has stood still for a few steps rests in the static grid; resting
// bodies are never tested against each other (their contacts carry over as
// they are), only against the moving ones, which are bucketed by grid cell
// each step. Bodies too big for the grid (a ground plane) are tested the
// plain way.

constexpr float kGridCell = 16.0f;      // world units; about a battle cell
// Cells are hashed with the layer of what lies in them, so a monster looks
// only at what its layer meets (the ranges, not the cells and trees around
// it). Powers of two: the static grid is kept, the moving one made each step.
constexpr int kStaticBuckets = 4096;
constexpr int kMovingBuckets = 256;
constexpr int kNoLayer = 32;            // the key of layers outside the matrix
constexpr int kMaxCellsPerBody = 256;   // more than this: tested the plain way
constexpr int kRestAfter = 4;           // still steps before a body rests

inline std::uint32_t bucketOf(int cx, int cz, int layer, std::uint32_t buckets) {
    return ((static_cast<std::uint32_t>(cx) * 73856093u) ^ (static_cast<std::uint32_t>(cz) * 19349663u) ^
            (static_cast<std::uint32_t>(layer) * 83492791u)) &
           (buckets - 1);
}

// The layer keys a body with this `meets` looks under, given the keys
// present: the layers it meets, and always the ones outside the matrix.
inline std::uint64_t keysToSearch(std::uint32_t meets, std::uint64_t present) {
    return (static_cast<std::uint64_t>(meets) | (1ull << kNoLayer)) & present;
}

// One cell a body covers. It carries what rules most pairs out, so the
// scan never has to look at the other body: its first cell (a pair is tested
// only in the first cell both cover), its layer and whether it is a trigger.
struct GridEntry {
    int body;
    int cx, cz;
    int x0, z0;
    std::uint32_t layerBit;
    bool trigger;
};

// The settings of a collider the shape is made from.
struct ShapeParams {
    Vector3 center{0};
    float radius = 0, height = 0;
    int direction = 0;
    Vector3 size{0};
    bool trigger = false;
    int layer = 0;
    bool operator==(const ShapeParams&) const = default;
};

ShapeParams paramsOf(const Collider& c) {
    ShapeParams p;
    p.center = c.center;
    p.trigger = c.isTrigger;
    p.layer = c.gameObject()->layer;
    switch (c.shape()) {
    case ColliderShape::Sphere: p.radius = static_cast<const SphereCollider&>(c).radius; break;
    case ColliderShape::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        p.radius = cap.radius;
        p.height = cap.height;
        p.direction = cap.direction;
        break;
    }
    case ColliderShape::Box: p.size = static_cast<const BoxCollider&>(c).size; break;
    }
    return p;
}

struct Cells {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
};

struct Body {
    Collider* collider = nullptr;  // nullptr: a free slot
    GameObject* object = nullptr;
    std::uint32_t id = 0;
    int slot = -1;
    // The shape, valid for `shapeStamp` and `shapeParams`.
    bool shapeValid = false;
    std::uint64_t shapeStamp = 0;
    ShapeParams shapeParams;
    std::uint64_t matrixVersion = 0;
    Vector3 lo{0}, hi{0};
    std::uint32_t layerBit = 0, meets = 0;
    int layerKey = 0;     // its layer, or kNoLayer
    bool trigger = false;
    bool placed = false;  // finite bounds
    bool big = false;
    Cells cells;
    // What the last step saw, to tell whether the body moved since.
    bool stepSeen = false;
    bool changed = false;  // the shape was worked out again since the last step
    int still = 0;
    bool resting = false;  // in the static grid
    Cells restCells;       // where it was put there
    int restLayerKey = 0;  // and under which layer
};

// What the pair test looks at first, packed tight (one per body slot).
struct Broad {
    Vector3 lo{0};
    std::uint32_t layerBit = 0;
    Vector3 hi{0};
    std::uint32_t meets = 0;
    GameObject* object = nullptr;
    const Transform* root = nullptr;  // objects under different roots are never related
    std::uint32_t id = 0;
    bool trigger = false;
};

// What the contact scan looks at (one per body slot).
struct Flags {
    bool active = false;  // its pairs are tested this step
    bool hears = false;   // some component on its object hears OnTriggerStay
    std::uint64_t hearingVersion = ~0ull;  // its object's hearing stamp when `hears` was found
    const Transform* transform = nullptr;  // its object's, where that stamp is kept
};

struct Contact {
    std::uint64_t key;  // the two colliders' contact ids, lower first
    Handle<Collider> a, b;  // a has the lower id
    int sa, sb;             // their bodies
    std::uint64_t seen;     // last step that found it
    std::uint64_t born;     // step that began it
};

// Contact key -> place in the contact list; open addressing, linear probes.
class ContactIndex {
public:
    int find(std::uint64_t key) const {
        if (slots_.empty()) return -1;
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return slots_[i].pos;
            if (slots_[i].key == 0) return -1;
        }
    }
    void set(std::uint64_t key, int pos) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) {
                slots_[i].pos = pos;
                return;
            }
            if (slots_[i].key == 0) {
                slots_[i] = {key, pos};
                ++count_;
                return;
            }
        }
    }
    void erase(std::uint64_t key) {
        if (slots_.empty()) return;
        size_t i = home(key);
        while (slots_[i].key != key) {
            if (slots_[i].key == 0) return;
            i = (i + 1) & mask_;
        }
        // Backward shift: pull later members of the run into the hole.
        for (size_t j = (i + 1) & mask_; slots_[j].key != 0; j = (j + 1) & mask_) {
            const size_t h = home(slots_[j].key);
            const bool between = i <= j ? (h > i && h <= j) : (h > i || h <= j);
            if (between) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i] = {};
        --count_;
    }
    void clear() {
        slots_.clear();
        mask_ = 0;
        count_ = 0;
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        int pos = 0;
    };
    size_t home(std::uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_; }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
        mask_ = slots_.size() - 1;
        count_ = 0;
        for (const Slot& o : old)
            if (o.key != 0) set(o.key, o.pos);
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

struct PhysicsState {
    std::vector<Collider*> colliders;  // enabled on active objects, in the order they were enabled
    std::vector<Body> bodies;
    std::vector<Broad> broad;  // by body slot
    std::vector<WorldShape> shapes;  // by body slot, kept apart: only pairs that meet read them
    std::vector<Flags> flags;  // by body slot
    std::vector<int> freeBodies;
    // The contacts, in no order (`index` finds them by key): what each step
    // reads apart from the colliders' handles, which only messages need.
    struct Hot {
        std::uint64_t key, seen, born;
        int sa, sb;
    };
    struct Ends {
        Handle<Collider> a, b;
    };
    std::vector<Hot> contacts;
    std::vector<Ends> ends;
    ContactIndex index;
    std::uint32_t nextId = 1;
    std::uint64_t endings = 0;  // contacts ended by removeCollider so far
    std::uint64_t step = 0;
    std::array<std::uint32_t, 32> ignored{};  // bit b of row a: layers a and b don't touch
    std::uint64_t matrixVersion = 1;
    std::uint64_t stepMatrixVersion = 0;
    std::array<std::vector<GridEntry>, kStaticBuckets> staticGrid;
    std::array<int, kNoLayer + 1> staticLayerBodies{};  // resting bodies by layer key
    std::uint64_t staticKeys = 0;                        // bit k: some rest under layer key k
    std::vector<GridEntry> movingEntries;
    std::array<int, kMovingBuckets + 1> movingStart{};
    std::uint64_t movingKeys = 0;
    std::vector<int> moving, bigs;
    std::vector<Contact> entered;
    // A step's messages, kept between steps only for their room.
    std::vector<Contact> toExit, toEnter, toStay;
    // Component::hearingVersion() when no contact had a side hearing stays.
    std::uint64_t quietVersion = ~0ull;
};

PhysicsState& state() {
    static PhysicsState* s = new PhysicsState;  // outlives objects destroyed at exit
    return *s;
}

std::uint64_t pairKey(std::uint32_t x, std::uint32_t y) {
    if (x > y) std::swap(x, y);
    return (static_cast<std::uint64_t>(x) << 32) | y;
}

bool hasContact(std::uint64_t key) { return state().index.find(key) >= 0; }

void eraseContactAt(PhysicsState& s, size_t k) {
    s.index.erase(s.contacts[k].key);
    if (k + 1 != s.contacts.size()) {
        s.contacts[k] = s.contacts.back();
        s.ends[k] = std::move(s.ends.back());
        s.index.set(s.contacts[k].key, static_cast<int>(k));
    }
    s.contacts.pop_back();
    s.ends.pop_back();
}

Contact contactAt(const PhysicsState& s, size_t k) {
    const PhysicsState::Hot& h = s.contacts[k];
    return {h.key, s.ends[k].a, s.ends[k].b, h.sa, h.sb, h.seen, h.born};
}

// The cell holding x (bounds are checked finite and within 1e8 first).
inline int cellOf(float x) {
    const float c = x * (1.0f / kGridCell);
    const int i = static_cast<int>(c);
    return i - (c < static_cast<float>(i));
}

Cells cellsOf(const Vector3& lo, const Vector3& hi) { return {cellOf(lo.x), cellOf(lo.z), cellOf(hi.x), cellOf(hi.z)}; }

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether two shapes cover the same space (the pose they came from aside).
bool sameGeometry(const WorldShape& x, const WorldShape& y) {
    if (x.kind != y.kind || x.a != y.a || x.b != y.b || x.radius != y.radius) return false;
    if (x.bounds.center != y.bounds.center || x.bounds.extents != y.bounds.extents) return false;
    return x.kind != ColliderShape::Box || (x.axes == y.axes && x.half == y.half);
}

// Brings the body's shape up to date with its collider and transform.
void refreshShape(PhysicsState& s, Body& b) {
    const Collider& c = *b.collider;
    const Transform* t = b.object->transform();
    const std::uint64_t stamp = t->changeStamp();
    const ShapeParams params = paramsOf(c);
    const bool sameSettings = b.shapeValid && params == b.shapeParams && b.matrixVersion == s.matrixVersion;
    if (sameSettings && stamp == b.shapeStamp) return;
    const bool wasValid = b.shapeValid;
    b.shapeValid = true;
    b.shapeStamp = stamp;
    b.shapeParams = params;
    b.matrixVersion = s.matrixVersion;
    WorldShape& shape = s.shapes[static_cast<size_t>(b.slot)];
    const WorldShape before = shape;
    if (!sameSettings || !moveShape(shape, c)) shape = worldShape(c);
    // A defender turning to its target turns its range sphere about its
    // centre: the same sphere, whose contacts need no new look.
    if (!wasValid || !sameSettings || !sameGeometry(before, shape)) b.changed = true;
    b.lo = shape.bounds.min();
    b.hi = shape.bounds.max();
    b.trigger = params.trigger;
    if (params.layer >= 0 && params.layer < 32) {
        b.layerBit = 1u << params.layer;
        b.meets = ~s.ignored[static_cast<size_t>(params.layer)];
        b.layerKey = params.layer;
    } else {
        b.layerBit = b.meets = ~0u;  // outside the matrix: meets everything
        b.layerKey = kNoLayer;
    }
    Broad& q = s.broad[static_cast<size_t>(b.slot)];
    q = {b.lo, b.layerBit, b.hi, b.meets, b.object, t->root(), b.id, b.trigger};
    b.placed = finite(b.lo) && finite(b.hi) && std::abs(b.lo.x) < 1e8f && std::abs(b.lo.z) < 1e8f &&
               std::abs(b.hi.x) < 1e8f && std::abs(b.hi.z) < 1e8f;
    b.big = false;
    if (b.placed) {
        b.cells = cellsOf(b.lo, b.hi);
        const long long n = static_cast<long long>(b.cells.x1 - b.cells.x0 + 1) * (b.cells.z1 - b.cells.z0 + 1);
        b.big = n > kMaxCellsPerBody;
    }
}

void rest(PhysicsState& s, int i) {
    Body& b = s.bodies[static_cast<size_t>(i)];
    b.resting = true;
    b.restCells = b.cells;
    b.restLayerKey = b.layerKey;
    if (s.staticLayerBodies[static_cast<size_t>(b.layerKey)]++ == 0) s.staticKeys |= 1ull << b.layerKey;
    for (int cx = b.cells.x0; cx <= b.cells.x1; ++cx)
        for (int cz = b.cells.z0; cz <= b.cells.z1; ++cz)
            s.staticGrid[bucketOf(cx, cz, b.layerKey, kStaticBuckets)].push_back(
                {i, cx, cz, b.cells.x0, b.cells.z0, b.layerBit, b.trigger});
}

void unrest(PhysicsState& s, int i) {
    Body& b = s.bodies[static_cast<size_t>(i)];
    if (!b.resting) return;
    b.resting = false;
    if (--s.staticLayerBodies[static_cast<size_t>(b.restLayerKey)] == 0) s.staticKeys &= ~(1ull << b.restLayerKey);
    for (int cx = b.restCells.x0; cx <= b.restCells.x1; ++cx)
        for (int cz = b.restCells.z0; cz <= b.restCells.z1; ++cz) {
            auto& bucket = s.staticGrid[bucketOf(cx, cz, b.restLayerKey, kStaticBuckets)];
            for (size_t k = 0; k < bucket.size(); ++k)
                if (bucket[k].body == i && bucket[k].cx == cx && bucket[k].cz == cz) {
                    bucket[k] = bucket.back();
                    bucket.pop_back();
                    break;
                }
        }
}

bool related(const GameObject* x, const GameObject* y);

// The pair (i, j) is tested; when it touches, the contact is found or begun.
inline void testPair(PhysicsState& s, int i, int j) {
    const Broad& x = s.broad[static_cast<size_t>(i)];
    const Broad& y = s.broad[static_cast<size_t>(j)];
    if (!x.trigger && !y.trigger) return;
    if (!(x.meets & y.layerBit) || !(y.meets & x.layerBit)) return;
    if (x.lo.x > y.hi.x || y.lo.x > x.hi.x || x.lo.z > y.hi.z || y.lo.z > x.hi.z || x.lo.y > y.hi.y ||
        y.lo.y > x.hi.y)
        return;
    if (x.object == y.object || (x.root == y.root && related(x.object, y.object))) return;
    if (!shapesTouch(s.shapes[static_cast<size_t>(i)], s.shapes[static_cast<size_t>(j)])) return;
    const std::uint64_t key = pairKey(x.id, y.id);
    if (const int pos = s.index.find(key); pos >= 0) {
        s.contacts[static_cast<size_t>(pos)].seen = s.step;
        return;
    }
    const bool xFirst = x.id < y.id;
    Collider* cx = s.bodies[static_cast<size_t>(i)].collider;
    Collider* cy = s.bodies[static_cast<size_t>(j)].collider;
    Contact k{key, xFirst ? cx : cy, xFirst ? cy : cx, xFirst ? i : j,
              xFirst ? j : i, s.step, s.step};
    s.index.set(key, static_cast<int>(s.contacts.size()));
    s.contacts.push_back({key, s.step, s.step, k.sa, k.sb});
    s.ends.push_back({k.a, k.b});
    s.entered.push_back(std::move(k));
}

// Looked up again only when a component of the body's own object changed.
bool hears(PhysicsState& s, int slot) {
    Flags& f = s.flags[static_cast<size_t>(slot)];
    const std::uint64_t stamp = f.transform->hearingStamp();
    if (f.hearingVersion != stamp) {
        f.hearingVersion = stamp;
        f.hears = false;
        for (const auto& c : s.bodies[static_cast<size_t>(slot)].object->components())
            if (c->hearsTriggerStay()) {
                f.hears = true;
                break;
            }
    }
    return f.hears;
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
        case Message::Stay:
            if (c->hearsTriggerStay()) c->OnTriggerStay(other);
            break;
        case Message::Exit: c->OnTriggerExit(other); break;
        }
    }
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
    ++c->gameObject()->bodies_;
    int slot;
    if (!s.freeBodies.empty()) {
        slot = s.freeBodies.back();
        s.freeBodies.pop_back();
    } else {
        slot = static_cast<int>(s.bodies.size());
        s.bodies.emplace_back();
        s.broad.emplace_back();
        s.flags.emplace_back();
        s.shapes.emplace_back();
    }
    s.broad[static_cast<size_t>(slot)] = Broad{};
    s.flags[static_cast<size_t>(slot)] = Flags{};
    s.flags[static_cast<size_t>(slot)].transform = c->gameObject()->transform();
    Body& b = s.bodies[static_cast<size_t>(slot)];
    b = Body{};
    b.collider = c;
    b.object = c->gameObject();
    b.id = c->contactId_;
    b.slot = slot;
    c->body_ = slot;
}

void Physics::removeCollider(Collider* c) {
    PhysicsState& s = state();
    std::erase(s.colliders, c);
    --c->gameObject()->bodies_;
    const std::uint32_t id = c->contactId_;
    c->contactId_ = 0;
    if (c->body_ >= 0) {
        unrest(s, c->body_);
        s.bodies[static_cast<size_t>(c->body_)] = Body{};
        s.broad[static_cast<size_t>(c->body_)] = Broad{};
        s.flags[static_cast<size_t>(c->body_)] = Flags{};
        s.freeBodies.push_back(c->body_);
        c->body_ = -1;
    }
    std::vector<Contact> ended;
    for (size_t k = 0; k < s.contacts.size();) {
        const std::uint64_t key = s.contacts[k].key;
        if (static_cast<std::uint32_t>(key >> 32) != id && static_cast<std::uint32_t>(key) != id) {
            ++k;
            continue;
        }
        ended.push_back(contactAt(s, k));
        eraseContactAt(s, k);
    }
    if (ended.empty()) return;
    // Told in the order the pairs began, as the contacts pass tells them.
    std::sort(ended.begin(), ended.end(), [](const Contact& p, const Contact& q) { return p.key < q.key; });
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
    ++s.step;
    const bool matrixChanged = s.stepMatrixVersion != s.matrixVersion;
    s.stepMatrixVersion = s.matrixVersion;
    s.moving.clear();
    s.bigs.clear();
    s.entered.clear();

    // Which bodies moved since the last step; the still ones come to rest.
    for (size_t n = 0; n < s.bodies.size(); ++n) {
        Body& b = s.bodies[n];
        if (!b.collider) continue;
        const int i = static_cast<int>(n);
        refreshShape(s, b);
        const bool moved = !b.stepSeen || matrixChanged || b.changed;
        b.stepSeen = true;
        b.changed = false;
        if (moved) {
            b.still = 0;
            unrest(s, i);
        } else if (b.still < kRestAfter) {
            ++b.still;
        }
        bool& active = s.flags[n].active;
        if (!b.placed) {
            unrest(s, i);
            active = true;  // tested against nothing: its contacts end
            continue;
        }
        if (b.big) {
            unrest(s, i);
            active = b.still < kRestAfter;
            s.bigs.push_back(i);
            continue;
        }
        if (!b.resting && b.still >= kRestAfter) rest(s, i);
        active = !b.resting;
        if (active) s.moving.push_back(i);
    }

    // The moving bodies, bucketed by the cells they cover.
    s.movingStart.fill(0);
    s.movingKeys = 0;
    for (int i : s.moving) {
        const Body& b = s.bodies[static_cast<size_t>(i)];
        const Cells& c = b.cells;
        s.movingKeys |= 1ull << b.layerKey;
        for (int cx = c.x0; cx <= c.x1; ++cx)
            for (int cz = c.z0; cz <= c.z1; ++cz) ++s.movingStart[bucketOf(cx, cz, b.layerKey, kMovingBuckets) + 1];
    }
    for (int k = 0; k < kMovingBuckets; ++k)
        s.movingStart[static_cast<size_t>(k) + 1] += s.movingStart[static_cast<size_t>(k)];
    s.movingEntries.resize(static_cast<size_t>(s.movingStart[kMovingBuckets]));
    {
        std::array<int, kMovingBuckets> fill;
        std::copy(s.movingStart.begin(), s.movingStart.end() - 1, fill.begin());
        for (int i : s.moving) {
            const Body& b = s.bodies[static_cast<size_t>(i)];
            const Cells& c = b.cells;
            for (int cx = c.x0; cx <= c.x1; ++cx)
                for (int cz = c.z0; cz <= c.z1; ++cz)
                    s.movingEntries[static_cast<size_t>(fill[bucketOf(cx, cz, b.layerKey, kMovingBuckets)]++)] = {
                        i, cx, cz, c.x0, c.z0, b.layerBit, b.trigger};
        }
    }

    // Each pair once: in the first cell (lowest x, then z) both cover.
    for (int i : s.moving) {
        const Body& b = s.bodies[static_cast<size_t>(i)];
        const Cells& c = b.cells;
        const std::uint32_t meets = b.meets;
        const bool trigger = b.trigger;
        auto worth = [&](const GridEntry& e, int cx, int cz) {
            return e.cx == cx && e.cz == cz && (meets & e.layerBit) && (trigger || e.trigger) &&
                   std::max(c.x0, e.x0) == cx && std::max(c.z0, e.z0) == cz;
        };
        const std::uint64_t staticKeys = keysToSearch(meets, s.staticKeys);
        const std::uint64_t movingKeys = keysToSearch(meets, s.movingKeys);
        for (int cx = c.x0; cx <= c.x1; ++cx)
            for (int cz = c.z0; cz <= c.z1; ++cz) {
                for (std::uint64_t keys = staticKeys; keys; keys &= keys - 1) {
                    const int key = std::countr_zero(keys);
                    for (const GridEntry& e : s.staticGrid[bucketOf(cx, cz, key, kStaticBuckets)])
                        if (worth(e, cx, cz)) testPair(s, i, e.body);
                }
                for (std::uint64_t keys = movingKeys; keys; keys &= keys - 1) {
                    const std::uint32_t bucket = bucketOf(cx, cz, std::countr_zero(keys), kMovingBuckets);
                    const int end = s.movingStart[bucket + 1];
                    for (int k = s.movingStart[bucket]; k < end; ++k) {
                        const GridEntry& e = s.movingEntries[static_cast<size_t>(k)];
                        if (e.body > i && worth(e, cx, cz)) testPair(s, i, e.body);
                    }
                }
            }
    }
    // Bodies too big for the grid, the plain way.
    for (int i : s.bigs) {
        const bool bigActive = s.flags[static_cast<size_t>(i)].active;
        for (size_t n = 0; n < s.bodies.size(); ++n) {
            const Body& o = s.bodies[n];
            const bool otherActive = s.flags[n].active;
            const int j = static_cast<int>(n);
            if (!o.collider || j == i || !o.placed) continue;
            if (!bigActive && !otherActive) continue;
            if (o.big && otherActive && (!bigActive || j < i)) continue;  // the other big one tests it
            testPair(s, i, j);
        }
    }

    // Contacts not found again end, unless neither side was tested.
    std::vector<Contact>& exited = s.toExit;
    std::vector<Contact>& stayed = s.toStay;
    exited.clear();
    stayed.clear();
    for (size_t k = 0; k < s.contacts.size();) {
        PhysicsState::Hot& c = s.contacts[k];
        if (c.seen != s.step) {
            if (!s.flags[static_cast<size_t>(c.sa)].active && !s.flags[static_cast<size_t>(c.sb)].active) {
                c.seen = s.step;
            } else {
                exited.push_back(contactAt(s, k));
                eraseContactAt(s, k);
                continue;
            }
        }
        ++k;
    }
    // Stays go only where someone listens. Nobody in the game does; while no
    // component anywhere changes and no contact has a listener, only the
    // new contacts need a look (they get their first stay next step).
    if (s.quietVersion == Component::hearingVersion()) {
        for (const Contact& c : s.entered)
            if (hears(s, c.sa) || hears(s, c.sb)) s.quietVersion = ~0ull;
    } else {
        bool anyone = false;
        for (size_t k = 0; k < s.contacts.size(); ++k) {
            const PhysicsState::Hot& c = s.contacts[k];
            if (hears(s, c.sa) || hears(s, c.sb)) {
                anyone = true;
                if (c.born != s.step) stayed.push_back(contactAt(s, k));
            }
        }
        if (!anyone) s.quietVersion = Component::hearingVersion();
    }

    // Told in the order the pairs' keys give, the same every run.
    auto byKey = [](const Contact& p, const Contact& q) { return p.key < q.key; };
    std::sort(exited.begin(), exited.end(), byKey);
    std::vector<Contact>& entered = s.toEnter;
    entered.clear();
    entered.swap(s.entered);
    std::sort(entered.begin(), entered.end(), byKey);
    std::sort(stayed.begin(), stayed.end(), byKey);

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
    exited.clear();
    entered.clear();
    stayed.clear();
}

bool Physics::overlaps(const Collider& a, const Collider& b) { return shapesOverlap(worldShape(a), worldShape(b)); }

namespace {
// The collider's shape as it stands now, from its body when that is current.
const WorldShape& currentShape(int body) {
    PhysicsState& s = state();
    Body& b = s.bodies[static_cast<size_t>(body)];
    refreshShape(s, b);
    return s.shapes[static_cast<size_t>(body)];
}
} // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    if (glm::length(ray.direction) < 0.5f || !(maxDistance >= 0)) return hits;
    const Ray unit(ray.origin, ray.direction);
    for (Collider* c : state().colliders) {
        if (c->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
        if (!inMask(c->gameObject()->layer, layerMask)) continue;
        if (auto hit = rayShape(unit, currentShape(c->body_), c); hit && hit->distance <= maxDistance) hits.push_back(*hit);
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
        if (shapesOverlap(probe, currentShape(c->body_))) found.push_back(c);
    }
    return found;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!validLayer(a, "IgnoreLayerCollision") || !validLayer(b, "IgnoreLayerCollision")) return;
    PhysicsState& s = state();
    auto& m = s.ignored;
    const auto before = m;
    if (ignore) {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    }
    if (m != before) ++s.matrixVersion;  // every pair is looked at again
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!validLayer(a, "GetIgnoreLayerCollision") || !validLayer(b, "GetIgnoreLayerCollision")) return false;
    return (state().ignored[static_cast<size_t>(a)] >> b) & 1u;
}

void Physics::resetLayerCollisions() {
    PhysicsState& s = state();
    const bool any = std::any_of(s.ignored.begin(), s.ignored.end(), [](std::uint32_t r) { return r != 0; });
    s.ignored.fill(0);
    if (any) ++s.matrixVersion;
}

int Physics::colliderCount() { return static_cast<int>(state().colliders.size()); }
int Physics::contactCount() { return static_cast<int>(state().contacts.size()); }

} // namespace qm
