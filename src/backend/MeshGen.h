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
MeshData make(MeshShape shape);

} // namespace qm::mesh
