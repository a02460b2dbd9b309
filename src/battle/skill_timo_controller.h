#pragma once
// The Mother Tree's five skill buttons: counts owned, the buy markers, the
// skill shop, and firing a skill (its visual at once, its effect half a game
// second later through GridController::UseTimoSkill).
//
//   81001 lightning  press_skill_5   slot 0
//   82001 blue buff  press_skill_2   slot 1
//   83001 poison     press_skill_4   slot 2
//   84001 storm      press_skill_3   slot 3
//   85001 shield     press_skill_1   slot 4
//
// Labels, markers and visuals are wired by the HUD and may be none.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Template.h"

#include <array>
#include <memory>

namespace qm::ui {
class Label;
}

class skill_timo_controller : public qm::Component {
public:
    static inline skill_timo_controller* instance = nullptr;

    using TemplateRef = std::shared_ptr<const qm::Template>;
    TemplateRef skill_1_shield, skill_2_BuffHero, skill_3_wind, skill_4_poison, skill_5_atk;
    qm::Handle<qm::ui::Label> text_skill_1, text_skill_2, text_skill_3, text_skill_4, text_skill_5;
    // Buy markers, in button order (press_skill_1 first).
    std::array<qm::Handle<qm::GameObject>, 5> Add_skill;
    qm::Handle<qm::ui::Label> LevelText;
    qm::Vector3 posTeemoSkill{0, 27, 0};
    // (The skill shop itself is opened through BattleScreens.)

    // Registered from creation, so the HUD built in the same frame reaches it.
    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;

    void press_skill_1();  // shield
    void press_skill_2();  // blue buff
    void press_skill_3();  // storm
    void press_skill_4();  // poison
    void press_skill_5();  // lightning
    void RefreshShowSkillTimo();
    void showPopupBuySkill();
    void resumeAfterCloseTimoSkill();
    void AddTimoSkill();

    // The skill id behind a button (1..5), and the button of a skill id.
    static int skillOfButton(int button);
    static int buttonOfSkill(int id);

private:
    void pressSkill(int button);
    qm::Routine IE_useSkill(int id);
    qm::Handle<qm::ui::Label>& labelOfButton(int button);
};

// On a count label: shows the count of slot id_order before its first frame.
class SetTextSkillTimoAtStartGame : public qm::Component {
public:
    int id_order = 0;
    void Start() override;
};
