// The battle's markers and the Mother Tree's skill visuals: the ones the
// battle copies once end by their own playback, the spawn puff that the
// battle shows again only hides itself, and the ones the battle keeps and
// moves stay until it takes them away.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Resources.h"
#include "platform/Template.h"

namespace {

using namespace qm;

class BattleMarkers : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        saved_ = Resources::root();
        Resources::setRoot(QM_DEFAULT_ASSETS_DIR);
    }
    void TearDown() override {
        Engine::reset();
        Templates::clearCache();
        Resources::setRoot(saved_);
    }
    std::string saved_;
};

enum class End { Removed, Hidden, Stays };

TEST_F(BattleMarkers, EachEndsTheWayTheBattleUsesIt) {
    struct Case {
        const char* path;
        End end;
        double withinSeconds;
    } cases[] = {
        {"Effects/world_effect/block", End::Removed, 1.5},
        {"Effects/world_effect/levelup", End::Removed, 2},
        {"Effects/world_effect/MoveBuffedItem", End::Removed, 1.5},
        {"Effects/world_effect/genmonster", End::Hidden, 1.5},
        {"Effects/timo_skill/skill_1_shield", End::Removed, 2},
        {"Effects/timo_skill/skill_2_BuffHero", End::Removed, 2},
        {"Effects/timo_skill/skill_3_wind", End::Removed, 2},
        {"Effects/timo_skill/skill_4_poison", End::Removed, 2},
        {"Effects/timo_skill/skill_5_atk", End::Removed, 2},
        {"Effects/world_effect/ui_icon_target", End::Stays, 5},
        {"Effects/world_effect/upgradeHero", End::Stays, 5},
        {"Effects/world_effect/startGameLight", End::Stays, 5},
        {"Effects/world_effect/startTable", End::Stays, 5},
        {"Effects/world_effect/heroSelectingSky", End::Stays, 5},
        {"Effects/world_effect/PointObj", End::Stays, 5},
        {"Effects/effect_002/TimoEff_shield", End::Stays, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* copy = Instantiate(c.path);
        ASSERT_NE(copy, nullptr);
        Handle<GameObject> alive(copy);
        Engine::runFor(c.withinSeconds);
        switch (c.end) {
        case End::Removed: EXPECT_FALSE(alive); break;
        case End::Hidden:
            ASSERT_TRUE(alive);
            EXPECT_FALSE(alive->activeSelf());
            // Shown again for the next spawn, it plays and hides once more.
            alive->SetActive(true);
            Engine::runFor(c.withinSeconds);
            ASSERT_TRUE(alive);
            EXPECT_FALSE(alive->activeSelf());
            break;
        case End::Stays:
            ASSERT_TRUE(alive);
            EXPECT_TRUE(alive->activeSelf());
            Destroy(alive.get());
            break;
        }
        Engine::runFrames(1);
    }
}

} // namespace
