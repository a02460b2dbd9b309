/*
 * Ties each scene name to its builder function. Nothing is built here: the manager receives the
 * functions themselves, to call when a scene is wanted.
 */
#include "scenes/GameScenes.h"

#include "core/Names.h"
#include "platform/SceneManager.h"

namespace scenes {

void registerGameScenes() {
    qm::SceneManager::registerScene(sceneName::start, buildStartScene);
    qm::SceneManager::registerScene(sceneName::season, buildSelectWorldScene);
    qm::SceneManager::registerScene(sceneName::index, buildSelectIndexScene);
    qm::SceneManager::registerScene(sceneName::play, buildGameplayScene);
}

} // namespace scenes
