/*
 * Fills the defender sheet's labels from the hero and skill tables. The level, next and previous
 * buttons and showSheet all end in updateTableHeroInfo, which stores the shown id, has updateText
 * look up the row and pass it to fillAttack and fillSkill, then sets the button colours and the
 * portrait. IDSelectingHero and currentBuff change only when isSetCurrentHero is true, so browsing
 * to other defenders leaves them alone, and coming back to the selected id shows its buff again.
 */
#include "screens/HeroInfoTable.h"

#include <charconv>
#include <cmath>
#include <string>

#include "battle/BattleScreens.h"
#include "core/GS.h"
#include "core/Names.h"
#include "data/Hero.h"
#include "data/HeroData.h"
#include "data/Skill.h"
#include "data/SkillData.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "screens/GuideMapController.h"
#include "sound/SoundManager.h"
#include "text/TxtTrans.h"

using namespace qm;

namespace {

// The scene units of one cell, as the map lays the grid out.
constexpr double kCellUnits = 13.33333;

// A label that is not there is skipped, so the fill methods can write every text without checking
// which labels the sheet has.
void setText(const Handle<ui::Label>& label, const std::string& text) {
    if (ui::Label* l = label.get()) l->text = text;
}
void setShown(const Handle<ui::Label>& label, bool shown) {
    if (ui::Label* l = label.get()) l->gameObject()->SetActive(shown);
}
std::string yellow(const std::string& text) { return "<color=yellow>" + text + "</color>"; }
// The cast cuts the fraction towards zero and does not round: 12.9 gives "12".
std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }
// A share as a percentage ("50%"), written without float noise (1.5 - 1 is 50, not 49.99).
std::string percent(double share) { return HeroInfoTable::shortest(static_cast<float>(std::round(share * 10000) / 100)) + "%"; }

// Returns a reference, so the fallback has to be a static string that outlives the call. A
// resource with no entry here, such as "hero_tower", gets the empty text.
const std::string& skillNameOf(const std::string& resource) {
    static const std::string none;
    if (resource == "hero_gailun") return TxtTrans::d45_skillGa;
    if (resource == "hero_aixi") return TxtTrans::d46_skillNam;
    if (resource == "hero_luckylady") return TxtTrans::d47_skillCay;
    if (resource == "hero_anni") return TxtTrans::d48_skillRong;
    if (resource == "hero_lakes") return TxtTrans::d49_skillRan;
    if (resource == "hero_nunu") return TxtTrans::d50_skillSoi;
    if (resource == "hero_jinx") return TxtTrans::d51_skillOng;
    if (resource == "hero_suolaka") return TxtTrans::d52_skillHoa;
    return none;
}

// Who an attack (or the skill) reaches.
std::string targetsText(const std::string& resource, bool skill, int level) {
    // The same resource can reach differently with its attack and its skill, so the two are looked
    // up apart: "hero_lakes" gets the line text for its skill and the explosion text for its
    // attack.
    if (skill) {
        if (resource == "hero_suolaka") return TxtTrans::d15_DefendersAround;
        if (resource == "hero_jinx") return TxtTrans::d14_InExploison;
        if (resource == "hero_lakes" || resource == "hero_aixi") return TxtTrans::d11_InLine;
        if (resource == "hero_luckylady") return TxtTrans::d12_InSector;
        if (resource == "hero_nunu") return TxtTrans::d13_InIceCircle;
        if (resource == "hero_anni") return TxtTrans::d131_InFire;
        return TxtTrans::d08_1Target;
    }
    if (resource == "hero_lakes") return TxtTrans::d14_InExploison;
    if (resource == "hero_gailun") return TxtTrans::d10_InCircle;
    // These fire one more bolt at each level.
    if (resource == "hero_aixi" || resource == "hero_luckylady" || resource == "hero_nunu")
        return std::to_string(level) + (level == 1 ? TxtTrans::d35_target : TxtTrans::d36_targets);
    return TxtTrans::d08_1Target;
}

