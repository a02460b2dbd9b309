#pragma once
// The two popups of a share, the same on the title and in the battle: the
// thanks with the reward line (tap it to read why there is none), where a
// desktop saved the picture with a button that opens its folder, and OK;
// or the share that did not happen, with OK. Builds the scene's
// SharingController with them, both popups hidden.
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class SharingController;

namespace scenes {

// The popups' button captions, for a screen whose language can switch.
struct SharePopupCaptions {
    qm::ui::Label* btnOpenFolder = nullptr;
    qm::ui::Label* btnOKShare = nullptr;
    qm::ui::Label* btnOKShareFail = nullptr;
};

SharingController* buildSharePopups(qm::GameObject* safeArea, SharePopupCaptions* captions = nullptr);

} // namespace scenes
