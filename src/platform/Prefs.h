#pragma once
// The preferences store: integers and texts by key, kept across runs in one
// SQLite file in the player's data directory. Every set is its own atomic
// write (autocommit) unless a Batch groups several into one, so a crash
// never leaves a half-written value or a half-written group.
//
// Opening a store file checks it first. A file that fails the check is never
// written to: it is copied aside (prefs.db.damaged-<time>), every row that
// can still be read is rebuilt into a fresh file that takes its place, and
// what happened is kept for the game to tell the player (takeRecovery).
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

// What opening found wrong with the store file and what was done about it.
struct PrefsRecovery {
    std::string problem;      // what the check reported
    std::string damagedCopy;  // where the damaged file was copied, empty if it could not be
    int rowsRestored = 0;
    // Every row of the damaged file was read back; false when part of it
    // could not be read (those keys are gone from the rebuilt store).
    bool complete = false;
    // The rebuilt store could not replace the damaged one: this run keeps
    // its settings in memory and leaves the file as it was.
    bool inMemory = false;
};

class Prefs {
public:
    static bool HasKey(const std::string& key);
    // The kind the key holds, none when absent.
    static std::optional<PrefKind> KindOf(const std::string& key);
    // A missing key, or a key holding the other kind, gives the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    // Copies the value of `from` to `to` exactly as stored, kind included;
    // false when `from` is absent.
    static bool CopyKey(const std::string& from, const std::string& to);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes are already durable; kept so callers can ask for a flush.
    static void Save();
    // Called as each write commits, before SQLite returns from it: the
    // browser build schedules the copy of the store to the page's lasting
    // storage from here (the copy itself runs once the frame's code returns).
    // nullptr removes it.
    static void setCommitHook(void (*hook)());

    // Groups the writes made while it lives into one transaction: after a
    // crash the store holds all of them or none. Batches nest; the outermost
    // one commits.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Every stored key in key order (for the developer tool).
    static std::vector<PrefEntry> entries();

    // Opens the store at an explicit file (created when missing), checking
    // and if need be rebuilding it first. Without a call, the first use
    // opens "prefs.db" in dataDirectory().
    static bool open(const std::string& path);
    // Opens an existing store file read-only, without checking or repairing
    // it (the developer tool looks at a store as it is). False with the
    // reason when there is no such store or SQLite cannot open it.
    static bool openReadOnly(const std::string& path, std::string& problem);
    // The store's own consistency check: empty when it passes, else what it
    // reports.
    static std::string checkProblems();
    // A store that lives only in memory (tests).
    static void openInMemory();
    static void close();
    // The file in use, empty for an in-memory store.
    static std::string path();

    // Called after every write that reached the store (tests stop a
    // process there, as a crash would); none to remove it.
    static void setWriteHookForTests(void (*hook)());

    // What the last opening of a damaged store did, once: the next call
    // gives none until another damaged store is opened.
    static std::optional<PrefsRecovery> takeRecovery();
};

} // namespace qm
