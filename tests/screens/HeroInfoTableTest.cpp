// The defender sheet read as a player reads it: opened from a card of the
// defender table or over a battle, its lines for real rows of the tables,
// the level buttons and the paging arrows through the eight kinds and the
// tower, and the battle defender's current buff.
#include "screens/HeroInfoTable.h"

#include "platform/Log.h"
#include "scenes/HeroInfoSheet.h"
#include "text/TxtTrans.h"

#include "screens/MapBoardTestSupport.h"

#include <string>

namespace {

using namespace qm;
using DefenderSheet = test::MapBoardTest;

// Opens the defender sheet the way a player does and compares its labels with literal strings, so
// a changed row, formula or wording shows up here. The fixture opens map 0, taps the info button
// on a card, then presses the sheet's own buttons, and the tests read sheet() again after each
// press. The range test needs no scene and calls rangeText directly, while the battle test builds
// its own sheet in the play scene and hands it a buff. A missing label reads as "<no label>",
// which makes the comparison fail with a readable message.
std::string text(const Handle<ui::Label>& label) { return label ? label->text : "<no label>"; }
// Looks only at the label's own active flag, so a line counts as shown even under a hidden parent.
// A null label counts as not shown.
bool lineShown(const Handle<ui::Label>& label) { return label && label->gameObject()->activeSelf(); }

class DefenderSheetFromTheTable : public DefenderSheet {
protected:
    // card() scrolls the list before the tap, so cards further along can be reached too. The
    // ASSERT leaves only this helper, not the test that called it.
    void openSheet(int heroId) {
        openMap(0);
        tap(test::child(card(heroId), "Card/Face/BtnInfo"));
        ASSERT_TRUE(sheet().isShowing());
    }
    // The path starts at the sheet's root, so the level, paging and close buttons are all given as
    // "Plaque/Face/Left/...".
    void press(const char* button) { tap(test::child(sheet().gameObject(), button)); }
};

TEST_F(DefenderSheetFromTheTable, TheSlingersLinesComeFromItsRowAndItsTwoAttacks) {
    openSheet(40011);
    const HeroInfoTable& s = sheet();
    struct Line {
        const Handle<ui::Label>& label;
        const char* shows;
    };
    // The colour tags are part of the label text, so the expected strings must contain them.
    const Line lines[] = {
        {s.txtTitle, "Heiha"},
        {s.txtname, "Heiha - Level: 1"},
        {s.txtbuildCost, "Creating requires <color=yellow>100</color> crystals"},
        {s.txtSell, "Hiding leaves <color=yellow>60</color> crystals"},
        {s.txtSpeed, "Attack speed: 1 sec"},
        {s.txtRange, "Attack range: 2 squares"},
        {s.txtNumberTargetAtk, "Number of targets: 1 target"},
        {s.txtDamTo1TargetAtk, "Damage to each target: -540 hp"},  // three stones of 180
        {s.txtDamOfEffectAtk, "Damage of effect: None"},
        {s.txtEffectAtk, "Effect after attack: None"},
        {s.txtBuffingDamAtk, "Current buff: None"},
        {s.txtSelectingBuffAttack, "Buff attack for selected target: 50%"},
        {s.txtSkillName, "Skill name: <color=yellow>Big bomb</color>"},
        {s.txtNumberTargetSkill, "Number of targets: many targets in explosion"},
        {s.txtDamTo1TargetSkill, "Damage to each target: -720 hp x % distance from explosion"},
        {s.txtSkillPercent, "Rate to get skill: 15%"},
    };
    // EXPECT keeps the loop going, so one run reports every wrong line.
    for (const Line& line : lines) EXPECT_EQ(text(line.label), line.shows);
    // A line for a missing effect says "None", but the duration lines are hidden altogether when
    // there is no duration to show.
    EXPECT_FALSE(lineShown(s.txtDurationAttack));
    EXPECT_FALSE(lineShown(s.txtDurationSkill));
    EXPECT_EQ(s.imgHero->sprite, "avartar/40011");
}

// The last digit of the id is the level: 40021, 40022 and 40023 are one kind at levels 1 to 3.
TEST_F(DefenderSheetFromTheTable, TheLevelButtonsShowEachLevelWithItsOwnNumbers) {
    openSheet(40021);
    struct Case {
        const char* button;
        int id;
        const char* name;
        const char* targets;
        // Levels 1 and 2 both slow for 2 seconds, so this line alone can't tell them apart; the
        // name and the number of targets do.
        const char* slow;
    };
    // The sheet opens at level 1, so level 3 comes first: every press then has to change
    // something, and a dead button can't pass.
    const Case cases[] = {
        {"Plaque/Face/Left/BtnL3", 40023, "Hapai - Level: 3", "Number of targets: 3 targets",
         "Effect after attack: Slow down enemy in 3 seconds"},
        {"Plaque/Face/Left/BtnL2", 40022, "Hapai - Level: 2", "Number of targets: 2 targets",
         "Effect after attack: Slow down enemy in 2 seconds"},
        {"Plaque/Face/Left/BtnL1", 40021, "Hapai - Level: 1", "Number of targets: 1 target",
         "Effect after attack: Slow down enemy in 2 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        press(c.button);
        EXPECT_EQ(sheet().IDCurrentHero, c.id);
        EXPECT_EQ(text(sheet().txtname), c.name);
        EXPECT_EQ(text(sheet().txtNumberTargetAtk), c.targets);
        EXPECT_EQ(text(sheet().txtEffectAtk), c.slow);
        EXPECT_EQ(text(sheet().txtNumberTargetSkill), "Number of targets: many targets in a line");
        // For 40022 both this line and the next expect the unselected colour, so pressing level 2
        // must also clear the mark that level 3 left.
        EXPECT_EQ(sheet().btnL1->color, c.id == 40021 ? sheet().colourSelect : sheet().colourNonselect);
        EXPECT_EQ(sheet().btnL3->color, c.id == 40023 ? sheet().colourSelect : sheet().colourNonselect);
    }
}

TEST_F(DefenderSheetFromTheTable, PagingRunsThroughTheEightKindsAndTheTowerKeepingTheLevel) {
    openSheet(40011);
    // Level 2 is chosen before paging, so a page turn that fell back to level 1 would give an id
    // ending in 1.
    press("Plaque/Face/Left/BtnL2");
    struct Step {
        const char* button;
        int id;
    };
    // The steps build on each other. From 40012 they go back to 41002 and 40082, then forward
    // through 41002 and 40012 to 40022, crossing the tower in both directions.
    const Step steps[] = {
        {"Plaque/Face/Left/BtnPrev", 41002},  // back from the first kind: the tower
        {"Plaque/Face/Left/BtnPrev", 40082},
        {"Plaque/Face/Left/BtnNext", 41002},  // on from the last kind: the tower
        {"Plaque/Face/Left/BtnNext", 40012},
        {"Plaque/Face/Left/BtnNext", 40022},
    };
    for (const Step& step : steps) {
        press(step.button);
        EXPECT_EQ(sheet().IDCurrentHero, step.id) << step.button;
    }
}

TEST_F(DefenderSheetFromTheTable, TheTowerHasNoSkillAndSaysNoneWithoutAWarning) {
    openSheet(40011);
    // Created after the sheet has opened, so the check below is about the messages of paging to
    // the tower.
    LogCapture log;
    press("Plaque/Face/Left/BtnPrev");
    // The texts below belong to the tower, so the test stops here if paging landed elsewhere.
    ASSERT_EQ(sheet().IDCurrentHero, 41001);
    EXPECT_EQ(text(sheet().txtname), "Tokat - Level: 1");
    // The skill name is left empty between its colour tags, while the damage and the rate spell
    // out "None".
    EXPECT_EQ(text(sheet().txtSkillName), "Skill name: <color=yellow></color>");
    EXPECT_EQ(text(sheet().txtDamTo1TargetSkill), "Damage to each target: None");
    EXPECT_EQ(text(sheet().txtSkillPercent), "Rate to get skill: None");
    // Only the start of the message is compared, so it is found whatever name or id follows.
    EXPECT_FALSE(log.hasPrefix("Not Found Skill of"));
}

TEST_F(DefenderSheetFromTheTable, TheFireKeepShowsHowLongItsFireBurns) {
    openSheet(40071);
    EXPECT_TRUE(lineShown(sheet().txtDurationSkill));
    // Only the start of this line and the end of the next are compared, so the fire's numbers in
    // the table may change without breaking the test.
    EXPECT_TRUE(text(sheet().txtDurationSkill).starts_with("Duration: "));
    EXPECT_TRUE(text(sheet().txtDamTo1TargetSkill).ends_with(" hp/s"));
    press("Plaque/Face/Left/BtnNext");
    EXPECT_FALSE(lineShown(sheet().txtDurationSkill)) << "only the fire keep's skill lasts";
    // The rate line has a third form besides a percentage and "None".
    EXPECT_EQ(text(sheet().txtSkillPercent), "Rate to get skill: not used") << "the grove warden's circle";
}

TEST_F(DefenderSheetFromTheTable, CloseHidesTheSheetAndTheTableStays) {
    openSheet(40011);
    press("Plaque/Face/Left/BtnCloseInfo");
    EXPECT_FALSE(sheet().isShowing());
    // The handle must still be set and its object inactive: closing hides the stage, it doesn't
    // destroy it.
    EXPECT_TRUE(sheet().HeroStage && !sheet().HeroStage->activeSelf());
    EXPECT_TRUE(board().HeroTable->activeSelf());
}

TEST(DefenderSheetRange, ARangeIsWrittenInCellsToOneDecimalWithTheRightWord) {
    // No scene is opened here, so the test sets the language that its expected words need.
    TxtTrans::SetLang("EN");
    struct Case {
        int atkRange;
        const char* shows;
    };
    // A cell is 64 units: 128 / 64 = 2, 122 / 64 = 1.906, shown as 1.9, and 160 / 64 = 2.5. The
    // plural starts at 2, so 1.9 still takes "square".
    const Case cases[] = {{128, "2 squares"}, {122, "1.9 square"}, {160, "2.5 squares"}, {64, "1 square"}};
    for (const Case& c : cases) EXPECT_EQ(HeroInfoTable::rangeText(c.atkRange), c.shows) << c.atkRange;
}

using DefenderSheetInTheBattle = test::MapBoardTest;

TEST_F(DefenderSheetInTheBattle, APlacedDefenderShowsItsCurrentBuffOnlyAtItsOwnLevel) {
    open(sceneName::play);
    frames(1);
    GameObject* safeArea = GameObject::Find("SafeArea");
    ASSERT_NE(safeArea, nullptr);
    // The test keeps the returned sheet and works on it directly, not through sheet().
    HeroInfoTable* battleSheet = scenes::buildHeroInfoSheet(safeArea);
    // The placed defender is 40012, so level 2 is its own level. The buff of 1.5 is written as
    // 150% on both the attack and the skill line.
    battleSheet->showSheet(40012, 1.5f, true);
    frames(1);
    EXPECT_EQ(text(battleSheet->txtTitle), "Heiha (selecting)");
    EXPECT_EQ(text(battleSheet->txtBuffingDamAtk), "Current buff: 150%");
    EXPECT_EQ(text(battleSheet->txtDamageBuffSkill), "Current buff: 150%");

    // Level 3 of the same kind is not the one placed, so the title loses "(selecting)" and the
    // buff reads "None".
    tap(test::child(battleSheet->gameObject(), "Plaque/Face/Left/BtnL3"));
    EXPECT_EQ(text(battleSheet->txtTitle), "Heiha");
    EXPECT_EQ(text(battleSheet->txtBuffingDamAtk), "Current buff: None");
    tap(test::child(battleSheet->gameObject(), "Plaque/Face/Left/BtnL2"));
    // The sheet must keep the placed id and its buff while another level is shown, or coming back
    // to level 2 couldn't bring 150% back.
    EXPECT_EQ(text(battleSheet->txtBuffingDamAtk), "Current buff: 150%") << "the placed defender again";

    tap(test::child(battleSheet->gameObject(), "Plaque/Face/Left/BtnCloseInfo"));
    EXPECT_FALSE(battleSheet->isShowing());
}

} // namespace
