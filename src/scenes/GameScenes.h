#pragma once
// The game's four scenes: their builders create each scene's objects and
// panels and wire the controllers' references, as a scene editor would save
// them. registerGameScenes() puts them in the SceneManager under their names.

namespace scenes {

void buildStartScene();
void buildSelectWorldScene();
void buildSelectIndexScene();
void buildGameplayScene();

void registerGameScenes();

} // namespace scenes
