#pragma once
// What the renderer draws, as plain components on objects. The engine layer
// only holds the data; the backend (window + GL) walks the live objects each
// frame and draws them, so every rule stays testable without a window.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace qm {

// The low-poly shapes every model is built from. Each is a unit shape
// centred on its origin: box 1×1×1, sphere diameter 1, cylinder and cone
// diameter 1 and height 1 (cone tip at +Y), capsule diameter 1 and height 2,
// plane 1×1 in XZ facing +Y.
enum class MeshShape { Box, Sphere, Cylinder, Cone, Capsule, Plane };

struct MeshPart {
    std::string name;
    MeshShape shape = MeshShape::Box;
    Vector3 position{0, 0, 0};   // relative to the object
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    Vector4 color{1, 1, 1, 1};   // linear RGBA; alpha < 1 draws blended
    float emissive = 0;          // 0 lit normally … 1 full self-lit (glows, magic)
};

// A model: mesh parts in the object's space.
class MeshRenderer : public Component {
public:
    std::vector<MeshPart> parts;
    bool visible = true;
    // Multiplies every part's colour (hit flashes, frozen tint).
    Vector4 tint{1, 1, 1, 1};
};

// A soft dark disc on the ground under a unit.
class BlobShadow : public Component {
public:
    float radius = 0.5f;
    float opacity = 0.35f;
    float groundY = 0;  // world height of the ground it lies on
};

// The sun: shines along the object's forward; ambient fill from sky and ground.
class Light : public Component {
public:
    Vector3 color{1, 0.96f, 0.88f};
    float intensity = 1;
    Vector3 skyColor{0.55f, 0.62f, 0.75f};
    Vector3 groundColor{0.30f, 0.26f, 0.20f};
};

// A camera-facing quad: health bars, markers, sprites in the world.
class Billboard : public Component {
public:
    Vector2 size{1, 0.15f};          // world units
    Vector3 offset{0, 0, 0};         // world offset from the object
    Vector4 color{0.2f, 0.85f, 0.3f, 1};
    Vector4 background{0, 0, 0, 0.6f};
    float fill = 1;                  // 0…1, drawn left to right over the background
    std::string sprite;              // picture resource path; empty for a flat colour
    bool visible = true;
};

enum class TextAlign { Left, Center, Right };

// Text standing in the world (floating damage numbers, 3D labels).
class TextMesh : public Component {
public:
    std::string text;
    float height = 1;                // world height of a line
    Vector4 color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    bool faceCamera = true;
    bool visible = true;
};

} // namespace qm