// What a hit does to its target afterwards, for how long.
std::string effectText(const std::string& resource, bool skill, float buffTime) {
    // Both pointers are set together or not at all, so testing the prefix alone is enough below.
    // The finished text is prefix, time and suffix, with a buffTime of 2.5 written as "2.5"
    // between them.
    const std::string* prefix = nullptr;
    const std::string* suffix = nullptr;
    if (skill) {
        if (resource == "hero_suolaka") prefix = &TxtTrans::d24_BuffPowerDefendersIn, suffix = &TxtTrans::d241_BuffPower1;
        else if (resource == "hero_aixi") prefix = &TxtTrans::d20_ParalyzeEnemy, suffix = &TxtTrans::d201_ParalyzeEnemy1;
        else if (resource == "hero_nunu") prefix = &TxtTrans::d23_FreezeEnemy, suffix = &TxtTrans::d231_FreezeEnemy1;
        else if (resource == "hero_gailun") prefix = &TxtTrans::d19_ShockEnemy, suffix = &TxtTrans::d191_ShockEnemy1;
        else if (resource == "hero_anni") prefix = &TxtTrans::d22_BurnEnemy, suffix = &TxtTrans::d221_BurnEnemy1;
    } else {
        if (resource == "hero_aixi" || resource == "hero_nunu")
            prefix = &TxtTrans::d21_SlowDownEnemy, suffix = &TxtTrans::d211_SlowDownEnemy1;
        else if (resource == "hero_anni") prefix = &TxtTrans::d22_BurnEnemy, suffix = &TxtTrans::d221_BurnEnemy1;
    }
    if (!prefix) return TxtTrans::d18_None;
    return *prefix + HeroInfoTable::shortest(buffTime) + *suffix;
}

// The damage over time an effect adds, from the damage of the hit.
std::string effectDamage(const Skill& row, double hit) {
    // Only these buff types give a damage figure; others read as none. bufferEffect is a share of
    // the hit: a hit of 40 with 0.25 gives "-10 hp/" and the unit text.
    if (row.buffType == 1 || row.buffType == 2 || row.buffType == 4)
        return "-" + whole(hit * row.bufferEffect) + " hp/" + TxtTrans::d32_s_x;
    return TxtTrans::d18_None;
}

} // namespace

