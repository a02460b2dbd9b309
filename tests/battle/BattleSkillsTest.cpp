// The Mother Tree's skills in a battle: a press spends a stored charge and
// the skill lands half a game second later; an empty button opens the shop
// instead; the blue buff reaches the defenders standing when it lands; the
// shield keeps lives from falling until the last of overlapping shields ends.
#include "battle/BattleTestSupport.h"

#include "battle/HPTimo.h"
#include "battle/skill_timo_controller.h"
#include "platform/ui/Label.h"

namespace {

using namespace battletest;
using qm::GameObject;

class BattleSkills : public BattleTest {
protected:
    // The shop as the battle screen offers it: it records being opened and
    // hands back its close callback.
    struct Shop : BattleScreens {
        int opened = 0, paused = 0, resumed = 0, coinsShown = 0;
        std::function<void()> onClose;
        void openSkillShop(std::function<void()> close) override {
            ++opened;
            onClose = std::move(close);
        }
        void pauseGame() override { ++paused; }
        void showGame(bool) override { ++resumed; }
        void updateCoinText() override { ++coinsShown; }
    } shop;

    void SetUp() override {
        BattleTest::SetUp();
        BattleScreens::instance = &shop;
    }
    void TearDown() override {
        BattleScreens::instance = nullptr;
        BattleTest::TearDown();
    }
    static int stored(int id) {
        // As a new run would read it.
        HeroManage::resetForTests();
        return HeroManage::Instance().teemoSkillNum[static_cast<size_t>(*HeroManage::teemoSkillSlot(id))];
    }
    // The five count labels and buy markers, wired as the HUD does.
    void wireButtons() {
        skill_timo_controller& skills = *world_.skills;
        for (auto* label : {&skills.text_skill_1, &skills.text_skill_2, &skills.text_skill_3, &skills.text_skill_4,
                            &skills.text_skill_5})
            *label = GameObject::Create("count")->AddComponent<qm::ui::Label>();
        for (auto& marker : skills.Add_skill) marker = GameObject::Create("buy");
        skills.RefreshShowSkillTimo();
    }
};

TEST_F(BattleSkills, APressSpendsAStoredChargeAndTheSkillLandsHalfASecondLater) {
    GridController& grid = start();
    wireButtons();
    skill_timo_controller& skills = *world_.skills;
    // A new player holds one shield.
    ASSERT_EQ(skills.text_skill_1->text, "1");
    ASSERT_FALSE(skills.Add_skill[0]->activeSelf());
    skills.press_skill_1();
    EXPECT_EQ(skills.text_skill_1->text, "0");
    EXPECT_TRUE(skills.Add_skill[0]->activeSelf());
    EXPECT_FALSE(grid.isBuffTimo);
    play(0.4);
    EXPECT_FALSE(grid.isBuffTimo);
    play(0.2);
    EXPECT_TRUE(grid.isBuffTimo);
    EXPECT_EQ(at("skill", 0)->fields["id"], 85001);
    EXPECT_EQ(stored(85001), 0);
    EXPECT_EQ(shop.opened, 0);
}

TEST_F(BattleSkills, AnEmptyButtonOpensTheShopAndItsCloseRefreshesTheCounts) {
    GridController& grid = start();
    wireButtons();
    skill_timo_controller& skills = *world_.skills;
    skills.press_skill_1();
    play(1);
    ASSERT_EQ(count("skill"), 1u);
    skills.press_skill_1();  // none left
    play(1);
    EXPECT_EQ(count("skill"), 1u);
    EXPECT_EQ(shop.opened, 1);
    EXPECT_GE(shop.paused, 1);
    // Two shields bought in the shop, then it closes.
    HeroManage::Instance().PlusTeemoSkill(85001, 2);
    ASSERT_TRUE(shop.onClose);
    shop.onClose();
    EXPECT_EQ(skills.text_skill_1->text, "2");
    EXPECT_FALSE(skills.Add_skill[0]->activeSelf());
    EXPECT_EQ(shop.coinsShown, 1);
    (void)grid;
}

TEST_F(BattleSkills, TheLightningStrikeOnAnEmptyMapStillSpendsItsCharge) {
    GridController& grid = start();
    ASSERT_TRUE(grid.monsterList.empty());
    const int before = stored(81001);
    world_.skills->press_skill_5();
    play(1);
    EXPECT_EQ(stored(81001), before - 1);
    EXPECT_EQ(at("skill", 0)->fields["monsters"], 0);
}

TEST_F(BattleSkills, TheBlueBuffReachesTheDefendersStandingWhenItLandsOnly) {
    GridController& grid = start();
    grid.CurrentMushroom(1000);
    select(6, 7);
    grid.handleButtonHero(40011);
    world_.skills->press_skill_2();
    play(0.2);
    select(6, 6);
    grid.handleButtonHero(40011);  // before the buff lands: reached
    play(0.5);
    select(4, 6);
    grid.handleButtonHero(40011);  // after: not reached
    ASSERT_EQ(grid.heroList.size(), 3u);
    EXPECT_FLOAT_EQ(grid.heroList[0]->buffFromTimoDam, 1.5f);
    EXPECT_FLOAT_EQ(grid.heroList[1]->buffFromTimoDam, 1.5f);
    EXPECT_FLOAT_EQ(grid.heroList[2]->buffFromTimoDam, 1.0f);
}

TEST_F(BattleSkills, TwoShieldsTwoSecondsApartHoldUntilTheSecondEnds) {
    GridController& grid = start();
    const double t0 = qm::Time::timeAsDouble();
    grid.UseTimoSkill(85001);
    qm::Handle<GameObject> first = grid.skillBuffTimo.get();
    ASSERT_TRUE(first);
    // Under the lives counter, two cells down.
    EXPECT_NEAR(first->transform()->position().y, world_.lives->transform()->position().y - 2 * 13.3333f, 1e-3f);
    play(2);
    grid.UseTimoSkill(85001);
    frames(1);
    EXPECT_FALSE(first);  // replaced by the second
    EXPECT_TRUE(grid.skillBuffTimo);
    EXPECT_EQ(grid.numberBuffTimo, 2);

    // Monsters arriving while it is up cost nothing.
    while (qm::Time::timeAsDouble() - t0 < 6.9) frames(1);
    EXPECT_TRUE(grid.isBuffTimo);
    grid.minusTeemmo();
    EXPECT_EQ(grid.lives(), 10);
    while (qm::Time::timeAsDouble() - t0 < 7.1) frames(1);
    EXPECT_FALSE(grid.isBuffTimo);
    EXPECT_EQ(grid.numberBuffTimo, 0);
    EXPECT_FALSE(grid.skillBuffTimo);  // the visual ends with its shield
    grid.minusTeemmo();
    EXPECT_EQ(grid.lives(), 9);
    EXPECT_EQ(world_.lives->tmesh->text, "9");
}

TEST_F(BattleSkills, TheButtonsMapToTheirSkills) {
    const int skills[] = {85001, 82001, 84001, 83001, 81001};
    for (int button = 1; button <= 5; ++button) {
        EXPECT_EQ(skill_timo_controller::skillOfButton(button), skills[button - 1]);
        EXPECT_EQ(skill_timo_controller::buttonOfSkill(skills[button - 1]), button);
    }
}

} // namespace
