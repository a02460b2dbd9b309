#pragma once
// The panel of the enforced break: how long the play period was, and the
// time left until the freeze ends (then "you can play now").
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class EndPlaytime : public qm::Component {
public:
    qm::Handle<qm::ui::Label> textPlaytimeEnd, textDoneYouCanPlay, textTimeCountDown;
    // The object shown and hidden (the panel with its veil); this object when none.
    qm::Handle<qm::GameObject> panel;

    void OnEnable() override;
    void Update() override;
    void press_OK();
};
