#include "screens/SelectWorldManager.h"

#include "core/GS.h"
#include "core/Names.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "sound/SoundManager.h"
#include "screens/PopupAlert.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"

using namespace qm;

void SelectWorldManager::Start() {
    GS::setTimeScale(GS::TimeStatusValue::PLAYX1);
    // The advert request comes here once adverts are in the game.
    // The gift is shown once: the flag is stored as it shows, so leaving
    // without OK does not bring it back.
    const bool firstVisit = !KvUserInfo::IsShowGiftSkillFirst();
    if (giftSkillFirst) giftSkillFirst->SetActive(firstVisit);
    if (firstVisit) KvUserInfo::IsShowGiftSkillFirst(true);
    maxPassedLevelWorld = KvUserMap::Instance().getMaxPassedMapWordId();
    for (size_t i = 0; i < lockImg.size(); ++i)
        if (lockImg[i]) lockImg[i]->SetActive(!isWorldOpen(static_cast<int>(i)));
}

void SelectWorldManager::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    if (PopupAlert::closeTopmost()) return;
    if (giftSkillFirst && giftSkillFirst->activeSelf()) {
        giftSkillFirst->SetActive(false);
        return;
    }
    SceneManager::LoadScene(sceneName::start);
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

void SelectWorldManager::OnClickOkGiftSkillFirst() {
    SoundManager::playButtonCommon();
    if (giftSkillFirst) giftSkillFirst->SetActive(false);
}
