#pragma once
// The battle screen's popups and small panels beside the HUD: the options
// popup, the win screen's rating request, its share hint, one gift entry of
// the win screen, and the next-wave preview under the counters.
#include "platform/GameObject.h"
#include "platform/ui/Label.h"

class UIController;
class TopbarUIController;
class LanguagePlayScene;
class NextWavePreview;

namespace scenes {

// The options popup (hidden): sound, resume, replay, the skill shop, rating, menu.
void buildOptionsPopup(qm::GameObject* safeArea, TopbarUIController* bar, LanguagePlayScene* lang);
// The rating request (hidden) over the win screen; it carries a RatePopup.
void buildRatePopup(qm::GameObject* safeArea, UIController* ui, LanguagePlayScene* lang);
// The gift entry the win screen copies per gift, under a hidden holder; a GiftItem.
qm::GameObject* buildGiftEntry(qm::GameObject* holder);
// The next wave's soldiers, under the counters at the top left (hidden).
void buildWavePreview(qm::GameObject* safeArea, NextWavePreview* preview);

// One of the Mother Tree skills' icons on a face: 1 shield, 2 blue buff,
// 3 storm, 4 poison, 5 lightning (the skill bar's order).
void drawSkillIcon(qm::GameObject* face, int button);
// The skill bar's button of a skill slot (0 lightning ... 4 shield).
int skillButtonOfSlot(int slot);

// The caption label of a button made by the scene kit.
qm::ui::Label* captionOf(qm::GameObject* button, const char* labelName);

} // namespace scenes
