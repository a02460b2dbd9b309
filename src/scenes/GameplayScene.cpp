// The battle scene: the battle world (the map, the battle controller and its
// effects, the camera over the map) with the battle's screen on top.
#include "core/GS.h"
#include "scenes/BattleHud.h"
#include "scenes/BattleServices.h"
#include "scenes/GameScenes.h"
#include "scenes/BattleWorld.h"
#include "scenes/SceneKit.h"

namespace scenes {

void buildGameplayScene() {
    GS::ensureLoaded();
    kit::makeSoundManager();
    const BattleWorld world = buildBattleWorld();
    buildBattleServices(world, buildHud(world));
}

} // namespace scenes
