#pragma once
// A new player for every records test: an empty in-memory store, the built-in
// key and no record loaded yet; plus ways to look at (and damage) what the
// records stored, below the record code itself.
#include "platform/Crypto.h"
#include "platform/Prefs.h"
#include "storage/HeroManage.h"
#include "storage/JSONBinary.h"
#include "storage/KvCypher.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"
#include "storage/RecordStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline void forgetLoadedRecords() {
    KvUserMap::resetForTests();
    KvUserInfo::resetForTests();
    HeroManage::resetForTests();
    recordStore::resetForTests();
}

class NewPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(KvCypher::kPassPhraseVariable);
        KvCypher::resetForTests();
        qm::Prefs::openInMemory();
        forgetLoadedRecords();
    }
    void TearDown() override {
        forgetLoadedRecords();
        KvCypher::resetForTests();
    }
    // A later start of the game on the same store.
    static void restart() { forgetLoadedRecords(); }
};

// The record's bytes as stored: deciphered and Base64-decoded, not re-read
// through the tree (which would hide a leaf stored with the wrong tag).
inline Bytes storedBytes(const std::string& key) {
    auto plain = KvCypher::Decrypt(qm::Prefs::GetString(key));
    if (!plain) return {};
    return qm::crypto::base64Decode(*plain).value_or(Bytes{});
}

inline JSONNode storedTree(const std::string& key) {
    auto plain = KvCypher::Decrypt(qm::Prefs::GetString(key));
    if (!plain) return {};
    auto loaded = LoadFromBase64(*plain);
    return loaded ? *loaded.node : JSONNode();
}

// Stores bytes under key the way a record is stored (Base64, enciphered).
inline void storeBytes(const std::string& key, const Bytes& bytes) {
    qm::Prefs::SetString(key, *KvCypher::Encrypt(qm::crypto::base64Encode(bytes)));
}

inline void storeTree(const std::string& key, const JSONNode& tree) { storeBytes(key, SaveToBinary(tree)); }

// A value that is no record at all; if it is still there after an
// operation, the operation did not write the key.
inline void putSentinel(const std::string& key) { qm::Prefs::SetString(key, "sentinel"); }
inline bool stillSentinel(const std::string& key) { return qm::Prefs::GetString(key) == "sentinel"; }

// What a first start stores as the roster, written out by hand:
// [{"0": 40011}, {"0": 40011}, {"0": 12}, {"0": 2, "1": 1, "2": 1, "3": 1, "4": 1}]
// (chosen, owned, coins, Mother Tree skill charges).
inline JSONNode newPlayerRoster() {
    JSONNode tree;
    tree[0]["0"] = 40011;
    tree[1]["0"] = 40011;
    tree[2]["0"] = 12;
    tree[3]["0"] = 2;
    for (const char* k : {"1", "2", "3", "4"}) tree[3][k] = 1;
    return tree;
}

// --- hand-written binary form ---
inline void appendKey(Bytes& out, const std::string& key) {
    out.push_back(static_cast<std::uint8_t>(key.size()));  // keys here are shorter than 128
    out.insert(out.end(), key.begin(), key.end());
}
inline void appendInt(Bytes& out, int value) {
    out.push_back(4);
    auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
inline void appendCount(Bytes& out, std::uint8_t tag, int count) {
    out.push_back(tag);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * i)));
}
