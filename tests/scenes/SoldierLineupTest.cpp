// The soldiers' lineup is where their looks are checked by eye: it must
// show every kind and every effect, keep replaying the effects that end
// themselves without piling them up, and run without complaint.
#include "scenes/SoldierLineup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Template.h"

namespace {

using namespace qm;

class SoldierLineup : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        saved_ = Resources::root();
        Resources::setRoot(QM_DEFAULT_ASSETS_DIR);
        Templates::clearCache();
    }
    void TearDown() override {
        Engine::reset();
        Templates::clearCache();
        Resources::setRoot(saved_);
    }

    static int live(const std::string& name) {
        int n = 0;
        for (const auto& o : Engine::objects())
            if (!o->destroyPending() && (o->name == name || o->name == name + "(Clone)")) ++n;
        return n;
    }

    std::string saved_;
};

TEST_F(SoldierLineup, ShowsEveryKindAndEveryEffectWithoutAComplaint) {
    for (auto build : {scenes::buildSoldierLineup, scenes::buildSoldierLineupClose}) {
        LogCapture log;
        build();
        Engine::runFor(0.5);
        for (const char* kind : {"scout", "shieldbearer", "knight", "ironclad", "hawkrider", "captain", "warlord"})
            EXPECT_EQ(live(kind), 2) << kind;
        // Two in the rows of kinds, eight wearing effects, one under the strike.
        EXPECT_EQ(live("footman"), 11);
        for (const char* effect : {"nunu_buff_ice_half", "nunu_buff_ice_full", "aixi_buff_slow", "aixi_buff_slow_full",
                                   "buff_burning", "TimoEff_shock", "TimoEff_poison", "TimoEff_wind", "TimoEff_Atk",
                                   "timo_wound", "monster_dead"})
            EXPECT_EQ(live(effect), 1) << effect;
        // Replayed again and again, the one-shots never pile up.
        Engine::runFor(6.0);
        for (const char* effect : {"TimoEff_Atk", "timo_wound", "monster_dead"}) EXPECT_LE(live(effect), 1) << effect;
        for (const LogLine& line : log.lines()) ADD_FAILURE() << line.text;
        Engine::reset();
    }
}

} // namespace
