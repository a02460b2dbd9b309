#include "platform/Prefs.h"

#include "platform/DataDir.h"
#include "platform/Log.h"

#include <sqlite3.h>

namespace qm {
namespace {

// One table; kind 0 = integer, 1 = text. A key holds exactly one kind, as in
// the platform stores the game was designed for.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " ival INTEGER,"
    " sval TEXT)";

struct Store {
    sqlite3* db = nullptr;
    void (*afterCommit)() = nullptr;
    std::string path;
    bool triedDefault = false;
};

Store& store() {
    static Store s;
    return s;
}

void logDbError(const std::string& what) {
    sqlite3* db = store().db;
    Log::error("Prefs: " + what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

bool openAt(const std::string& path) {
    Store& s = store();
    if (s.db) {
        sqlite3_close(s.db);
        s.db = nullptr;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Log::error("Prefs: cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        if (db) sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    char* err = nullptr;
    if (path != ":memory:") {
#ifdef __EMSCRIPTEN__
        // The browser copies the store file out to its lasting storage after
        // each write: one file, with no write-ahead log beside it.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
#else
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
#endif
    }
    sqlite3_commit_hook(
        db,
        [](void*) {
            if (store().afterCommit) store().afterCommit();
            return 0;  // never veto the commit
        },
        nullptr);
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::error(std::string("Prefs: cannot prepare ") + path + ": " + (err ? err : "?"));
        sqlite3_free(err);
        sqlite3_close(db);
        return false;
    }
    s.db = db;
    s.path = path == ":memory:" ? std::string() : path;
    return true;
}

sqlite3* db() {
    Store& s = store();
    if (!s.db && !s.triedDefault) {
        s.triedDefault = true;
        std::string dir = dataDirectory();
        bool ok = !dir.empty() && openAt(dir + "/prefs.db");
        if (!ok) {
            // Play on with settings that last for this run only.
            Log::error("Prefs: settings will not be kept after this run");
            openAt(":memory:");
        }
    }
    return s.db;
}

class Stmt {
public:
    Stmt(const char* sql) {
        if (sqlite3* d = db()) {
            if (sqlite3_prepare_v2(d, sql, -1, &st_, nullptr) != SQLITE_OK) {
                logDbError(std::string("prepare ") + sql);
                st_ = nullptr;
            }
        }
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    explicit operator bool() const { return st_ != nullptr; }
    sqlite3_stmt* get() { return st_; }
    void bind(int i, const std::string& v) { sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
    void bind(int i, long long v) { sqlite3_bind_int64(st_, i, v); }
    int step() { return sqlite3_step(st_); }

private:
    sqlite3_stmt* st_ = nullptr;
};

std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    int n = sqlite3_column_bytes(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
}

} // namespace

bool Prefs::HasKey(const std::string& key) {
    Stmt st("SELECT 1 FROM prefs WHERE key = ?1");
    if (!st) return false;
    st.bind(1, key);
    return st.step() == SQLITE_ROW;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    Stmt st("SELECT ival FROM prefs WHERE key = ?1 AND kind = 0");
    if (!st) return defaultValue;
    st.bind(1, key);
    if (st.step() != SQLITE_ROW) return defaultValue;
    return static_cast<int>(sqlite3_column_int64(st.get(), 0));
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    Stmt st("SELECT sval FROM prefs WHERE key = ?1 AND kind = 1");
    if (!st) return defaultValue;
    st.bind(1, key);
    if (st.step() != SQLITE_ROW) return defaultValue;
    return columnText(st.get(), 0);
}

void Prefs::SetInt(const std::string& key, int value) {
    Stmt st("INSERT INTO prefs(key, kind, ival, sval) VALUES(?1, 0, ?2, NULL) "
            "ON CONFLICT(key) DO UPDATE SET kind = 0, ival = excluded.ival, sval = NULL");
    if (!st) return;
    st.bind(1, key);
    st.bind(2, static_cast<long long>(value));
    if (st.step() != SQLITE_DONE) logDbError("write " + key);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Stmt st("INSERT INTO prefs(key, kind, ival, sval) VALUES(?1, 1, NULL, ?2) "
            "ON CONFLICT(key) DO UPDATE SET kind = 1, ival = NULL, sval = excluded.sval");
    if (!st) return;
    st.bind(1, key);
    st.bind(2, value);
    if (st.step() != SQLITE_DONE) logDbError("write " + key);
}

void Prefs::DeleteKey(const std::string& key) {
    Stmt st("DELETE FROM prefs WHERE key = ?1");
    if (!st) return;
    st.bind(1, key);
    if (st.step() != SQLITE_DONE) logDbError("delete " + key);
}

void Prefs::DeleteAll() {
    Stmt st("DELETE FROM prefs");
    if (st && st.step() != SQLITE_DONE) logDbError("delete all");
}

void Prefs::setCommitHook(void (*hook)()) { store().afterCommit = hook; }

void Prefs::Save() {
    // Autocommit has already made every write durable; fold the write-ahead
    // log back into the main file so the store is one self-contained file.
    if (sqlite3* d = db()) {
        if (!store().path.empty()) sqlite3_wal_checkpoint_v2(d, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

std::vector<PrefEntry> Prefs::entries() {
    std::vector<PrefEntry> out;
    Stmt st("SELECT key, kind, ival, sval FROM prefs ORDER BY key");
    if (!st) return out;
    while (st.step() == SQLITE_ROW) {
        PrefEntry e;
        e.key = columnText(st.get(), 0);
        e.kind = sqlite3_column_int(st.get(), 1) == 0 ? PrefKind::Int : PrefKind::String;
        if (e.kind == PrefKind::Int) e.intValue = sqlite3_column_int64(st.get(), 2);
        else e.text = columnText(st.get(), 3);
        out.push_back(std::move(e));
    }
    return out;
}

bool Prefs::open(const std::string& path) {
    store().triedDefault = true;
    return openAt(path);
}

void Prefs::openInMemory() {
    store().triedDefault = true;
    openAt(":memory:");
}

void Prefs::close() {
    Store& s = store();
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.path.clear();
    s.triedDefault = false;
}

std::string Prefs::path() { return store().path; }

} // namespace qm
