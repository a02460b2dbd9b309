#include "backend/MeshGen.h"

#include <cmath>
#include <numbers>

namespace qm::mesh {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

uint16_t add(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({p, glm::normalize(n)});
    return static_cast<uint16_t>(m.vertices.size() - 1);
}

void quad(MeshData& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A flat disc facing `up` (+1) or down (-1) at height y.
void disc(MeshData& m, float y, float radius, float up, int segments) {
    const glm::vec3 n{0, up, 0};
    const uint16_t centre = add(m, {0, y, 0}, n);
    const uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * i / segments;
        add(m, {radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (int i = 0; i < segments; ++i) {
        const uint16_t p = static_cast<uint16_t>(first + i), q = static_cast<uint16_t>(first + i + 1);
        // Seen from above, increasing angle runs clockwise (x towards z).
        if (up > 0) m.indices.insert(m.indices.end(), {centre, q, p});
        else m.indices.insert(m.indices.end(), {centre, p, q});
    }
}

// Rings of a surface of revolution: profile points (radius, height) with
// their normals' (radial, vertical) parts, joined ring to ring.
void lathe(MeshData& m, const std::vector<glm::vec4>& profile, int segments) {
    const uint16_t base = static_cast<uint16_t>(m.vertices.size());
    for (const glm::vec4& p : profile) {
        for (int i = 0; i <= segments; ++i) {
            const float a = kTau * i / segments;
            const float c = std::cos(a), s = std::sin(a);
            add(m, {p.x * c, p.y, p.x * s}, {p.z * c, p.w, p.z * s});
        }
    }
    const int row = segments + 1;
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        // A ring of radius 0 (a pole, a cone's tip) turns each quad next to
        // it into one triangle; the other half would have no area.
        const bool lowerPoint = std::abs(profile[r].x) < 1e-6f, upperPoint = std::abs(profile[r + 1].x) < 1e-6f;
        for (int i = 0; i < segments; ++i) {
            // Profiles run bottom to top, so (lower i, lower i+1, upper i+1, upper i)
            // is counter-clockwise from outside.
            const auto lo = static_cast<uint16_t>(base + r * row + i);
            const auto hi = static_cast<uint16_t>(lo + row);
            const auto lo1 = static_cast<uint16_t>(lo + 1), hi1 = static_cast<uint16_t>(hi + 1);
            if (lowerPoint && upperPoint) continue;
            if (lowerPoint) m.indices.insert(m.indices.end(), {lo, hi, hi1});
            else if (upperPoint) m.indices.insert(m.indices.end(), {lo, hi1, lo1});
            else quad(m, lo, hi, hi1, lo1);
        }
    }
}

} // namespace

MeshData box() {
    MeshData m;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int f = 0; f < 6; ++f) {
        const glm::vec3 n = axes[f / 2] * (f % 2 ? -1.f : 1.f);
        // Two axes across the face, chosen so u × v = n.
        const glm::vec3 u = axes[(f / 2 + 1) % 3] * (f % 2 ? -1.f : 1.f);
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec3 c = n * 0.5f;
        const uint16_t a = add(m, c - u * 0.5f - v * 0.5f, n);
        const uint16_t b = add(m, c + u * 0.5f - v * 0.5f, n);
        const uint16_t d = add(m, c + u * 0.5f + v * 0.5f, n);
        const uint16_t e = add(m, c - u * 0.5f + v * 0.5f, n);
        quad(m, a, b, d, e);
    }
    return m;
}

MeshData sphere(int segments, int rings) {
    MeshData m;
    std::vector<glm::vec4> profile;
    for (int r = 0; r <= rings; ++r) {
        const float phi = std::numbers::pi_v<float> * (static_cast<float>(r) / rings - 0.5f);
        const float c = std::cos(phi), s = std::sin(phi);
        profile.push_back({0.5f * c, 0.5f * s, c, s});
    }
    lathe(m, profile, segments);
    return m;
}

MeshData cylinder(int segments) {
    MeshData m;
    lathe(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
    disc(m, 0.5f, 0.5f, 1, segments);
    disc(m, -0.5f, 0.5f, -1, segments);
    return m;
}

MeshData cone(int segments) {
    MeshData m;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const glm::vec2 n = glm::normalize(glm::vec2(1.f, 0.5f));
    lathe(m, {{0.5f, -0.5f, n.x, n.y}, {0.f, 0.5f, n.x, n.y}}, segments);
    disc(m, -0.5f, 0.5f, -1, segments);
    return m;
}

MeshData capsule(int segments, int ringsPerCap) {
    MeshData m;
    std::vector<glm::vec4> profile;
    // Lower cap, then upper cap; the straight middle joins them.
    for (int r = 0; r <= ringsPerCap; ++r) {
        const float phi = std::numbers::pi_v<float> * 0.5f * (static_cast<float>(r) / ringsPerCap - 1);
        profile.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    for (int r = 0; r <= ringsPerCap; ++r) {
        const float phi = std::numbers::pi_v<float> * 0.5f * static_cast<float>(r) / ringsPerCap;
        profile.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    lathe(m, profile, segments);
    return m;
}

MeshData plane() {
    MeshData m;
    const glm::vec3 n{0, 1, 0};
    const uint16_t a = add(m, {-0.5f, 0, -0.5f}, n);
    const uint16_t b = add(m, {-0.5f, 0, 0.5f}, n);
    const uint16_t c = add(m, {0.5f, 0, 0.5f}, n);
    const uint16_t d = add(m, {0.5f, 0, -0.5f}, n);
    quad(m, a, b, c, d);
    return m;
}

bool hasDetailLevels(MeshShape shape) { return shape != MeshShape::Box && shape != MeshShape::Plane; }

int detailFor(MeshShape shape, float radiusPixels) {
    if (!hasDetailLevels(shape)) return 0;
    if (!(radiusPixels < 1e6f)) return 0;  // huge, or not a number: the finest
    // A polygon of n sides drawn for a circle of radius r falls inside it
    // by r (1 - cos(pi / n)) at its edges' middles.
    int level = 0;
    for (int l = 1; l < kDetailLevels; ++l) {
        const float gap = radiusPixels * (1 - std::cos(std::numbers::pi_v<float> / kDetailSegments[l]));
        if (gap > kOutlineTolerance) break;
        level = l;
    }
    return level;
}

MeshData make(MeshShape shape, int detail) {
    detail = detail < 0 ? 0 : detail >= kDetailLevels ? kDetailLevels - 1 : detail;
    const int n = kDetailSegments[detail];
    // Rings from pole to pole (sphere) and per end (capsule) keep the
    // quads near square at every level.
    constexpr int kSphereRings[kDetailLevels] = {16, 10, 7, 5, 4, 2};
    constexpr int kCapsuleRings[kDetailLevels] = {8, 5, 3, 2, 2, 1};
    switch (shape) {
    case MeshShape::Box: return box();
    case MeshShape::Sphere: return sphere(n, kSphereRings[detail]);
    case MeshShape::Cylinder: return cylinder(n);
    case MeshShape::Cone: return cone(n);
    case MeshShape::Capsule: return capsule(n, kCapsuleRings[detail]);
    case MeshShape::Plane: return plane();
    }
    return box();
}

} // namespace qm::mesh
