#pragma once
// The player's purse and roster: coins, the defenders owned, the defenders
// chosen for the next battle (at most five) and the charges left of the
// Mother Tree's five skills. Stored in full under "Ombrix.Quillmere" after
// every change.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/JSONNode.h"

class HeroManage {
public:
    static inline const std::string keyStorage = "Ombrix.Quillmere";
    static constexpr int kMaxHeroUse = 5;
    static constexpr int kTeemoSkills = 5;

    // Created and loaded on first use; a new player's roster is written then.
    static HeroManage& Instance();
    static void resetForTests();

    // The coins; setting them stores the roster at once. Buyers compare the
    // price with the coins first: nothing here stops them going negative.
    static int COIN();
    static void COIN(int value);

    std::vector<int> heroList;  // chosen for battle, in the order chosen
    std::vector<int> ownHero;   // owned, in the order acquired
    std::array<int, kTeemoSkills> teemoSkillNum{};
    int coin = -1;  // until loaded

    // The slot of a Mother Tree skill id (81001 → 0 … 85001 → 4); none for
    // any other id.
    static std::optional<int> teemoSkillSlot(int id);

    void addOwnHero(int id);  // saves when the id is new
    // Saves when the id is new and fewer than five are chosen; a sixth is
    // refused with a warning (the battle has room for five).
    void addUseHero(int id);
    void removeUseHero(int id);  // saves, also when the id was not chosen
    bool CanAddHeroUse() const;
    bool isBoughtHero(int id) const;
    bool isUseHero(int id) const;

    // Spends one charge: true and saved when the skill has one left; false
    // (logging "out of num") when it has none; false for any other id.
    bool UseTeemoSkill(int id);
    // Adds charges and saves, also for an id that is no skill (nothing
    // changes then).
    void PlusTeemoSkill(int id);
    void PlusTeemoSkill(int id, int num);

    void Save();
    // Reads the stored roster. None stored: a new player's (12 coins,
    // defender 40011 owned and chosen, charges 2, 1, 1, 1, 1), written at
    // once. Unreadable (no four parts, no coins): the same for this run, but
    // nothing is written until the roster changes, and the stored text is
    // kept aside first. Otherwise the members are read one by one: a member
    // that is no number reads as 0, a missing charge as none, and the stored
    // text is kept aside before the next write drops what was lost.
    void Load();
    // The persisted form: an array of four objects (chosen, owned, coins,
    // charges), members "0", "1", … in order, integers.
    JSONNode getJSON() const;

private:
    HeroManage() = default;
    static inline std::unique_ptr<HeroManage> mInstance;

    void setNewPlayer();
    // False (with why) when the tree is no roster; true when it was taken,
    // with why saying what part of it could not be read, if any.
    bool assignData(const JSONNode& tree, std::string& why);
};
