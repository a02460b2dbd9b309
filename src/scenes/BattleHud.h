#pragma once
// The battle's screen over the battle world: the wave counter, mushroom
// purse and lives at the top left, the map's name at the top, play/pause,
// speed and Menu at the top right, the Mother Tree's five skill buttons at
// the bottom right, the build and upgrade panels that open beside a tapped
// cell, the small defender sheet, and the win and fail screens. It wires the
// battle controller's panel fields, the skill buttons' controller and the
// tap routing's selection marker, and puts the range ring into the world.
#include "platform/GameObject.h"
#include "scenes/BattleWorld.h"

class UIController;
class TopbarUIController;
class skill_timo_controller;

namespace scenes {

struct BattleHud {
    qm::GameObject* canvas = nullptr;
    qm::GameObject* safeArea = nullptr;
    UIController* ui = nullptr;
    TopbarUIController* topbar = nullptr;
    skill_timo_controller* skills = nullptr;
};

// Builds the HUD over a battle world and wires its controllers' panels.
BattleHud buildHud(const BattleWorld& world);

// The build button the battle copies once per chosen defender into the build
// panel: a frame, the defender's picture (a plate with the initial while the
// picture is missing), and the price. It carries a HeroButton.
qm::GameObject* makeHeroButtonPrototype(qm::GameObject* parent);

} // namespace scenes
