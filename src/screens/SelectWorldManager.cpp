#include "screens/SelectWorldManager.h"

#include "core/GS.h"
#include "core/Names.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "sound/SoundManager.h"
#include "storage/KvUserMap.h"

using namespace qm;

void SelectWorldManager::Start() {
    GS::setTimeScale(GS::TimeStatusValue::PLAYX1);
    // The advert request and the first visit's gift panel come here.
    maxPassedLevelWorld = KvUserMap::Instance().getMaxPassedMapWordId();
    for (size_t i = 0; i < lockImg.size(); ++i)
        if (lockImg[i]) lockImg[i]->SetActive(!isWorldOpen(static_cast<int>(i)));
}

void SelectWorldManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) SceneManager::LoadScene(sceneName::start);
}

bool SelectWorldManager::isWorldOpen(int id) const {
    return id >= 0 && id <= maxPassedLevelWorld && id < limitWorldMap;
}

void SelectWorldManager::OnClickSelectWorldBtn(int id) {
    if (!isWorldOpen(id)) return;
    SoundManager::playButtonCommon();
    KvUserMap::Instance().currentWorldLevel = id;
    StartCoroutine(IE_loadMapSelection());
}

Routine SelectWorldManager::IE_loadMapSelection() {
    // One frame for the button's press to show before the screen changes.
    co_await nextFrame();
    SceneManager::LoadScene(sceneName::index);
}

void SelectWorldManager::OnClickBack() {
    SoundManager::playButtonCommon();
    SceneManager::LoadScene(sceneName::start);
}
