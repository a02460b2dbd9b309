#pragma once
// Object templates: JSON files under the assets root that describe an object
// tree, loaded by resource path ("monster/soldier" is
// assets/monster/soldier.json) and copied into the world with Instantiate.
//
// A node (the root and every child) may hold:
//
//   "name": "Dummy3D"          root: defaults to the file's name
//   "tag": "enemy", "layer": 8, "active": true
//   "position": [x, y, z], "rotation": [x, y, z] (Euler degrees),
//   "scale": [x, y, z] or one number           (local; relative to the parent)
//   "mesh": [ {"name": "hat", "shape": "cone", "position": [0, 2, 0],
//              "rotation": [0, 0, 0], "scale": [1, 1, 1],
//              "color": "#e0c050" | "#e0c05080" | [r, g, b, a], "emissive": 0} ]
//       shapes: box, sphere, cylinder, cone, capsule, plane (see Render.h)
//   "shadow": {"radius": 0.6, "opacity": 0.35, "groundY": 0}
//   "billboard": {"size": [1, 0.15], "offset": [0, 2, 0], "color": ..., "background": ...,
//                 "fill": 1, "sprite": "", "visible": true}
//   "text": {"text": "+5", "height": 1, "color": ..., "align": "left|center|right",
//            "faceCamera": true, "visible": true}
//   "colliders": [ {"type": "sphere|capsule|box", "isTrigger": false, "center": [0, 1, 0],
//                   "radius": 0.5, "height": 2, "direction": "x|y|z", "size": [1, 1, 1],
//                   "enabled": true} ]
//   "animator": {"default": "idle", "speed": 1, "unscaledTime": false, "states": {
//       "idle":   {"loop": true, "tracks": [
//                     {"target": "Body", "property": "position|rotation|scale",
//                      "interpolation": "linear|smooth", "additive": false,
//                      "keys": [[0, 0, 1, 0], [0.5, 0, 1.1, 0], [1, 0, 1, 0]]}]},
//       "attack": {"length": 0.4, "speed": 1, "next": "idle", "hold": false, "tracks": [...]}}}
//       (keys are [time, x, y, z]; see Animator.h)
//   "particles": {"duration": 1, "loop": false, "playOnAwake": true, "rate": 0,
//                 "bursts": [{"time": 0, "count": 12}], "lifetime": [0.4, 0.8],
//                 "speed": [2, 4], "shape": "cone|sphere", "angle": 25, "radius": 0,
//                 "gravity": 9.8, "startSize": 0.3, "endSize": 0, "startColor": ...,
//                 "endColor": ..., "space": "local|world", "maxParticles": 100,
//                 "stopAction": "none|disable|destroy", "unscaledTime": false, "seed": 0}
//       (endSize and endColor default to the start values; see Particles.h)
//   "components": [ {"type": "MonsterModel", "enabled": true, "settings": {...}} ]
//       any kind in ComponentRegistry, "Camera" and "Light" included
//   "children": [ {node}, ... ]
//
// On an object the components come in that order: mesh, shadow, billboard,
// text, colliders, animator, particles, then "components", so a game
// component finds the others in its Awake.
//
// Faults never stop the game. A missing file or text that is not JSON is
// logged and loads nothing (Instantiate gives nullptr). Within a template a
// value of the wrong kind is logged and the field keeps its default; an
// unknown shape, collider type or component type is logged and that entry
// is left out; unknown keys are logged as warnings.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace qm {

struct TemplateNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    // Configured components, copied onto every instance.
    std::vector<std::shared_ptr<const Component>> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    // Parses template text. `origin` names it in log lines and is its path;
    // `defaultName` names the root when the text doesn't. nullptr (logged)
    // when the text is not a JSON object.
    static std::shared_ptr<const Template> parse(std::string_view text, const std::string& origin,
                                                 const std::string& defaultName = "GameObject");

    const std::string& path() const { return path_; }
    const std::string& name() const { return root_.name; }
    const TemplateNode& root() const { return root_; }

private:
    std::string path_;
    TemplateNode root_;
};

class Templates {
public:
    // The parsed template at a resource path, read and parsed once and then
    // kept. nullptr, with the error line "Template '<path>' not found" (or
    // why it is not JSON), when there is none.
    static std::shared_ptr<const Template> load(const std::string& resourcePath);
    // Forgets every parsed template (content changed on disk, tests).
    static void clearCache();
    static int cachedCount();
};

// Copies a template into the world. The root is named after the template
// with "(Clone)" appended; children keep their names. Without a position the
// root takes the template's local pose under `parent`; with one, `position`
// and `rotation` are world values. The whole tree is built before any of its
// components wakes: Awake and OnEnable run (object by object, depth first)
// once everything is in place, if the root is active; Start comes in the
// next frame step.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// nullptr (nothing logged beyond the load) for a null template.
GameObject* Instantiate(const std::shared_ptr<const Template>& original, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Template>& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// Loads (or finds in the cache) and copies; nullptr when the template is missing.
GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& templatePath, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
inline GameObject* Instantiate(const char* templatePath, Transform* parent = nullptr) {
    return Instantiate(std::string(templatePath), parent);
}
inline GameObject* Instantiate(const char* templatePath, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return Instantiate(std::string(templatePath), position, rotation, parent);
}

// Copies an object in the world with its children: names (the root's with
// "(Clone)"), tags, layers, active flags, local poses and every component
// whose kind is registered in ComponentRegistry (all engine components are;
// game kinds are once added). A component of another kind is left out with a
// warning. Copied components keep their settings as they stand, references
// included: a handle to a child still names the original's child. Animators
// and emitters start afresh. Without a position, a copy made without a parent
// takes the original's world position and rotation; one made under `parent`
// keeps the original's local pose.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

} // namespace qm
