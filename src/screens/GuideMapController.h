#pragma once
// The first map's tutorial on the map board: when the new player picks the
// first map it opens the first defender's sheet with a welcome, then points
// at the defender table's next button, then at the Mother Tree skills' OK.
// Picking any other map first, or choosing other defenders than the first
// one alone, ends the tutorial for good.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

class HeroInfoTable;

class GuideMapController : public qm::Component {
public:
    static inline qm::Handle<GuideMapController> instance;

    // ---- set in the scene ----
    qm::Handle<qm::GameObject> guidePanel;  // the pointer (see guidePointer in GuideController.h)
    qm::Handle<qm::ui::RectTransform> buttonOKInfoHero, buttonOKHeroSelect, buttonOKTeemoSkillSelect;
    // The pointer's words, one group shown at a time (each label's object).
    qm::Handle<qm::GameObject> textWelcome, textInfoHero, textHeroGuide, textTeemoSkillGuide;
    qm::Handle<HeroInfoTable> panelHeroInfo;

    // The first defender, whose sheet the tutorial opens.
    static constexpr int kFirstHero = 40011;

    void Awake() override;
    void OnDestroy() override;

    // The tutorial has not been finished and the first map is the current one.
    bool canShowGuide() const;

    void showGuideInfoHero();
    void showGuideSelectHero();
    void showGuideSelectTeemoSkill();
    void disableGuidePanel();

    // The hooks for the map board's screens: nothing without a tutorial controller.
    static void onMapPicked();
    static void onHeroInfoClosed();
    static void onHeroChoiceConfirmed();
    static void onSkillChoiceConfirmed();

private:
    void showOnly(const qm::Handle<qm::GameObject>& a, const qm::Handle<qm::GameObject>& b = {});
    void pointAt(const qm::Handle<qm::ui::RectTransform>& button);
};
