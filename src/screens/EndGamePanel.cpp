/*
 * Starts one coroutine per star, each waiting out its own delay before showing its star, and
 * reloads the active scene on replay.
 */
#include "screens/EndGamePanel.h"

#include <string>

#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "sound/SoundManager.h"

using namespace qm;

void EndGamePanel::SetStar(int numStar) {
    // The bound on star.size() keeps a larger numStar from indexing past the list. Star 0 waits 1
    // second, star 1 waits 1.5.
    for (int i = 0; i < numStar && i < static_cast<int>(star.size()); ++i)
        StartCoroutine(IE_showStar(i, static_cast<float>(i) * 0.5f + 1));
}

Routine EndGamePanel::IE_showStar(int i, float delay) {
    co_await seconds(delay);
    if (GameObject* s = star[static_cast<size_t>(i)].get()) s->SetActive(true);
}

void EndGamePanel::Replay() {
    SoundManager::playButtonCommon();
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void EndGamePanel::GoHome() {
    SoundManager::playButtonCommon();
    Log::info("load home screen");
}

void EndGamePanel::NextLevel() {
    SoundManager::playButtonCommon();
    Log::info("Go to nextLevel");
}
