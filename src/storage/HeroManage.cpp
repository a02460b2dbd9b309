#include "storage/HeroManage.h"

#include <algorithm>

#include "platform/Log.h"
#include "storage/RecordStore.h"

namespace {

constexpr int kFirstHero = 40011;
constexpr int kNewPlayerCoins = 12;

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

JSONNode listObject(const std::vector<int>& values) {
    JSONNode object = JSONNode::Object();  // an empty list stays an object
    for (size_t i = 0; i < values.size(); ++i) object.set(std::to_string(i), JSONNode(values[i]));
    return object;
}

// The members of a stored object as integers, taken by position.
std::optional<std::vector<int>> listOf(const JSONNode& object) {
    if (!object.IsObject()) return std::nullopt;
    std::vector<int> values;
    for (const JSONNode& member : object.children()) {
        auto value = recordStore::intOf(member);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

} // namespace

HeroManage& HeroManage::Instance() {
    if (!mInstance) {
        mInstance.reset(new HeroManage());
        mInstance->Load();
    }
    return *mInstance;
}

void HeroManage::resetForTests() { mInstance.reset(); }

int HeroManage::COIN() { return Instance().coin; }

void HeroManage::COIN(int value) {
    HeroManage& hm = Instance();
    hm.coin = value;
    hm.Save();
}

std::optional<int> HeroManage::teemoSkillSlot(int id) {
    const int slot = id / 1000 - 81;
    if (id % 1000 != 1 || slot < 0 || slot >= kTeemoSkills) return std::nullopt;
    return slot;
}

void HeroManage::addOwnHero(int id) {
    if (contains(ownHero, id)) return;
    ownHero.push_back(id);
    Save();
}

void HeroManage::addUseHero(int id) {
    if (contains(heroList, id)) return;
    if (!CanAddHeroUse()) {
        qm::Log::warning("addUseHero(" + std::to_string(id) + "): " + std::to_string(kMaxHeroUse) +
                         " defenders are chosen already");
        return;
    }
    heroList.push_back(id);
    Save();
}

void HeroManage::removeUseHero(int id) {
    auto it = std::find(heroList.begin(), heroList.end(), id);
    if (it != heroList.end()) heroList.erase(it);
    Save();
}

bool HeroManage::CanAddHeroUse() const { return static_cast<int>(heroList.size()) < kMaxHeroUse; }
bool HeroManage::isBoughtHero(int id) const { return contains(ownHero, id); }
bool HeroManage::isUseHero(int id) const { return contains(heroList, id); }

bool HeroManage::UseTeemoSkill(int id) {
    auto slot = teemoSkillSlot(id);
    if (!slot) return false;
    int& charges = teemoSkillNum[static_cast<size_t>(*slot)];
    if (charges <= 0) {
        qm::Log::info("out of num");
        return false;
    }
    charges -= 1;
    Save();
    return true;
}

void HeroManage::PlusTeemoSkill(int id) { PlusTeemoSkill(id, 1); }

void HeroManage::PlusTeemoSkill(int id, int num) {
    if (auto slot = teemoSkillSlot(id)) teemoSkillNum[static_cast<size_t>(*slot)] += num;
    Save();
}

JSONNode HeroManage::getJSON() const {
    JSONNode tree = JSONNode::Array();
    tree.Add(listObject(heroList));
    tree.Add(listObject(ownHero));
    tree.Add(listObject({coin}));
    tree.Add(listObject(std::vector<int>(teemoSkillNum.begin(), teemoSkillNum.end())));
    return tree;
}

void HeroManage::Save() { recordStore::write(keyStorage, getJSON()); }

void HeroManage::setNewPlayer() {
    teemoSkillNum.fill(1);
    teemoSkillNum[0] += 1;
    coin = kNewPlayerCoins;
    heroList = {kFirstHero};
    ownHero = {kFirstHero};
}

void HeroManage::Load() {
    recordStore::Stored stored = recordStore::read(keyStorage);
    std::string why;
    switch (stored.found) {
    case recordStore::Found::Absent:
        setNewPlayer();
        Save();
        return;
    case recordStore::Found::Unreadable:
        setNewPlayer();
        return;
    case recordStore::Found::Read:
        if (assignData(stored.tree, why)) return;
        recordStore::keepUnreadable(keyStorage, why);
        setNewPlayer();
        return;
    }
}

bool HeroManage::assignData(const JSONNode& tree, std::string& why) {
    if (!tree.IsArray() || tree.Count() < 4) {
        why = "it is not a list of four objects";
        return false;
    }
    auto chosen = listOf(tree.at(0));
    auto owned = listOf(tree.at(1));
    auto coins = listOf(tree.at(2));
    auto charges = listOf(tree.at(3));
    if (!chosen || !owned || !coins || !charges) {
        why = "a part is not an object of numbers";
        return false;
    }
    if (coins->empty() || static_cast<int>(charges->size()) < kTeemoSkills) {
        why = "the coins or a skill's charges are missing";
        return false;
    }
    heroList = std::move(*chosen);
    ownHero = std::move(*owned);
    coin = coins->front();
    std::copy_n(charges->begin(), kTeemoSkills, teemoSkillNum.begin());
    return true;
}
