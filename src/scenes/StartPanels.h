#pragma once
// The title screen's buttons and panels around the Play button: the sound
// pair, the language popup, the play-time button, sharing with its hint,
// rating with its thank-you panel and the publisher's link. Each builder
// wires what it makes into the screen's controller and its language labels.
#include "platform/GameObject.h"

class StartGame;
class LanguageStartScene;

namespace scenes::start {

// The Share and Rate buttons under Play, in the title column.
void buildMenuRow(qm::GameObject* column, StartGame* game, LanguageStartScene* texts);
// The round buttons in the top-right corner: play time (or the countdown of
// the current period in its place), language, sound.
void buildCornerButtons(qm::GameObject* safeArea, StartGame* game, LanguageStartScene* texts);
// The play-time settings panel and its language labels.
void buildPlayTimeSettings(qm::GameObject* safeArea, StartGame* game);
// The publisher's link in the bottom-right corner.
void buildPublisherLink(qm::GameObject* safeArea, StartGame* game, LanguageStartScene* texts);
// The share hint beside the Share button (hidden until it is due).
void buildShareHint(qm::GameObject* column, StartGame* game, LanguageStartScene* texts);
// The thank-you panel after rating.
void buildThankRatePanel(qm::GameObject* safeArea, StartGame* game, LanguageStartScene* texts);
// Sharing the title screen: the controller and its two popups (thanks with
// the reward, or the share that did not happen).
void buildSharing(qm::GameObject* safeArea, StartGame* game, LanguageStartScene* texts);
// The language popup with its three buttons (SetTxtLang).
void buildLanguagePopup(qm::GameObject* safeArea, StartGame* game, LanguageStartScene* texts);

} // namespace scenes::start
