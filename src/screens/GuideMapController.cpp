/*
 * Leads a new player through the map board by pointing at one confirm button after another. The
 * board's screens call the static hooks in order, from map picked to skill choice confirmed, and
 * each forwards to the live instance. The three show methods ask canShowGuide again, so changing
 * the map or finishing the tutorial silences the rest.
 */
#include "screens/GuideMapController.h"

#include <vector>

#include "core/GS.h"
#include "platform/Log.h"
#include "screens/GuideController.h"
#include "screens/HeroInfoTable.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"

using namespace qm;

void GuideMapController::Awake() {
    instance = this;
    if (guidePanel) guidePanel->SetActive(false);
}

void GuideMapController::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool GuideMapController::canShowGuide() const {
    const KvUserMap& progress = KvUserMap::Instance();
    return GS::guideStep == 0 && progress.currentWorldLevel == 0 && progress.currentMapLevel == 0;
}

void GuideMapController::showOnly(const Handle<GameObject>& a, const Handle<GameObject>& b) {
    // With b left empty only a's group shows: an empty handle could match only an unset group, and
    // those are skipped.
    for (const Handle<GameObject>* group : {&textWelcome, &textInfoHero, &textHeroGuide, &textTeemoSkillGuide})
        if (*group) (*group)->SetActive(group->get() == a.get() || group->get() == b.get());
}

void GuideMapController::pointAt(const Handle<ui::RectTransform>& button) {
    if (!guidePanel) return;
    guidePanel->SetActive(true);
    if (button) guidePointer::pointAtElement(guidePanel.get(), button.get());
}

void GuideMapController::showGuideInfoHero() {
    // Also taken when guideStep is no longer 0, not just on another map.
    if (!canShowGuide()) {
        // Another map first: the player needs no tutorial.
        GS::FinishGuide();
        return;
    }
    if (HeroInfoTable* sheet = panelHeroInfo.get()) sheet->showSheet(kFirstHero, 1, false);
    showOnly(textWelcome, textInfoHero);
    pointAt(buttonOKInfoHero);
}

void GuideMapController::showGuideSelectHero() {
    if (!canShowGuide()) return;
    // The whole list is compared, so {40011} passes while an empty list, or 40011 with a second
    // defender, ends the tutorial.
    if (HeroManage::Instance().heroList != std::vector<int>{kFirstHero}) {
        Log::warning("showGuideSelectHero() but defender list not contain Heiha, need finish Guide");
        GS::FinishGuide();
        // The pointer may still be up from showGuideInfoHero, so it is hidden along with ending
        // the tutorial.
        disableGuidePanel();
        return;
    }
    showOnly(textHeroGuide);
    pointAt(buttonOKHeroSelect);
}

void GuideMapController::showGuideSelectTeemoSkill() {
    if (!canShowGuide()) return;
    showOnly(textTeemoSkillGuide);
    pointAt(buttonOKTeemoSkillSelect);
}

void GuideMapController::disableGuidePanel() {
    if (guidePanel) guidePanel->SetActive(false);
}

void GuideMapController::onMapPicked() {
    if (GuideMapController* g = instance.get()) g->showGuideInfoHero();
}
void GuideMapController::onHeroInfoClosed() {
    if (GuideMapController* g = instance.get()) g->showGuideSelectHero();
}
void GuideMapController::onHeroChoiceConfirmed() {
    if (GuideMapController* g = instance.get()) g->showGuideSelectTeemoSkill();
}
void GuideMapController::onSkillChoiceConfirmed() {
    if (GuideMapController* g = instance.get()) g->disableGuidePanel();
}
