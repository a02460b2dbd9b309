#include "scenes/BattleWorld.h"

#include "battle/BattleLayers.h"
#include "battle/GamePlayController.h"
#include "battle/GridController.h"
#include "battle/HPTimo.h"
#include "battle/skill_timo_controller.h"
#include "map/Map.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "scenes/SceneKit.h"

using namespace qm;

namespace scenes {
namespace {

// The Mother Tree's lives: a large white number with a dark outline colour,
// lifted over the tree by the map builder.
HPTimo* makeLivesCounter() {
    GameObject* counter = GameObject::Create("TimoHP");
    auto* text = counter->AddComponent<TextMesh>();
    text->height = 6;
    text->color = kit::rgb("#fff4d6");
    text->faceCamera = true;
    auto* lives = counter->AddComponent<HPTimo>();
    lives->tmesh = text;
    return lives;
}

// A flat ring of unit radius on the ground; the battle scales it to the
// selected defender's range.
GameObject* makeRangeRing() {
    GameObject* ring = GameObject::Create("HeroSelectingSky");
    auto* mesh = ring->AddComponent<MeshRenderer>();
    MeshPart disc;
    disc.name = "range";
    disc.shape = MeshShape::Cylinder;
    disc.scale = {2, 0.02f, 2};
    disc.position = {0, 0.05f, 0};
    disc.color = {0.55f, 0.9f, 1.0f, 0.28f};
    disc.emissive = 0.4f;
    MeshPart rim = disc;
    rim.name = "rim";
    rim.scale = {2.04f, 0.01f, 2.04f};
    rim.color = {0.85f, 1.0f, 1.0f, 0.5f};
    mesh->parts = {rim, disc};
    ring->SetActive(false);
    return ring;
}

} // namespace

BattleWorld buildBattleWorld() {
    declareBattleLayers();
    BattleWorld world;
    // The effect registry and the lives counter exist before the map hands
    // over, so the battle finds them when it sets the level up.
    GameObject* registry = GameObject::Create("GamePlayController");
    world.play = registry->AddComponent<GamePlayController>();
    world.lives = makeLivesCounter();
    world.play->TimoHP = world.lives->gameObject();
    world.play->heroSelectingSky = makeRangeRing();

    world.view = buildMapView();
    world.grid = GridController::instance;

    world.skills = GameObject::Create("SkillTimo")->AddComponent<skill_timo_controller>();
    return world;
}

} // namespace scenes
