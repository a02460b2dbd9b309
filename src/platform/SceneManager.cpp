/*
 * Maps scene names to builder functions and switches between them by handing Engine::changeScene a
 * callback that sets the active name and runs the builder. The table and the active name live in
 * one function-local static, built on first use, so a scene can be registered even during static
 * initialisation. LoadScene refuses a name that was not registered before it.
 */
#include "platform/SceneManager.h"

#include <map>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace qm {

namespace {

struct Scenes {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::string active;
};

Scenes& scenes() {
    static Scenes s;
    return s;
}

} // namespace

void SceneManager::registerScene(std::string name, Builder builder) {
    scenes().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::hasScene(std::string_view name) { return scenes().builders.contains(name); }

std::vector<std::string> SceneManager::sceneNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : scenes().builders) names.push_back(name);
    return names;
}

bool SceneManager::LoadScene(std::string_view name) {
    Scenes& s = scenes();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        Log::error("Scene '" + std::string(name) + "' couldn't be loaded: no scene of that name");
        return false;
    }
    // The builder is looked up again when the change runs, in case the scene
    // was registered anew in between.
    Engine::changeScene([target = it->first] {
        Scenes& now = scenes();
        // Set before the builder runs, so a builder that calls GetActiveScene() gets its own
        // scene.
        now.active = target;
        auto found = now.builders.find(target);
        // An empty std::function would throw when called, so it is skipped.
        if (found != now.builders.end() && found->second) found->second();
    });
    return true;
}

Scene SceneManager::GetActiveScene() { return Scene{scenes().active}; }

void SceneManager::clear() {
    Scenes& s = scenes();
    s.builders.clear();
    s.active.clear();
}

} // namespace qm
