/*
 * Holds two tables: factories by type name, which build configured components, and copiers by C++
 * type, which attach a copy of an existing component to an object. Both live in one registry that
 * fills itself with the built-in kinds on first use. Camera and Light go into both tables; the
 * other built-in kinds can only be copied, so make() doesn't find them by name unless they are
 * added later.
 */
#include "platform/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace qm {

namespace {

struct Registry {
    // The transparent std::less<> lets has(), make() and remove() look up a string_view without
    // building a string.
    std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    std::unordered_map<std::type_index, ComponentRegistry::Copier> copiers;
};

void configureCamera(Camera& c, const TemplateSettings& s) {
    s.read("fieldOfView", c.fieldOfView);
    s.read("near", c.nearClipPlane);
    s.read("far", c.farClipPlane);
    s.read("orthographic", c.orthographic);
    s.read("orthographicSize", c.orthographicSize);
    s.readColor("background", c.backgroundColor);
    s.readChoice("clear", c.clearFlags,
                 {{"color", CameraClear::SolidColor}, {"depth", CameraClear::DepthOnly}, {"nothing", CameraClear::Nothing}});
    s.read("depth", c.depth);
    s.read("cullingMask", c.cullingMask);
}

void configureLight(Light& l, const TemplateSettings& s) {
    Vector4 c;
    // Colours are read as four components and the fourth is dropped. The light is assigned only
    // when readColor returns true, so otherwise it keeps the colour it had.
    if (s.readColor("color", c)) l.color = Vector3(c);
    s.read("intensity", l.intensity);
    if (s.readColor("skyColor", c)) l.skyColor = Vector3(c);
    if (s.readColor("groundColor", c)) l.groundColor = Vector3(c);
}

template <class T>
void copyable(Registry& r) {
    // The key and the copier's T must be the same type: copyComponent casts the original to T with
    // no check of its own.
    r.copiers[std::type_index(typeid(T))] = &detail::copyComponent<T>;
}

template <class T>
void named(Registry& r, const char* name, void (*configure)(T&, const TemplateSettings&)) {
    copyable<T>(r);
    r.factories[name] = detail::factoryFor<T>(configure);
}

// Filled with the engine's own kinds on first use, so no static
// initialiser order matters.
Registry& registry() {
    static Registry r = [] {
        Registry made;
        named<Camera>(made, "Camera", configureCamera);
        named<Light>(made, "Light", configureLight);
        copyable<MeshRenderer>(made);
        copyable<BlobShadow>(made);
        copyable<Billboard>(made);
        copyable<TextMesh>(made);
        copyable<SphereCollider>(made);
        copyable<CapsuleCollider>(made);
        copyable<BoxCollider>(made);
        copyable<Animator>(made);
        copyable<ParticleEmitter>(made);
        // Interface pieces, so a prototype button or panel can be copied.
        copyable<ui::RectTransform>(made);
        copyable<ui::Image>(made);
        copyable<ui::Label>(made);
        copyable<ui::Button>(made);
        return made;
    }();
    return r;
}

} // namespace

void ComponentRegistry::addFactory(std::string typeName, Factory factory) {
    registry().factories[std::move(typeName)] = std::move(factory);
}

void ComponentRegistry::addCopier(std::type_index type, Copier copier) { registry().copiers[type] = copier; }

bool ComponentRegistry::has(std::string_view typeName) { return registry().factories.contains(typeName); }

std::vector<std::string> ComponentRegistry::typeNames() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, factory] : registry().factories) names.push_back(name);
    return names;
}

std::unique_ptr<Component> ComponentRegistry::make(std::string_view typeName, const TemplateSettings& settings) {
    auto& f = registry().factories;
    auto it = f.find(typeName);
    if (it == f.end()) return nullptr;
    return it->second(settings);
}

Component* ComponentRegistry::copy(const Component& original, GameObject& target) {
    auto& c = registry().copiers;
    // Looks up the original's dynamic type. A class derived from a registered kind, but not
    // registered itself, gives nullptr rather than a copy cut down to its base part.
    auto it = c.find(std::type_index(typeid(original)));
    return it == c.end() ? nullptr : it->second(original, target);
}

// Removes only the factory. The copier stays, so components of that kind can still be copied; an
// unknown name does nothing.
void ComponentRegistry::remove(std::string_view typeName) {
    auto& f = registry().factories;
    if (auto it = f.find(typeName); it != f.end()) f.erase(it);
}

} // namespace qm
