#pragma once
// A small battlefield for the defenders' and attacks' tests: the shipped
// tables and templates, the battle's layer matrix, real physics contacts,
// and target dummies that are real soldiers (MonsterModel) standing still
// or walking in a straight line and counting what they take.
#include "battle/AttackModel.h"
#include "battle/GamePlayController.h"
#include "battle/BattleLayers.h"
#include "battle/GridController.h"
#include "battle/HeroModel.h"
#include "battle/MonsterModel.h"
#include "data/HeroData.h"
#include "data/SkillData.h"
#include "map/Map.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "platform/Time.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace herotest {

using qm::GameObject;
using qm::Vector3;

// A soldier that stands (or walks straight) and books every hit it takes,
// the focus factor included as a real soldier applies it.
class TargetDummy : public MonsterModel {
public:
    float hp = 1e9f;
    float taken = 0;
    int hits = 0;
    Vector3 velocity{0, 0, 0};

    void Start() override {}
    void Update() override {
        if (glm::length(velocity) > 0) transform()->setPosition(transform()->position() + velocity * qm::Time::deltaTime());
    }
    void damgeMonster(float damg, float criticalDam, bool /*isBuffing*/) override {
        if (dead_) return;
        taken += isFocusTarget() ? damg * criticalDam : damg;
        ++hits;
        if (taken >= hp) {
            dead_ = true;
            qm::Destroy(gameObject());
        }
    }

private:
    bool dead_ = false;
};

class Battlefield : public ::testing::Test {
protected:
    void SetUp() override {
        qm::Engine::reset();
        saved_ = qm::Resources::root();
        qm::Resources::setRoot(QM_DEFAULT_ASSETS_DIR);
        qm::Templates::clearCache();
        declareBattleLayers();
    }
    void TearDown() override {
        qm::Engine::reset();
        qm::Templates::clearCache();
        qm::Resources::setRoot(saved_);
        qm::Physics::resetLayerCollisions();
        qm::Time::setTimeScale(1);
    }

    // A soldier whose model is a capsule of `radius` round its feet's point.
    TargetDummy* dummy(Vector3 at, float radius = 3.0f) {
        GameObject* root = GameObject::Create("10001");
        root->tag = "enemy";
        root->transform()->setPosition(at);
        GameObject* model = GameObject::Create("Dummy3D", root->transform());
        model->tag = "enemy";
        auto* capsule = model->AddComponent<qm::CapsuleCollider>();
        capsule->center = Vector3(0, 5, 0);
        capsule->radius = radius;
        capsule->height = 10;
        return root->AddComponent<TargetDummy>();
    }

    // A tree standing on a cell: tagged "item", its own object takes the hits.
    TargetDummy* tree(Vector3 at) {
        GameObject* root = GameObject::Create("20001");
        root->tag = "item";
        root->transform()->setPosition(at);
        auto* box = root->AddComponent<qm::BoxCollider>();
        box->center = Vector3(0, 5, 0);
        box->size = Vector3(8, 10, 8);
        return root->AddComponent<TargetDummy>();
    }

    // A defender placed as the battle places it, through its first frame.
    HeroModel* place(int id, Vector3 at = Vector3(0)) {
        GameObject* o = qm::Instantiate("Map/MapItem/Hero/" + std::to_string(id), at, qm::identityRotation());
        EXPECT_NE(o, nullptr) << id;
        if (!o) return nullptr;
        qm::Engine::step(qm::Engine::kFixedStep);
        return o->GetComponent<HeroModel>();
    }

    // The defender's row with another skill chance (0: never, 1: always).
    void setSkillChance(HeroModel* hero, float chance) {
        rows_.push_back(*hero->heroData);
        rows_.back().skillper = chance;
        hero->heroData = &rows_.back();
    }

    GridController* controller() {
        if (!GridController::instance) GameObject::Create("GridController")->AddComponent<GridController>();
        return GridController::instance;
    }

    // The effect registry, with a plain stand-in for any marker whose art is
    // not in this tree, so the defenders' markers and buff visuals exist.
    GamePlayController* effects() {
        if (GamePlayController::instance) return GamePlayController::instance;
        qm::LogCapture quiet;
        auto* fx = GameObject::Create("GamePlayController")->AddComponent<GamePlayController>();
        const auto standIn = qm::Template::parse(R"({"name": "marker"})", "test/marker");
        for (auto* slot : {&fx->upgradableHero, &fx->buffHeroSoulaka, &fx->timoEffect_buff})
            if (!*slot) *slot = standIn;
        return fx;
    }

    static const Skill* skill(int id) { return SkillData::Instance().getSkillById(id); }
    static const Hero* hero(int id) { return HeroData::Instance().getHeroById(id); }

    // Steps frames until the condition holds or `seconds` of game time pass.
    static bool runUntil(const std::function<bool()>& done, float seconds) {
        const float end = qm::Time::time() + seconds;
        while (qm::Time::time() < end) {
            if (done()) return true;
            qm::Engine::step(qm::Engine::kFixedStep);
        }
        return done();
    }
    static void runSeconds(float seconds) { qm::Engine::runFor(seconds); }

    static int activeChildren(GameObject* holder) {
        int n = 0;
        for (qm::Transform* c : holder->transform()->children())
            if (c->gameObject()->activeSelf() && c->gameObject()->GetComponent<AttackModel>()) ++n;
        return n;
    }

    std::string saved_;
    std::deque<Hero> rows_;
};

} // namespace herotest
