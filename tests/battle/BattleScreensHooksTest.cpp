// What the battle tells the screens above it: the tutorial's moments, the
// defender sheet, and the sheet closed by the result.
#include "battle/BattleTestSupport.h"

#include "battle/HPTimo.h"
#include "platform/Log.h"

#include <fstream>

namespace {

using namespace battletest;

// Stands in for the game's screens and writes down what the battle tells them. The fixture
// installs a Recorder as BattleScreens::instance; the tests then play a battle and read the calls
// by count or by order. The defender sheet is kept as state rather than as a call, because the
// battle asks isHeroInfoShowing and must get an answer that matches what it opened and closed.
struct Recorder : BattleScreens {
    std::vector<std::string> calls;
    bool sheetOpen = false;
    int sheetHero = 0;
    float sheetBuff = 0;
    void guide1Monster2rdWave() override { calls.push_back("guide1Monster2rdWave"); }
    void guide1MonsterAppear() override { calls.push_back("guide1MonsterAppear"); }
    void ShowGuideTeemoSkill() override { calls.push_back("ShowGuideTeemoSkill"); }
    void checkGuideDestroyTree() override { calls.push_back("checkGuideDestroyTree"); }
    void checkGuide6() override { calls.push_back("checkGuide6"); }
    void pauseGame() override { calls.push_back("pauseGame"); }
    void showHeroInfo(int heroId, float buff) override {
        sheetOpen = true;
        sheetHero = heroId;
        sheetBuff = buff;
    }
    bool isHeroInfoShowing() override { return sheetOpen; }
    void heroInfoPressClose() override {
        sheetOpen = false;
        calls.push_back("heroInfoPressClose");
    }
    void ShowWinPopup(int, int, bool) override { calls.push_back("ShowWinPopup"); }
    void ShowFailPopup(int) override { calls.push_back("ShowFailPopup"); }
    size_t count(const std::string& call) const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), call)); }
};

class BattleHooks : public BattleTest {
protected:
    Recorder screens;
    void SetUp() override {
        BattleTest::SetUp();
        // Installed before any test calls start(), since the first tutorial call already arrives
        // during it.
        BattleScreens::instance = &screens;
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it, so the global pointer is
        // cleared before the battle is torn down.
        BattleScreens::instance = nullptr;
        BattleTest::TearDown();
    }
};

TEST_F(BattleHooks, TheTutorialHearsEachWaveTheCaptainAndTheCellActions) {
    // Two waves of one monster each: a scout, then 100151, which the table below makes a captain.
    // That separates what every wave reports from what only the captain does.
    writeWaves("10010101,4,1,1,100101_1\n10010102,4,1,2,100151_1\n");
    writeCsv("Monster", "id,resource,action,hp,speed,mushroom,gold,damage,resistance\n",
             "100101,soldier_scout,scout,1200,96,8,0,1,0\n100151,boss_captain,scout,30000,40,150,0,1,0\n");
    GridController& grid = start();
    EXPECT_EQ(screens.count("guide1Monster2rdWave"), 1u);
    play(6.1);
    EXPECT_EQ(screens.count("guide1MonsterAppear"), 1u);
    EXPECT_EQ(screens.count("ShowGuideTeemoSkill"), 0u);
    // With the first wave's only soldier gone the second wave can come on.
    killAll();
    play(6.1);
    EXPECT_EQ(screens.count("guide1Monster2rdWave"), 2u);
    EXPECT_EQ(screens.count("ShowGuideTeemoSkill"), 1u);  // the captain

    grid.CurrentMushroom(1000);
    select(6, 7);
    grid.handleButtonHero(40011);
    EXPECT_EQ(screens.count("checkGuideDestroyTree"), 1u);
    // The cell selected for the build is still selected, so the upgrade needs no new tap.
    grid.upgradeHero();
    EXPECT_EQ(screens.count("checkGuide6"), 1u);
}

TEST_F(BattleHooks, TheSheetShowsTheDefendersBuffsAndTheResultClosesIt) {
    writeWaves("10010101,4,1,1,100101_1\n");
    GridController& grid = start();
    grid.CurrentMushroom(1000);
    select(6, 7);
    grid.handleButtonHero(40011);
    // The buffs are written straight into the defender, so no neighbour or skill has to supply
    // them. The sheet gets their product, 1.2 * 1.5 = 1.8, not the sum.
    grid.heroList.front()->buffFromSoulakaDam = 1.2f;
    grid.heroList.front()->buffFromTimoDam = 1.5f;
    grid.ShowHeroInfo();
    EXPECT_EQ(screens.count("pauseGame"), 1u);
    EXPECT_TRUE(screens.sheetOpen);
    EXPECT_EQ(screens.sheetHero, 40011);
    EXPECT_FLOAT_EQ(screens.sheetBuff, 1.8f);

    // The recorder's pauseGame only notes the call and stops no clock, so the wave still arrives
    // with the sheet open.
    play(6.1);
    killAll();
    play(1.5);
    ASSERT_TRUE(grid.isWon());
    EXPECT_FALSE(screens.sheetOpen);
    // Closed before the win screen opens.
    const auto close = std::find(screens.calls.begin(), screens.calls.end(), "heroInfoPressClose");
    const auto win = std::find(screens.calls.begin(), screens.calls.end(), "ShowWinPopup");
    // The list is in call order, so a smaller iterator means an earlier call.
    EXPECT_LT(close, win);
}

TEST_F(BattleHooks, WithoutAMotherTreeTheLivesCounterStandsBesideThePathsStart) {
    // The fixture level without its Mother Tree.
    const std::string level = "Map/0/0.json";
    nlohmann::json map;
    {
        // The stream lives in its own block and is closed before the same file is written again
        // below.
        std::ifstream in(std::filesystem::path(qm::Resources::root()) / level);
        map = nlohmann::json::parse(in);
    }
    auto& layers = map["layers"];
    // layers is a reference into map, so erasing here changes the document that is dumped. The
    // file has to be rewritten before start() reads the level.
    layers.erase(std::remove_if(layers.begin(), layers.end(), [](const nlohmann::json& l) { return l["name"] == "teemo"; }),
                 layers.end());
    writeText(level, map.dump());
    start();
    // Path 2 (the last) starts at (0, 2): two cells up and the lives beside it.
    const qm::Vector3 at = world_.lives->transform()->position();
    EXPECT_NEAR(at.x, -93.3333f, 1e-3f);
    EXPECT_NEAR(at.y, 2 * 13.3333f + 0.1f, 1e-3f);
    // For row 2 this gives z = 60 - 26.6667 = 33.3333, and the line above a height of about
    // 26.7667.
    EXPECT_NEAR(at.z, 60 - 13.3333f * 2, 1e-3f);
}

} // namespace
