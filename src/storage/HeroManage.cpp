/*
 * Keeps the player's coins, defenders and skill charges in one object that is built and loaded on
 * first use, and stores it whole whenever a method changes it. Load turns the stored tree into
 * fields through assignData, and Save turns the fields back into a tree through getJSON, so these
 * two must agree on the order of the four parts. The fields are public: code that changes them
 * directly has to call Save itself.
 */
#include "storage/HeroManage.h"

#include <algorithm>

#include "platform/Log.h"
#include "storage/RecordStore.h"

namespace {

constexpr int kFirstHero = 40011;
constexpr int kNewPlayerCoins = 12;

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Keys the values by position: {40011, 40012} becomes "0": 40011, "1": 40012. membersOf goes by
// position and ignores the keys, so the order of the set calls is what counts.
JSONNode listObject(const std::vector<int>& values) {
    JSONNode object = JSONNode::Object();  // an empty list stays an object
    for (size_t i = 0; i < values.size(); ++i) object.set(std::to_string(i), JSONNode(values[i]));
    return object;
}

// The members of a stored part taken by position, each by its integer view:
// a member that is no number reads as 0, and is named in `bad`.
std::vector<int> membersOf(const JSONNode& part, int partIndex, std::string& bad) {
    std::vector<int> values;
    if (part.IsLeaf()) return values;  // a leaf has no members
    for (size_t i = 0; i < part.children().size(); ++i) {
        const JSONNode& member = part.children()[i];
        auto value = recordStore::intOf(member);
        if (!value) bad += (bad.empty() ? "" : ", ") + ("member " + std::to_string(i) + " of part " +
                                                       std::to_string(partIndex));
        // A bad member still takes its place as 0, so the later ones keep their index; among the
        // charges the index is the skill slot.
        values.push_back(value.value_or(0));
    }
    return values;
}

} // namespace

HeroManage& HeroManage::Instance() {
    if (!mInstance) {
        // The constructor is private, which rules out make_unique. The pointer is set before Load
        // runs, and Load may already Save a new player's roster.
        mInstance.reset(new HeroManage());
        mInstance->Load();
    }
    return *mInstance;
}

// Drops the object without saving, so the next Instance call reads the store again. References
// taken earlier are dangling after this.
void HeroManage::resetForTests() { mInstance.reset(); }

int HeroManage::COIN() { return Instance().coin; }

void HeroManage::COIN(int value) {
    HeroManage& hm = Instance();
    hm.coin = value;
    hm.Save();
}

std::optional<int> HeroManage::teemoSkillSlot(int id) {
    // An id is 1000 * (81 + slot) + 1. For 83001 the division gives 83 - 81 = slot 2 and the
    // remainder is 1; 83002 fails on the remainder, and 86001 gives slot 5, past the last one.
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
    // Tested before the limit, so choosing a defender again while five are chosen returns without
    // a warning.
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

// Load takes the stored list at its full length, so this tests for "fewer than" and also refuses
// when more than five are there.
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
    // A part is known only by its position: 0 chosen, 1 owned, 2 coins, 3 charges. Another order
    // here would make assignData misread the records already stored.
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
        if (assignData(stored.tree, why)) {
            // assignData can succeed and still fill why, when a member read as 0 or charges were
            // absent. An empty why means that nothing was lost and no copy needs keeping.
            if (!why.empty()) recordStore::keepPartlyRead(keyStorage, why);
            return;
        }
        recordStore::keepUnreadable(keyStorage, why);
        setNewPlayer();
        return;
    }
}

bool HeroManage::assignData(const JSONNode& tree, std::string& why) {
    // Without four parts, or without coins, there is no roster to speak of.
    // Anything else is read member by member, so one bad member costs only
    // itself.
    if (tree.IsLeaf() || tree.Count() < 4) {
        why = "it is not a list of four objects";
        return false;
    }
    std::string bad;
    std::vector<int> chosen = membersOf(tree.at(0), 0, bad);
    std::vector<int> owned = membersOf(tree.at(1), 1, bad);
    std::vector<int> coins = membersOf(tree.at(2), 2, bad);
    std::vector<int> charges = membersOf(tree.at(3), 3, bad);
    if (coins.empty()) {
        why = "the coins are missing";
        return false;
    }
    // Fields are assigned only from here on, after the last return of false, so a refused tree
    // leaves the object untouched.
    heroList = std::move(chosen);
    ownHero = std::move(owned);
    coin = coins.front();
    // Member k is the charges of slot k; a slot without a member keeps none,
    // and members past the five skills have no slot.
    teemoSkillNum.fill(0);
    // The smaller size bounds the copy on both sides: seven stored charges copy five, and three
    // copy three, leaving slots 3 and 4 at 0.
    std::copy_n(charges.begin(), std::min<size_t>(charges.size(), kTeemoSkills), teemoSkillNum.begin());
    if (!bad.empty()) why = bad + " read as 0";
    else if (charges.size() < static_cast<size_t>(kTeemoSkills))
        why = "only " + std::to_string(charges.size()) + " skills have charges stored";
    return true;
}
