/*
 * Builds a node of the scene tree, tears it down, and answers questions that depend on its
 * ancestors, such as whether it is active or about to go. Parent and child links live in the
 * Transforms, so walks go through transform_ and come back through gameObject_. A change of the
 * active flag flows from SetActive to propagateActivation, which refreshes the components of the
 * whole subtree. The static lookups scan the engine's object list and skip objects that are
 * inactive or pending destruction.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace qm {

// The Transform is wired by hand instead of through attach(), so it is neither registered with the
// engine nor refreshed here. components_ owns it in slot 0, and transform_ is a plain pointer to
// it.
GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    std::unique_ptr<Transform> t(new Transform());
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Newest first, the Transform last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::create(std::move(name), parent);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent_)
        if (!t->gameObject_->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Compared before and after the flip: under an inactive parent both are false, so the flag is
    // stored but no component is refreshed.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    if (was != activeInHierarchy()) propagateActivation();
}

void GameObject::propagateActivation() {
    // A refresh can run callbacks that destroy components, so handles are gathered first and
    // checked again before each use.
    std::vector<Handle<Component>> comps;
    for (GameObject* o : hierarchy(true))
        for (const auto& c : o->components_) comps.emplace_back(c.get());
    for (const Handle<Component>& h : comps) {
        Component* c = h.get();
        if (!c) continue;
        c->refresh();
        // An inactive object runs no routines.
        if (h && c->gameObject_ && !c->gameObject_->activeInHierarchy()) detail::Routines::stopAll(c);
    }
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    // Owner and list entry are in place before refresh(), so callbacks it runs can already reach
    // the object and its other components.
    components_.push_back(std::move(component));
    Engine::registerComponent(raw);
    raw->refresh();
}

GameObject* GameObject::parentObject() const {
    return transform_->parent_ ? transform_->parent_->gameObject_ : nullptr;
}

bool GameObject::destroyPending() const {
    for (const GameObject* o = this; o; o = o->parentObject())
        if (o->destroyPending_) return true;
    return false;
}

std::vector<GameObject*> GameObject::hierarchy(bool includeInactive) const {
    std::vector<GameObject*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(const_cast<GameObject*>(o));
        // Children are pushed in reverse so the first is popped first: children A and B, with A1
        // under A, give self, A, A1, B. A skipped child takes its subtree with it.
        const auto& kids = o->transform_->children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            const GameObject* k = (*it)->gameObject_;
            if (includeInactive || k->activeSelf_) stack.push_back(k);
        }
    }
    return out;
}

namespace {
bool findable(const GameObject* o) { return o->activeInHierarchy() && !o->destroyPending(); }
} // namespace

GameObject* GameObject::Find(std::string_view name) {
    const auto slash = name.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& o : Engine::objects())
            if (o->name == name && findable(o.get())) return o.get();
        return nullptr;
    }
    std::string_view path = name;
    // A slash was found, so the path is not empty. "/Root/Gun" and "Root/Gun" both give first
    // "Root" and rest "Gun".
    if (path.front() == '/') path.remove_prefix(1);
    const auto cut = path.find('/');
    const std::string_view first = path.substr(0, cut);
    const std::string_view rest = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    for (const auto& o : Engine::objects()) {
        if (o->parentObject() || o->name != first) continue;
        Transform* t = rest.empty() ? o->transform() : o->transform()->Find(rest);
        // A root that lacks the path, or leads to an object that is not findable, does not end the
        // search; a later root of the same name is tried.
        if (t && findable(t->gameObject())) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& o : Engine::objects())
        if (o->tag == tag && findable(o.get())) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (const auto& o : Engine::objects())
        if (o->tag == tag && findable(o.get())) found.push_back(o.get());
    return found;
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parentObject()) {
        Log::warning("DontDestroyOnLoad only keeps root objects; '" + object->name + "' has a parent");
        return;
    }
    object->dontDestroyOnLoad_ = true;
}

} // namespace qm
