#pragma once
// The play-time settings panel: a play period of up to 2 h 50 min and a
// freeze of 10 to 30 minutes after it, or no limit ("Ignore"). Shown by the
// title's Play and set-time buttons and by the gates before a battle; after
// the choice it either goes on to the next screen or just closes.
#include <functional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

class SetPlayingTime : public qm::Component {
public:
    static inline qm::Handle<SetPlayingTime> ins;
    // The title refreshes its countdown after every change (set by its scene).
    static inline std::function<void()> refreshStartMenu;

    // ---- wired in the scene ----
    qm::Handle<qm::ui::Dropdown> dropdownPlayTimeHour;   // 0, 1, 2 hours
    qm::Handle<qm::ui::Dropdown> dropdownPlayTimeMin;    // 0, 10, ... 50 minutes
    qm::Handle<qm::ui::Dropdown> dropdownFreezeTimeMin;  // 10, 15, ... 30 minutes
    qm::Handle<qm::ui::Toggle> toggleDontAskAgain;
    qm::Handle<qm::ui::Label> textBtnSet, textBtnIgnore;
    // The object shown and hidden (the panel with its veil); this object when none.
    qm::Handle<qm::GameObject> panel;

    bool isSetAndPlay = true;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void setPlayAfterSet();
    void setNotPlayAfterSet();
    void press_SetTime();
    void press_Ignore();
    void press_closeBtn();
    void IgnoreAndPlay(bool dontAsk);
    void GoToNextScene();

    // The current settings put into the choice lists.
    void showStoredChoice();

private:
    void hidePanel();
    void afterChoice();
};
