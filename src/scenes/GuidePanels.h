#pragma once
// The tutorial's panels: the pointer bubbles with their arrows, the waiting
// line, the top bar's and the camera's guides and the Mother Tree's skill
// hint in the battle, and the pointer of the map board. Every panel lets
// taps through except its own buttons, so the tutorial never stands
// between the player and the map.
#include <string>

#include "platform/GameObject.h"

class GuideController;
class GuideMapController;
class LanguagePlayScene;
class LanguageIndexScene;
class HeroInfoTable;

namespace scenes {

// The battle's tutorial over the HUD (built last, so it draws on top); the
// strike skill's button is what the Mother Tree's hint points at.
GuideController* buildBattleGuide(qm::GameObject* safeArea, LanguagePlayScene* lang, qm::GameObject* strikeSkillButton);

// The map board's tutorial pointer, over the defender table, the skill
// table and the defender sheet, whose buttons it points at.
GuideMapController* buildMapGuide(qm::GameObject* safeArea, LanguageIndexScene* words, HeroInfoTable* sheet,
                                  qm::GameObject* heroTable, qm::GameObject* skillTable);

// The first object named `name` under `root` (itself included), hidden or not.
qm::GameObject* findDeep(qm::GameObject* root, const std::string& name);

} // namespace scenes
