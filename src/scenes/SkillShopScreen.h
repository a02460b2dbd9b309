#pragma once
// The Mother Tree skill shop's panel, built under a screen's safe area: the
// five skills with their counts and prices, the "one of each" offer, the
// information panel, and the OK and close buttons. The panel starts hidden;
// the opener sets the controller's onCLickOk / onClickClose and shows it
// (its game object is the panel's root).
#include "platform/GameObject.h"

class TeemoSkillTable;

namespace scenes {

TeemoSkillTable* buildTeemoSkillTable(qm::GameObject* safeArea);

} // namespace scenes
