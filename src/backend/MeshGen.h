#pragma once
// The unit shapes every model is built from, as triangle lists with smooth
// normals where the surface is round and hard edges where it folds (box
// faces, cylinder and cone rims). Sizes follow MeshShape in Render.h.
// Triangles wind counter-clockwise seen from outside.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

namespace qm::mesh {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

MeshData box();
MeshData sphere(int segments = 28, int rings = 16);
MeshData cylinder(int segments = 28);
MeshData cone(int segments = 28);
MeshData capsule(int segments = 28, int ringsPerCap = 8);
MeshData plane();

// Round shapes come in levels of detail, 0 the finest; a part is drawn with
// the coarsest level whose outline stays within a fraction of a pixel of
// the true curve at the size it has on screen. Every part of one shape and
// level shares the one mesh, so a pebble costs a few dozen triangles and
// the whole level still goes in one draw.
inline constexpr int kDetailLevels = 6;
// Segments around the round shapes at each level; the last is for specks a
// few pixels across (an eye, a pebble across the map).
inline constexpr int kDetailSegments[kDetailLevels] = {28, 18, 12, 8, 6, 4};
// How far (in pixels) a drawn outline may fall inside the true one.
inline constexpr float kOutlineTolerance = 1.0f;

// The level for a part whose round outline is `radiusPixels` across on
// screen (its radius, in the target's pixels); boxes and planes have one.
int detailFor(MeshShape shape, float radiusPixels);
bool hasDetailLevels(MeshShape shape);

MeshData make(MeshShape shape, int detail = 0);

} // namespace qm::mesh
