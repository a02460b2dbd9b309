#include "storage/KvUserInfo.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "storage/RecordStore.h"

KvUserInfo& KvUserInfo::Instance() {
    if (!mInstance) {
        mInstance.reset(new KvUserInfo());
        mInstance->load();
    }
    return *mInstance;
}

void KvUserInfo::resetForTests() { mInstance.reset(); }

bool KvUserInfo::IsRatedGame() { return Instance().isRatedGame; }

void KvUserInfo::IsRatedGame(bool value) {
    KvUserInfo& info = Instance();
    info.isRatedGame = value;
    info.saveLocalStorage();
}

bool KvUserInfo::IsShowGiftSkillFirst() { return Instance().isShowGiftSkillFirst; }

void KvUserInfo::IsShowGiftSkillFirst(bool value) {
    KvUserInfo& info = Instance();
    info.isShowGiftSkillFirst = value;
    info.saveLocalStorage();
}

void KvUserInfo::saveLocalStorage() {
    revision += 1;
    recordStore::write(keyStorage, getJSON());
}

namespace {

// The stored members in their order, with the field each one holds.
using Field = std::variant<int KvUserInfo::*, bool KvUserInfo::*, std::string KvUserInfo::*>;
struct Member {
    const char* key;
    Field field;
};
const Member kMembers[] = {
    {"revision", &KvUserInfo::revision},
    {"userid", &KvUserInfo::userid},
    {"exp", &KvUserInfo::exp},
    {"isShowRateGame", &KvUserInfo::isRatedGame},
    {"isShowGiftSkillFirst", &KvUserInfo::isShowGiftSkillFirst},
    {"wordRank", &KvUserInfo::wordRank},
    {"username", &KvUserInfo::username},
    {"numHeart", &KvUserInfo::numHeart},
    {"numMission", &KvUserInfo::numMission},
    {"numCoin", &KvUserInfo::numCoin},
    {"numDiamond", &KvUserInfo::numDiamond},
    {"bestScoreClassic", &KvUserInfo::bestScoreClassic},
    {"bestScoreTurbo", &KvUserInfo::bestScoreTurbo},
};

// Whether the stored member fits its field: absent or empty members fit and
// leave the field alone. When `into` is given, copies a member with text.
bool takeMember(const JSONNode& tree, const Member& member, KvUserInfo* into) {
    if (!tree.HasKey(member.key) || tree.get(member.key).Value().empty())
        return tree.get(member.key).IsLeaf() || !tree.HasKey(member.key);
    return std::visit(
        [&](auto field) {
            using T = std::remove_reference_t<decltype(std::declval<KvUserInfo&>().*field)>;
            std::optional<T> value;
            if constexpr (std::is_same_v<T, int>) value = recordStore::intMember(tree, member.key);
            else if constexpr (std::is_same_v<T, bool>) value = recordStore::boolMember(tree, member.key);
            else value = recordStore::textMember(tree, member.key);
            if (!value) return false;
            if (into) into->*field = *value;
            return true;
        },
        member.field);
}

} // namespace

JSONNode KvUserInfo::getJSON() const {
    JSONNode tree = JSONNode::Object();
    for (const Member& member : kMembers)
        std::visit([&](auto field) { tree[member.key] = this->*field; }, member.field);
    return tree;
}

void KvUserInfo::load() {
    recordStore::Stored stored = recordStore::read(keyStorage);
    if (stored.found != recordStore::Found::Read) return;
    if (!stored.tree.IsObject() || !recordStore::intMember(stored.tree, "revision")) {
        // Without its revision a profile cannot be told from an older one.
        recordStore::keepUnreadable(keyStorage, "member revision is missing or not a number");
        return;
    }
    for (const Member& member : kMembers) {
        if (!takeMember(stored.tree, member, nullptr)) {
            recordStore::keepUnreadable(keyStorage, std::string("member ") + member.key + " is of the wrong kind");
            return;
        }
    }
    // Lower: older than what this run wrote; equal: the profile in hand.
    if (stored.tree.get("revision").AsInt() <= revision) return;
    // Members that are absent keep their defaults: a profile written before
    // a member existed loses nothing else.
    for (const Member& member : kMembers) takeMember(stored.tree, member, this);
}
