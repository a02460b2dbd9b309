#pragma once
// The Mother Tree skill shop: sells charges of the five skills for coins and
// shows how many of each the player has. The same panel opens on the map
// board (after the defenders are chosen) and in the battle; whoever opens it
// sets what its OK and close buttons do. Coins and charges are the roster's
// and are stored by it at every purchase.
#include <array>
#include <functional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class TeemoSkillTable : public qm::Component {
public:
    // Counts of the skills, in slot order: lightning, blue buff, poison, storm, shield.
    qm::Handle<qm::ui::Label> numTeemoSkill1, numTeemoSkill2, numTeemoSkill3, numTeemoSkill4, numTeemoSkill5;
    // The panel that tells what each skill does.
    qm::Handle<qm::GameObject> panelTeemoInfo;
    // Set by the opener; either may be empty.
    std::function<void()> onClickClose;
    std::function<void()> onCLickOk;

    // An offer of the shop (the buy buttons 1-6).
    struct Offer {
        int price;       // coins
        int skillId;     // 0: one of every skill
        int units;       // charges added per skill
    };
    static const std::array<Offer, 6>& offers();
    // The price of offer 1-6 in coins; 0 for any other number.
    static int priceOf(int type);
    // Whether the coins cover offer `type` (1-6); false for any other number.
    static bool CheckCoin(int type);

    void OnEnable() override;

    // Shows the roster's counts (and, in the battle, refreshes the skill buttons).
    void updateTeemoSkill1();

    // Buttons.
    void BuySkill1();  // one more of every skill
    void BuySkill2();  // three lightnings
    void BuySkill3();  // three blue buffs
    void BuySkill4();  // three poisons
    void BuySkill5();  // three storms
    void BuySkill6();  // three shields
    void onClickOk();
    void onClickClose1();
    void press_btn_info_Teemo();
    void press_close_info_Teemo();

    // Whether the information panel is open (the Back key closes it first).
    bool isInfoShowing() const;

private:
    void buy(int type);
};
