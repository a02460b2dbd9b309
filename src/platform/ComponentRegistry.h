#pragma once
// Component kinds by name, so templates attach components by data:
//
//     "components": [{"type": "MonsterModel", "settings": {"speed": 3}}]
//
// A kind is registered with a function that reads its settings onto a fresh
// component. Loading a template makes one configured component per entry (a
// prototype, made once), and every copy of the template gets a copy of it;
// so registered kinds must be copyable, and Instantiate(original) can copy
// them too.
//
//     ComponentRegistry::add<MonsterModel>("MonsterModel", [](MonsterModel& m, const TemplateSettings& s) {
//         s.read("speed", m.speed);
//     });
//
// The game registers its kinds from one explicit call (registerGameComponents()
// in the game library) made by the app, the tools and the tests before any
// template is loaded; not from static initialisers, which the linker drops
// from static libraries and which run in no fixed order. The engine's own
// kinds ("Camera", "Light", and every built-in component for copying) are
// there from the first use.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/GameObject.h"
#include "platform/TemplateSettings.h"

namespace qm {

class ComponentRegistry {
public:
    // Makes a configured, unattached component from a template's settings.
    using Factory = std::function<std::unique_ptr<Component>(const TemplateSettings& settings)>;
    // Attaches a copy of `original` to `target`.
    using Copier = Component* (*)(const Component& original, GameObject& target);

    // Registers (or replaces) a kind by name; `configure` reads the settings.
    template <class T>
    static void add(std::string typeName, std::function<void(T&, const TemplateSettings&)> configure = {});
    // Lets Instantiate(original) copy a kind that templates don't name.
    template <class T>
    static void addCopyable();

    static bool has(std::string_view typeName);
    static std::vector<std::string> typeNames();
    // A configured prototype, or nullptr for an unknown name (not logged here).
    static std::unique_ptr<Component> make(std::string_view typeName, const TemplateSettings& settings);
    // Attaches a copy of `original` to `target`; nullptr when its exact kind is not registered.
    static Component* copy(const Component& original, GameObject& target);
    static void remove(std::string_view typeName);

private:
    static void addFactory(std::string typeName, Factory factory);
    static void addCopier(std::type_index type, Copier copier);
};

namespace detail {
template <class T>
Component* copyComponent(const Component& original, GameObject& target) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from qm::Component");
    static_assert(std::is_copy_constructible_v<T>,
                  "templates copy their components: give the kind a usable copy constructor");
    return target.AddComponent<T>(static_cast<const T&>(original));
}

template <class T>
ComponentRegistry::Factory factoryFor(std::function<void(T&, const TemplateSettings&)> configure) {
    return [configure = std::move(configure)](const TemplateSettings& settings) {
        auto c = std::make_unique<T>();
        if (configure) configure(*c, settings);
        return std::unique_ptr<Component>(std::move(c));
    };
}
} // namespace detail

template <class T>
void ComponentRegistry::addCopyable() {
    addCopier(std::type_index(typeid(T)), &detail::copyComponent<T>);
}

template <class T>
void ComponentRegistry::add(std::string typeName, std::function<void(T&, const TemplateSettings&)> configure) {
    addCopyable<T>();
    addFactory(std::move(typeName), detail::factoryFor<T>(std::move(configure)));
}

} // namespace qm
