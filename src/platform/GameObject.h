#pragma once
// An object in the world: a name, tag and layer, an active flag, a Transform
// and a list of components. The engine owns every object; game code holds
// raw pointers within a frame and Handle<GameObject> across frames.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace qm {

class Transform;

class GameObject final : public Object {
public:
    // A new active root object (or a child of `parent`), owned by the engine.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and under active parents all the way up.
    bool activeInHierarchy() const;
    // Deactivating disables its components (OnDisable) and those of its
    // children, and ends their routines; activating enables them again.
    void SetActive(bool active);

    // Attaches a new component; Awake and OnEnable run now if the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // The first component of type T (or derived from it), or nullptr.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object, then its children depth first. Inactive objects
    // are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its parents.
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetOrAddComponent();

    // All components, the Transform first. Adding or destroying components
    // while iterating invalidates this.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The parent's object, or nullptr for a root object.
    GameObject* parentObject() const;
    // This object and everything below it, depth first (self first).
    std::vector<GameObject*> hierarchy(bool includeInactive = true) const;

    // Survives Engine::destroyAllSceneObjects (root objects; children go with their root).
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    // Destroy() was called on it or a parent and it goes at the end of this frame.
    bool destroyPending() const;

    // An active object by name, in creation order; "Root/Child/Leaf" walks a path
    // from a root object. Objects about to be destroyed are not found.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class Physics;
    friend void DontDestroyOnLoad(GameObject* object);
    friend void Destroy(Object* object, float delay);

    explicit GameObject(std::string objectName);
    void attach(std::unique_ptr<Component> component);
    // Re-runs enable/disable for this subtree after its active state changed.
    void propagateActivation();

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool dontDestroyOnLoad_ = false;
    bool destroyPending_ = false;
    bool destroying_ = false;
    // Its colliders in the contacts pass: who listens here matters to physics only then.
    int bodies_ = 0;
    bool dead_ = false;
};

// Removes an object (with its children) or a component at the end of the
// frame, or `delay` game-clock seconds from now. Until then it still works.
void Destroy(Object* object, float delay = 0);
template <class T>
void Destroy(const Handle<T>& object, float delay = 0) {
    Destroy(static_cast<Object*>(object.get()), delay);
}
// Removes it now. Never on the object whose code is running (use Destroy).
void DestroyImmediate(Object* object);
// Keeps a root object alive across scene changes.
void DontDestroyOnLoad(GameObject* object);

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from qm::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    attach(std::move(component));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (T* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    for (GameObject* o : hierarchy(includeInactive))
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    for (GameObject* o : hierarchy(includeInactive))
        for (T* t : o->GetComponents<T>()) found.push_back(t);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T, class... Args> T* Component::AddComponent(Args&&... args) const {
    return gameObject_->AddComponent<T>(std::forward<Args>(args)...);
}
template <class T> T* Component::GetOrAddComponent() const { return gameObject_->GetOrAddComponent<T>(); }

} // namespace qm

#include "platform/Transform.h"
