#pragma once
// The battle's world, shared by the play scene and the headless simulator:
// the map with its camera, tables, builder and battle controller, the
// effect registry with the lives counter and the range ring, the Mother
// Tree's skills, and the battle's physics layers. No HUD: the play scene's
// buildHud adds the screens and wires their panels into these controllers.
#include "scenes/MapView.h"

class GridController;
class GamePlayController;
class skill_timo_controller;
class HPTimo;

namespace scenes {

struct BattleWorld {
    MapView view;
    GridController* grid = nullptr;
    GamePlayController* play = nullptr;
    skill_timo_controller* skills = nullptr;
    HPTimo* lives = nullptr;
};

// For the current world and map of the progress record; the battle starts
// once the map builder hands the level over (within the first frames).
BattleWorld buildBattleWorld();

} // namespace scenes
