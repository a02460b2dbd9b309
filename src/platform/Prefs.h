#pragma once
// The preferences store: integers and texts by key, kept across runs in one
// SQLite file in the player's data directory. Every set is its own atomic
// write (autocommit), so a crash never leaves a half-written value.
#include <optional>
#include <string>
#include <vector>

namespace qm {

enum class PrefKind { Int, String };

struct PrefEntry {
    std::string key;
    PrefKind kind;
    long long intValue = 0;  // when kind == Int
    std::string text;        // when kind == String
};

class Prefs {
public:
    static bool HasKey(const std::string& key);
    // A missing key, or a key holding the other kind, gives the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes are already durable; kept so callers can ask for a flush.
    static void Save();
    // Called as each write commits, before SQLite returns from it: the
    // browser build schedules the copy of the store to the page's lasting
    // storage from here (the copy itself runs once the frame's code returns).
    // nullptr removes it.
    static void setCommitHook(void (*hook)());

    // Every stored key in key order (for the developer tool).
    static std::vector<PrefEntry> entries();

    // Opens the store at an explicit file (created when missing). Without a
    // call, the first use opens "prefs.db" in dataDirectory().
    static bool open(const std::string& path);
    // A store that lives only in memory (tests).
    static void openInMemory();
    static void close();
    // The file in use, empty for an in-memory store.
    static std::string path();
};

} // namespace qm
