#pragma once
// A small battle for soldiers and trees: the battle controller and the
// effect registry on one object, a soldier table of our own, marker
// templates for the effects (so a test counts what was shown), and soldiers
// built the way the wave generator builds them (named with their id, tagged
// "enemy", a "Dummy3D" model child with a capsule and an animator).
#include "battle/GamePlayController.h"
#include "battle/GridController.h"
#include "battle/HealthBarController.h"
#include "battle/ItemModel.h"
#include "battle/MonsterModel.h"
#include "core/GS.h"
#include "data/ItemData.h"
#include "data/MonsterData.h"
#include "map/Map.h"
#include "map/MapItem.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Template.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace monstertest {

constexpr double kFrame = 1.0 / 60.0;

// speed 48 table units = 10 scene units a second.
inline constexpr const char* kMonsterRows =
    "id,resource,action,hp,speed,mushroom,gold,damage,resistance\n"
    "soldiers,model,template,health,speed,mushrooms,unused,unused,unused\n"
    "100101,soldier_scout,scout,100,48,8,0,1,0\n"
    "100102,soldier_runner,runner,100,50,5,0,1,0\n"
    "100103,soldier_giant,giant,1000,24,30,0,1,0\n";

inline constexpr const char* kItemRows =
    "id,armtPath,armtName,hp,mushroom,gold,buffType,buffEffect,buffTime\n"
    "trees,folder,model,fill,mushrooms,unused,unused,tenths,unused\n"
    "20001,Map/MapItem/Item,fern_clump,1000,20,0,0,0,0\n"
    "20003,Map/MapItem/Item,birch_sapling,2000,30,0,0,0,0\n";

// A template that is just a named, empty object: a stand-in for an effect.
inline std::shared_ptr<const qm::Template> marker(const std::string& name) {
    return qm::Template::parse("{\"name\": \"" + name + "\"}", "test/" + name, name);
}

// Live objects with that name (copies included), not about to go.
inline int countLive(const std::string& name) {
    int n = 0;
    for (const auto& o : qm::Engine::objects())
        if (!o->destroyPending() && (o->name == name || o->name == name + "(Clone)")) ++n;
    return n;
}

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        qm::Engine::reset();
        savedRoot_ = qm::Resources::root();
        qm::Resources::setRoot(QM_DEFAULT_ASSETS_DIR);
        qm::Templates::clearCache();
        MonsterData::Instance().loadFromText(kMonsterRows);
        monster_effects::seed(7);

        qm::GameObject* hub = qm::GameObject::Create("Battle");
        gc = hub->AddComponent<GridController>();
        gp = hub->AddComponent<GamePlayController>();
        gc->difficult = 1;
        gc->teemoHP = 10;
        gc->currentMushroom = 0;
        gp->slowDownIce = marker("SlowVisual");
        gp->slowDownIceFull = marker("FullSlowVisual");
        gp->burningEffect = marker("BurnVisual");
        gp->TimoEffect_shock = marker("ShockVisual");
        gp->timoEffect_poison = marker("PoisonCloud");
        gp->timoEffect_wind = marker("WindVisual");
        gp->timoEffect_atk = marker("StrikeVisual");
        gp->timoWound = marker("WoundVisual");
        gp->monsterDeadEffect = marker("DeadVisual");
        gp->upManaItem = marker("Sparkle");
    }

    void TearDown() override {
        GridController::onBattleEvent = nullptr;
        qm::Engine::reset();
        MonsterData::reset();
        qm::Templates::clearCache();
        qm::Resources::setRoot(savedRoot_);
    }

    // A soldier of `id` at the spawn cell of path `path` (from 1), in the
    // monster list; it starts on the next frame.
    MonsterModel* spawn(int id, int path = 1) {
        const qm::Vector2 first = gc->listPath.at(static_cast<size_t>(path - 1)).front();
        const qm::Vector3 anchor = GridController::cellAnchor(static_cast<int>(first.x), static_cast<int>(first.y));
        qm::GameObject* o = qm::GameObject::Create(std::to_string(id) + "(Clone)");
        o->tag = "enemy";
        o->transform()->setPosition({anchor.x, 0.01f, anchor.z});
        qm::GameObject* model = qm::GameObject::Create("Dummy3D", o->transform());
        model->tag = "enemy";
        auto* capsule = model->AddComponent<qm::CapsuleCollider>();
        capsule->center = {0, 4, 0};
        capsule->radius = 2;
        capsule->height = 8;
        model->AddComponent<qm::Animator>();
        auto* m = o->AddComponent<MonsterModel>();
        m->pathNum = path;
        m->cellNum = 0;
        gc->monsterList.emplace_back(m);
        return m;
    }

    // Steps frames until the condition holds or the frames run out; true when it held.
    template <class Pred>
    bool stepUntil(Pred pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            qm::Engine::step(kFrame);
        }
        return pred();
    }

    static void seconds(double s) { qm::Engine::runFor(s, kFrame); }

    GridController* gc = nullptr;
    GamePlayController* gp = nullptr;

private:
    std::string savedRoot_;
};

} // namespace monstertest
