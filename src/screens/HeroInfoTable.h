#pragma once
// The defender information sheet: one defender at one of its three levels,
// with its build and sell prices, cadence, range, its normal attack and its
// special skill (targets, damage, effect, bonus on the focus target). Shared
// by the map board's defender table and the battle, where it shows a placed
// defender with the damage buffs it has at that moment.
//
// The sheet shows the defender's portrait ("avartar/<id>"): the interface
// is drawn over the world, so a live model would sit behind the sheet.
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

struct Hero;
struct Skill;

class HeroInfoTable : public qm::Component {
public:
    static inline qm::Handle<HeroInfoTable> ins;

    // Texts of the sheet.
    qm::Handle<qm::ui::Label> txtTitle, txtname, txtbuildCost, txtSell, txtBuffingDamAtk, txtSelectingBuffAttack,
        txtDamageBuffSkill, txtSelectingBuffSkill, txtSpeed, txtRange, txtSkillPercent, txtEffectAtk, txtEffectSkill,
        txtNumberTargetAtk, txtDamTo1TargetAtk, txtDurationAttack, txtDamOfEffectAtk, txtNumberTargetSkill,
        txtDamTo1TargetSkill, txtDurationSkill, txtDamOfEffectSkill, txtSkillName;
    // The shown row's firing behaviour ("hero_jinx", ...).
    std::string HeroResource;
    // The portrait of the shown defender and the stage it stands on.
    qm::Handle<qm::ui::Image> imgHero;
    qm::Handle<qm::GameObject> HeroStage;
    int IDCurrentHeroLevel1 = 0, IDCurrentHero = 0, IDSelectingHero = 0;
    float currentBuff = 1;
    // The three level buttons' faces: the shown level's is lit, the others grey.
    qm::Handle<qm::ui::Image> btnL1, btnL2, btnL3;
    qm::Vector4 colourSelect{1, 1, 1, 1}, colourNonselect{0.55f, 0.55f, 0.55f, 1};

    void Awake() override { ins = this; }

    // Fills the sheet with defender `heroID`; with isSetCurrentHero it is the
    // battle's placed defender, whose damage is multiplied by `buff`.
    void updateTableHeroInfo(int heroID, float buff, bool isSetCurrentHero);
    // Fills the sheet and opens it.
    void showSheet(int heroID, float buff, bool isSetCurrentHero);
    bool isShowing() const;

    // Buttons.
    void pressLevel1();
    void pressLevel2();
    void pressLevel3();
    void press_Next();
    void press_Prev();
    // Closes the sheet; in the battle the game goes on.
    void pressClose();

    // The next and previous defender in the sheet's cycle (eight elves, then
    // the tower), at the same level.
    static int nextId(int id);
    static int prevId(int id);
    // A range in table units as the sheet writes it: cells, to one decimal.
    static std::string rangeText(int atkRange);
    // A float in its shortest decimal form ("0.8", "2", "12.5").
    static std::string shortest(float v);

private:
    void updateText();
    void fillAttack(const Hero& hero, float buff, bool selected);
    void fillSkill(const Hero& hero, float buff, bool selected);
};
