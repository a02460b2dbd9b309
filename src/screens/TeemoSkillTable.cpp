/*
 * Sells skill charges from a fixed table of six offers and shows how many the player holds. The
 * six buy buttons lead into one purchase routine, which checks the coins, changes the shared
 * roster, saves it once and redraws the counts from it. Buttons number the offers from 1 while the
 * table is indexed from 0. The OK and close buttons only click and call what the opener set, so
 * hiding the panel is up to the opener.
 */
#include "screens/TeemoSkillTable.h"

#include <string>

#include "battle/skill_timo_controller.h"
#include "core/Names.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "screens/PopupAlert.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"
#include "text/TxtTrans.h"

using namespace qm;

namespace {

// The purchase loop walks these ids, so a skill left out here could not be bought. More ids than
// kTeemoSkills would not compile, and fewer would leave zeros at the end.
constexpr int kSkillIds[HeroManage::kTeemoSkills] = {81001, 82001, 83001, 84001, 85001};

// The name of a skill as the shop's messages quote it.
const std::string& skillName(int skillId) {
    // The default covers 85001 and any other id, so a reference to a real string is always
    // returned; a new skill needs its own case or it is called the shield.
    switch (skillId) {
    case 81001: return TxtTrans::sm09_Lighting;
    case 82001: return TxtTrans::sm12_BlueBuff;
    case 83001: return TxtTrans::sm10_Poison;
    case 84001: return TxtTrans::sm11_Storm;
    default: return TxtTrans::sm13_Shield;
    }
}

} // namespace

const std::array<TeemoSkillTable::Offer, 6>& TeemoSkillTable::offers() {
    static const std::array<Offer, 6> table = {{
        {15, 0, 1},      // one of every skill
        {20, 81001, 3},  // lightning
        {5, 82001, 3},   // blue buff
        {10, 83001, 3},  // poison
        {5, 84001, 3},   // storm
        {5, 85001, 3},   // shield
    }};
    // The table is static, so references to its offers stay valid after the call.
    return table;
}

int TeemoSkillTable::priceOf(int type) {
    if (type < 1 || type > static_cast<int>(offers().size())) return 0;
    return offers()[static_cast<size_t>(type - 1)].price;
}

bool TeemoSkillTable::CheckCoin(int type) {
    // Tested here as well, because an unknown number has the price 0, which a balance of 0 would
    // already cover.
    if (type < 1 || type > static_cast<int>(offers().size())) return false;
    return HeroManage::COIN() >= priceOf(type);
}

void TeemoSkillTable::OnEnable() {
    Log::info("Enable Teemo Skill Table");
    updateTeemoSkill1();
}

void TeemoSkillTable::updateTeemoSkill1() {
    const auto& counts = HeroManage::Instance().teemoSkillNum;
    // Indexed by roster slot, so the labels must stand in slot order and be as many as the counts.
    const Handle<ui::Label>* labels[] = {&numTeemoSkill1, &numTeemoSkill2, &numTeemoSkill3, &numTeemoSkill4,
                                         &numTeemoSkill5};
    for (size_t i = 0; i < counts.size(); ++i)
        if (ui::Label* label = labels[i]->get()) label->text = std::to_string(counts[i]);
    // In the battle the skill buttons show the same counts and their buy markers.
    if (SceneManager::GetActiveScene().name == sceneName::play && skill_timo_controller::instance)
        skill_timo_controller::instance->RefreshShowSkillTimo();
}

void TeemoSkillTable::buy(int type) {
    SoundManager::playButtonCommon();
    // The type must be 1 to 6, as the six buttons pass it; it is turned into an index without a
    // test.
    const Offer& offer = offers()[static_cast<size_t>(type - 1)];
    if (HeroManage::COIN() < offer.price) {
        PopupAlert::createPopUpOK(TxtTrans::sm06_OutOfCoin, TxtTrans::ms01_NotEnoughCoins);
        return;
    }
    // The coins and the charges change together in the roster's one write,
    // so the store never holds a purchase half made.
    HeroManage& roster = HeroManage::Instance();
    roster.coin -= offer.price;
    // An offer with skill id 0 matches every id. With 50 coins, offer 2 leaves 30 and adds 3
    // charges to the slot of 81001 alone, while offer 1 leaves 35 and adds 1 charge to each of the
    // five.
    for (int id : kSkillIds)
        if (offer.skillId == 0 || offer.skillId == id)
            if (auto slot = HeroManage::teemoSkillSlot(id)) roster.teemoSkillNum[static_cast<size_t>(*slot)] += offer.units;
    roster.Save();
    updateTeemoSkill1();
    const std::string message =
        offer.skillId == 0 ? TxtTrans::sm14_BuyP1ASMessage
                           : TxtTrans::i150_Buying + std::to_string(offer.units) + TxtTrans::sm02_skillNameOpen +
                                 skillName(offer.skillId) + TxtTrans::sm03_SkillSuccessfully;
    PopupAlert::createPopUpOK(TxtTrans::i02_Success, message);
}

void TeemoSkillTable::BuySkill1() { buy(1); }
void TeemoSkillTable::BuySkill2() { buy(2); }
void TeemoSkillTable::BuySkill3() { buy(3); }
void TeemoSkillTable::BuySkill4() { buy(4); }
void TeemoSkillTable::BuySkill5() { buy(5); }
void TeemoSkillTable::BuySkill6() { buy(6); }

void TeemoSkillTable::onClickOk() {
    SoundManager::playButtonCommon();
    if (onCLickOk) onCLickOk();
}

void TeemoSkillTable::onClickClose1() {
    SoundManager::playButtonCommon();
    if (onClickClose) onClickClose();
}

void TeemoSkillTable::press_btn_info_Teemo() {
    SoundManager::playButtonCommon();
    if (panelTeemoInfo) panelTeemoInfo->SetActive(true);
}

void TeemoSkillTable::press_close_info_Teemo() {
    SoundManager::playButtonCommon();
    if (panelTeemoInfo) panelTeemoInfo->SetActive(false);
}

bool TeemoSkillTable::isInfoShowing() const { return panelTeemoInfo && panelTeemoInfo->activeSelf(); }