// Called without a precision, std::to_chars writes the fewest digits that read back as the same
// float, so 0.8f gives "0.8" where std::to_string would give "0.800000". It writes no terminating
// zero, so the string is built from the buffer up to the returned end.
std::string HeroInfoTable::shortest(float v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

// Divides the table range by the size of one cell, which is GS::numMap times kCellUnits, then
// rounds to tenths. 1.25 cells become 12.5 tenths, which go to the even 12 and read "1.2" in the
// default rounding mode.
std::string HeroInfoTable::rangeText(int atkRange) {
    const double cells = static_cast<double>(atkRange) / (static_cast<double>(GS::numMap) * kCellUnits);
    // One decimal, a tie going to the even digit.
    const double tenths = std::nearbyint(cells * 10);
    // The suffix is chosen from the rounded value so that it agrees with the number printed: 1.96
    // cells round to 2 and take the d55 text, while 1.9 still takes the d54 text.
    const double r = tenths / 10;
    std::string text = shortest(static_cast<float>(r));
    return text + (std::floor(r) < 2 ? TxtTrans::d54_Square : TxtTrans::d55_Squares);
}

// The last digit of an id is the level and the tens digit the kind. 40013 goes to 40023, 40083 to
// the tower's 41003, and 41003, whose tens digit is 0, falls through to 40013. The level digit is
// carried along in each case.
int HeroInfoTable::nextId(int id) {
    const int level = id % 10, kind = id / 10 % 10;
    if (kind >= 1 && kind <= 7) return id + 10;
    if (kind == 8) return 41000 + level;
    return 40010 + level;
}

// Mirrors nextId, so one undoes the other: 40023 goes to 40013, 40013 to 41003, and 41003 falls
// through to 40083.
int HeroInfoTable::prevId(int id) {
    const int level = id % 10, kind = id / 10 % 10;
    if (kind >= 2 && kind <= 8) return id - 10;
    if (kind == 1) return 41000 + level;
    return 40080 + level;
}

void HeroInfoTable::updateTableHeroInfo(int heroID, float buff, bool isSetCurrentHero) {
    // Browsing passes false here, which keeps the selected defender and its buff while another one
    // is shown.
    if (isSetCurrentHero) {
        IDSelectingHero = heroID;
        currentBuff = buff;
    }
    IDCurrentHero = heroID;
    // Integer division drops the level digit: 40023 becomes 4002, then 40020, then 40021. The
    // level below comes out as 40023 - 40021 + 1 = 3, which lights the third button.
    IDCurrentHeroLevel1 = heroID / 10 * 10 + 1;
    // updateText takes no arguments and reads IDCurrentHero, IDSelectingHero and currentBuff, so
    // those must be set before this call.
    updateText();
    const int level = heroID - IDCurrentHeroLevel1 + 1;
    const Handle<ui::Image>* buttons[] = {&btnL1, &btnL2, &btnL3};
    for (int i = 0; i < 3; ++i)
        if (ui::Image* face = buttons[i]->get()) face->color = (i + 1 == level) ? colourSelect : colourNonselect;
    // The portrait is picked by the full id, level digit included, so each level names its own
    // picture, such as "avartar/40023".
    if (ui::Image* portrait = imgHero.get()) portrait->sprite = "avartar/" + std::to_string(heroID);
    if (HeroStage) HeroStage->SetActive(true);
}

// The texts are filled before the sheet is made active, so it does not open with the previous
// defender's values.
void HeroInfoTable::showSheet(int heroID, float buff, bool isSetCurrentHero) {
    updateTableHeroInfo(heroID, buff, isSetCurrentHero);
    gameObject()->SetActive(true);
}

bool HeroInfoTable::isShowing() const { return gameObject()->activeSelf(); }

void HeroInfoTable::updateText() {
    const Hero* hero = HeroData::Instance().getHeroById(IDCurrentHero);
    // An id without a row is logged and left at that: HeroResource and the labels keep what they
    // held.
    if (!hero) {
        Log::warning("Not Found Hero of " + std::to_string(IDCurrentHero));
        return;
    }
    HeroResource = hero->resource;
    // An IDSelectingHero of 0 means that no defender is selected. The whole id is compared, so
    // another level of the selected defender counts as not selected and gets the neutral buff of
    // 1.
    const bool selected = IDSelectingHero != 0 && IDCurrentHero == IDSelectingHero;
    const float buff = selected ? currentBuff : 1.0f;
    const std::string name = GS::GetNameHero(IDCurrentHero);
    const int level = IDCurrentHero % 10;

    setText(txtname, name + TxtTrans::d021_LevelName + std::to_string(level));
    setText(txtTitle, name + (selected ? TxtTrans::d022_SelectingNameDefender : std::string()));
    setText(txtbuildCost, TxtTrans::d03_CreatingRequires + yellow(std::to_string(hero->buildCost)) +
                              TxtTrans::d031_CreatingCrystals);
    setText(txtSell, TxtTrans::d04_HidingLeaves + yellow(std::to_string(hero->sellPrice)) + TxtTrans::d041_HidingCrystals);
    setText(txtSpeed, TxtTrans::d05_AttackSpeed + shortest(hero->atkSpeed) + TxtTrans::d051_sec);
    setText(txtRange, TxtTrans::d06_AttackRange + rangeText(hero->atkRange));
    setText(txtSkillName, TxtTrans::d53_skillName + yellow(skillNameOf(hero->resource)));
    fillAttack(*hero, buff, selected);
    fillSkill(*hero, buff, selected);
}

void HeroInfoTable::fillAttack(const Hero& hero, float buff, bool selected) {
    setShown(txtDurationAttack, false);
    const Skill* row = SkillData::Instance().getSkillById(hero.normalAtk);
    // Without an attack row the labels are blanked, since they would otherwise still show the
    // defender viewed before.
    if (!row) {
        Log::warning("Not Found Attack of " + std::to_string(hero.id));
        for (const auto* l : {&txtNumberTargetAtk, &txtDamTo1TargetAtk, &txtDamOfEffectAtk, &txtEffectAtk,
                              &txtBuffingDamAtk, &txtSelectingBuffAttack})
            setText(*l, "");
        return;
    }
    const std::string& res = hero.resource;
    // The hit is floored before it is tripled, so the figure is three times a whole bullet: 0.75
    // of an attack power of 10 is 7.5, floored to 7, and shown as 21, not 22. The effect damage
    // below is worked out from this same tripled figure.
    double hit = std::floor(static_cast<double>(row->damagePer) * hero.atkPower);
    if (res == "hero_jinx") hit *= 3;  // three bullets a shot
    setText(txtNumberTargetAtk, TxtTrans::d37_NumberTargets + targetsText(res, false, hero.level));
    setText(txtDamTo1TargetAtk, TxtTrans::d38_DamTo1Target + "-" + whole(hit) + " hp" +
                                    (res == "hero_lakes" ? TxtTrans::d141_PercentDistance : std::string()));
    setText(txtDamOfEffectAtk, TxtTrans::d40_DamOfEffect + effectDamage(*row, hit));
    setText(txtEffectAtk, TxtTrans::d17_EffectAfterAttack + effectText(res, false, row->buffTime));
    // The buff is shown as a percentage of its own, 1.25 as "125%", and is not multiplied into the
    // hit printed above.
    setText(txtBuffingDamAtk, TxtTrans::d27_BuffingDamage + (selected ? whole(buff * 100.0) + "%" : TxtTrans::d18_None));
    // criticalDamage is a multiplier, so 1 is taken off to show only the bonus: 1.5 reads as 50%.
    setText(txtSelectingBuffAttack, TxtTrans::d25_BuffAttackSelectedTarget + percent(row->criticalDamage - 1.0));
}

void HeroInfoTable::fillSkill(const Hero& hero, float buff, bool selected) {
    const std::string& res = hero.resource;
    const std::string currentBuffText = selected ? whole(buff * 100.0) + "%" : TxtTrans::d18_None;
    // A skill id of 0 means the defender has no skill, so the table is not asked and the row stays
    // null.
    const Skill* row = hero.skill ? SkillData::Instance().getSkillById(hero.skill) : nullptr;
    // Set before the early return below, so the duration line is hidden as well when there is no
    // skill row. Its text is written only for "hero_anni", and hiding it keeps an old duration
    // from showing for others.
    setShown(txtDurationSkill, row && res == "hero_anni");
    if (!row) {
        // A missing skill is expected for "hero_tower", so only other defenders log it. The labels
        // are still filled with the none text in both cases.
        if (hero.resource != "hero_tower") Log::warning("Not Found Skill of " + std::to_string(hero.id));
        const std::string& none = TxtTrans::d18_None;
        setText(txtNumberTargetSkill, TxtTrans::d37_NumberTargets + none);
        setText(txtDamTo1TargetSkill, TxtTrans::d38_DamTo1Target + none);
        setText(txtDamOfEffectSkill, TxtTrans::d40_DamOfEffect + none);
        setText(txtEffectSkill, TxtTrans::d28_EffectAfterSkill + none);
        setText(txtSelectingBuffSkill, TxtTrans::d29_BuffSkillForSelectedTarget + none);
        setText(txtDamageBuffSkill, TxtTrans::d27_BuffingDamage + none);
        setText(txtSkillPercent, TxtTrans::d30_PercentToGetSkill + none);
        return;
    }
    setText(txtNumberTargetSkill, TxtTrans::d37_NumberTargets + targetsText(res, true, hero.level));
    std::string damage, effectValue;
    // For this buff type bufferEffect is a share lent to defenders and not damage: 0.25 is shown
    // as "+25%".
    if (row->buffType == 104) {
        // The buff circle hurts nobody: it lends strength to the defenders in it.
        damage = TxtTrans::d18_None;
        effectValue = "+" + whole(static_cast<double>(row->bufferEffect) * 100) + "%";
    } else {
        // Unlike the attack's hit, this value is not floored before the effect is worked out. With
        // a value of 7.5 and a bufferEffect of 2, the skill shows "-7 hp" and an effect of 15,
        // where an attack would give 14.
        const double value = static_cast<double>(row->damagePer) * hero.atkPower;
        damage = "-" + whole(value) + " hp";
        if (res == "hero_anni") damage += "/" + TxtTrans::d32_s_x;
        if (res == "hero_jinx") damage += TxtTrans::d141_PercentDistance;
        effectValue = effectDamage(*row, value);
    }
    setText(txtDamTo1TargetSkill, TxtTrans::d38_DamTo1Target + damage);
    if (res == "hero_anni")
        setText(txtDurationSkill,
                TxtTrans::d41_DurationSkill + shortest(GS::getTimeDragonSpitFire(hero.level)) + TxtTrans::d051_sec);
    setText(txtEffectSkill, TxtTrans::d28_EffectAfterSkill + effectText(res, true, row->buffTime));
    setText(txtSelectingBuffSkill, TxtTrans::d29_BuffSkillForSelectedTarget + percent(row->criticalDamage - 1.0));
    // This defender's skill strengthens others, so its lines speak of power instead of damage, and
    // the chance line says it is not used instead of giving skillper.
    if (res == "hero_suolaka") {
        setText(txtDamageBuffSkill, TxtTrans::d271_BuffingPower + currentBuffText);
        setText(txtDamOfEffectSkill, TxtTrans::d401_PowerOfEffect + effectValue);
        setText(txtSkillPercent, TxtTrans::d30_PercentToGetSkill + TxtTrans::d301_notUsed);
    } else {
        setText(txtDamageBuffSkill, TxtTrans::d27_BuffingDamage + currentBuffText);
        setText(txtDamOfEffectSkill, TxtTrans::d40_DamOfEffect + effectValue);
        setText(txtSkillPercent, TxtTrans::d30_PercentToGetSkill + percent(hero.skillper));
    }
}

// The level buttons count from IDCurrentHeroLevel1, so they work from whichever level is shown:
// with 40023 on the sheet, this one opens 40021.
void HeroInfoTable::pressLevel1() {
    SoundManager::playButtonCommon();
    updateTableHeroInfo(IDCurrentHeroLevel1, 1, false);
}
void HeroInfoTable::pressLevel2() {
    SoundManager::playButtonCommon();
    updateTableHeroInfo(IDCurrentHeroLevel1 + 1, 1, false);
}
void HeroInfoTable::pressLevel3() {
    SoundManager::playButtonCommon();
    updateTableHeroInfo(IDCurrentHeroLevel1 + 2, 1, false);
}
// Steps from the shown id, not the selected one, so repeated presses walk the whole cycle.
void HeroInfoTable::press_Next() {
    SoundManager::playButtonCommon();
    updateTableHeroInfo(nextId(IDCurrentHero), 1, false);
}
void HeroInfoTable::press_Prev() {
    SoundManager::playButtonCommon();
    updateTableHeroInfo(prevId(IDCurrentHero), 1, false);
}

void HeroInfoTable::pressClose() {
    SoundManager::playButtonCommon();
    GuideMapController::onHeroInfoClosed();
    if (SceneManager::GetActiveScene().name == sceneName::play) BattleScreens::get().showGame(false);
    // Undoes the switch made in updateTableHeroInfo, which turns the stage on at each fill, so
    // opening the sheet again brings it back.
    if (HeroStage) HeroStage->SetActive(false);
    gameObject()->SetActive(false);
}
