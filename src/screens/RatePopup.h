#pragma once
// The win screen's request to rate the game: Rate opens the game's store
// page and pays 5 coins once (the game is marked rated at the same moment,
// so no restart can pay twice); "I'll do it later" closes it. After rating
// only its Close button is left, and its texts thank the player.
#include "screens/Rating.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/ui/Label.h"

class RatePopup : public qm::Component {
public:
    qm::Handle<qm::GameObject> RateButton, RemindButton, CloseButton;
    qm::Handle<qm::ui::Label> textRate, textPlusCoin;

    static constexpr int kCoinsForRating = rating::kCoins;

    void Start() override;

    void Rate();
    void Close();
    // Shows the win screen's share hint when the player never dismissed it.
    void checkShowPopupGuideShare();

private:
    qm::Routine IE_thank();
};
