// The unit shapes at every level of detail: closed, wound outwards, each
// level cheaper than the one before, and the level a part gets for its
// size on screen keeps its outline within the tolerance.
#include "backend/MeshGen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace {

using qm::MeshShape;
namespace mesh = qm::mesh;

const MeshShape kRound[] = {MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Cone, MeshShape::Capsule};
const MeshShape kAll[] = {MeshShape::Box,  MeshShape::Sphere,  MeshShape::Cylinder,
                          MeshShape::Cone, MeshShape::Capsule, MeshShape::Plane};

using Key = std::tuple<long, long, long>;
Key keyOf(const glm::vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

size_t triangles(const mesh::MeshData& m) { return m.indices.size() / 3; }

} // namespace

TEST(MeshGen, EveryRoundShapeIsClosedAndWoundOutwardsAtEveryLevel) {
    for (MeshShape shape : kRound) {
        for (int level = 0; level < mesh::kDetailLevels; ++level) {
            SCOPED_TRACE("shape " + std::to_string(static_cast<int>(shape)) + " level " + std::to_string(level));
            const mesh::MeshData m = mesh::make(shape, level);
            ASSERT_EQ(m.indices.size() % 3, 0u);
            // Each edge, by where its ends are (the seam repeats vertices), is
            // walked once each way: no hole, no flipped triangle.
            std::map<std::pair<Key, Key>, int> directed;
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                                c = m.vertices[m.indices[i + 2]].position;
                const glm::vec3 n = glm::cross(b - a, c - a);
                ASSERT_GT(glm::length(n), 1e-7f) << "a triangle with no area, at " << i / 3;
                // Every shape is convex around its origin, so a face seen from
                // outside faces away from it.
                EXPECT_GT(glm::dot(n, (a + b + c) / 3.f), 0.f) << "triangle " << i / 3 << " faces inwards";
                ++directed[{keyOf(a), keyOf(b)}];
                ++directed[{keyOf(b), keyOf(c)}];
                ++directed[{keyOf(c), keyOf(a)}];
            }
            for (const auto& [edge, count] : directed) {
                EXPECT_EQ(count, 1) << "an edge walked twice the same way";
                EXPECT_EQ(directed.count({edge.second, edge.first}), 1u) << "an edge on a hole";
            }
        }
    }
}

TEST(MeshGen, EachLevelIsCheaperThanTheOneBefore) {
    for (MeshShape shape : kRound)
        for (int level = 1; level < mesh::kDetailLevels; ++level)
            EXPECT_LT(triangles(mesh::make(shape, level)), triangles(mesh::make(shape, level - 1)))
                << "shape " << static_cast<int>(shape) << " level " << level;
    // The finest sphere keeps the look the models were made with; the
    // coarsest is what a pebble across the map needs.
    EXPECT_EQ(triangles(mesh::make(MeshShape::Sphere, 0)), 28u * 30u);
    EXPECT_LE(triangles(mesh::make(MeshShape::Sphere, mesh::kDetailLevels - 1)), 40u);
}

TEST(MeshGen, APartGetsTheCoarsestLevelItsOutlineAllows) {
    auto gap = [](float radius, int level) {
        return radius * (1 - std::cos(std::numbers::pi_v<float> / mesh::kDetailSegments[level]));
    };
    for (MeshShape shape : kRound) {
        int previous = mesh::kDetailLevels;
        for (float radius : {0.f, 0.5f, 2.f, 5.f, 8.f, 12.f, 20.f, 35.f, 60.f, 120.f, 400.f, 5000.f}) {
            SCOPED_TRACE("radius " + std::to_string(radius));
            const int level = mesh::detailFor(shape, radius);
            ASSERT_GE(level, 0);
            ASSERT_LT(level, mesh::kDetailLevels);
            // Never coarser as the part grows.
            EXPECT_LE(level, previous);
            previous = level;
            // Within the tolerance (the finest level is all there is for the
            // largest), and the next coarser one would not be.
            if (level > 0) {
                EXPECT_LE(gap(radius, level), mesh::kOutlineTolerance);
            }
            if (level + 1 < mesh::kDetailLevels) {
                EXPECT_GT(gap(radius, level + 1), mesh::kOutlineTolerance);
            }
        }
    }
}

TEST(MeshGen, FlatShapesAndOddSizesGetTheOneMeshThereIs) {
    const struct {
        MeshShape shape;
        float radius;
        int level;
    } cases[] = {
        {MeshShape::Box, 1.f, 0},           {MeshShape::Plane, 1.f, 0},
        {MeshShape::Box, 1e5f, 0},          {MeshShape::Sphere, std::nanf(""), 0},
        {MeshShape::Sphere, INFINITY, 0},   {MeshShape::Sphere, -3.f, mesh::kDetailLevels - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mesh::detailFor(c.shape, c.radius), c.level)
            << "shape " << static_cast<int>(c.shape) << " radius " << c.radius;
    for (MeshShape shape : kAll) {
        // Out-of-range levels are clamped rather than read past the tables.
        EXPECT_EQ(triangles(mesh::make(shape, -1)), triangles(mesh::make(shape, 0)));
        EXPECT_EQ(triangles(mesh::make(shape, 99)), triangles(mesh::make(shape, mesh::kDetailLevels - 1)));
    }
}
