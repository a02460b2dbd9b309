#include "platform/Prefs.h"

#include "platform/DataDir.h"
#include "platform/Log.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>

namespace qm {
namespace {

namespace fs = std::filesystem;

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
    int batchDepth = 0;
    bool saveAsked = false;  // a Save() came while a batch was open
    std::optional<PrefsRecovery> recovery;
    void (*writeHook)() = nullptr;
};

Store& store() {
    static Store s;
    return s;
}

void logDbError(const std::string& what) {
    sqlite3* db = store().db;
    Log::error("Prefs: " + what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

void closeCurrent() {
    Store& s = store();
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.path.clear();
    s.batchDepth = 0;
    s.saveAsked = false;
}

// The consistency check of an open connection: empty when it passes. The
// store is a few pages, so the full check costs no more than the quick one
// and also sees an index that no longer matches its table.
std::string integrityProblems(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return why;
    }
    std::string problems;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        std::string line = t ? reinterpret_cast<const char*>(t) : "";
        if (line == "ok") continue;
        problems += (problems.empty() ? "" : "; ") + line;
    }
    if (rc != SQLITE_DONE) problems += (problems.empty() ? "" : "; ") + std::string(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return problems;
}

bool exec(sqlite3* db, const char* sql, std::string* why = nullptr) {
    char* err = nullptr;
    bool ok = sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK;
    if (!ok && why) *why = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    return ok;
}

// Opens an existing or new store file and checks it. Returns the connection
// and leaves `problem` empty when the store is sound; returns none with the
// problem when it is not (or cannot be opened at all, `unopenable`).
sqlite3* openChecked(const std::string& path, bool mayCreate, std::string& problem, bool& unopenable) {
    unopenable = false;
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | (mayCreate ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (db) sqlite3_close(db);
        unopenable = true;
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    // A setting overwritten or removed leaves none of its old bytes behind
    // in the file, whatever the SQLite build's own default (the browser's
    // is built without it): the store holds only what it says it holds.
    exec(db, "PRAGMA secure_delete=ON;");
    problem = integrityProblems(db);
    if (problem.empty() && !exec(db, kSchema, &problem) && problem.empty()) problem = "cannot prepare the table";
    if (!problem.empty()) {
        sqlite3_close(db);
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // The browser copies the store file out to its lasting storage after
    // each write: one file, with no write-ahead log beside it.
    exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
#else
    exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
#endif
    sqlite3_commit_hook(
        db,
        [](void*) {
            if (store().afterCommit) store().afterCommit();
            return 0;  // never veto the commit
        },
        nullptr);
    return db;
}

std::string stamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Copies the damaged file (and its write-ahead log, which holds its latest
// writes) beside it, under a name no earlier copy has.
std::string copyAside(const std::string& path) {
    std::string base = path + ".damaged-" + stamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    if (!fs::copy_file(path, target, ec)) {
        Log::error("Prefs: cannot copy the damaged store to " + target + ": " + ec.message());
        return {};
    }
    if (fs::exists(path + "-wal", ec)) fs::copy_file(path + "-wal", target + "-wal", ec);
    return target;
}

struct Row {
    long long rowid;
    std::string key;
    int kind;
    long long ival;
    std::string sval;
};

std::string text(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    int n = sqlite3_column_bytes(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
}

// Reads every row the damaged file still gives, walking the table itself in
// rowid order (its key index is what damage usually breaks). Where a stretch
// of the table cannot be read, the walk jumps ahead in growing steps until it
// finds readable rows again; `complete` says whether nothing was skipped.
std::vector<Row> salvageRows(const std::string& path, bool& complete) {
    std::vector<Row> rows;
    complete = false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        if (db) sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT rowid, key, kind, ival, sval FROM prefs NOT INDEXED WHERE rowid > ?1 ORDER BY rowid",
                           -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }
    complete = true;
    // Whether a walk from just after `bound` gets going without an error.
    auto startsCleanly = [&](long long bound) {
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, bound);
        int rc = sqlite3_step(st);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    };
    long long after = INT64_MIN;
    while (true) {
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, after);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row r;
            r.rowid = sqlite3_column_int64(st, 0);
            r.key = text(st, 1);
            r.kind = sqlite3_column_int(st, 2);
            r.ival = sqlite3_column_int64(st, 3);
            r.sval = text(st, 4);
            const bool typed = (r.kind == 0 && sqlite3_column_type(st, 3) == SQLITE_INTEGER) ||
                               (r.kind == 1 && sqlite3_column_type(st, 4) == SQLITE_TEXT);
            if (sqlite3_column_type(st, 1) == SQLITE_TEXT && !r.key.empty() && typed) rows.push_back(std::move(r));
            else complete = false;
            after = sqlite3_column_int64(st, 0);
        }
        if (rc == SQLITE_DONE) break;
        // A stretch that cannot be read: find the first bound past it from
        // which the walk starts cleanly, in growing steps, then narrowed.
        complete = false;
        const long long failed = after == INT64_MIN ? 0 : after;
        long long step = 1;
        while (!startsCleanly(failed + step)) {
            step *= 2;
            if (step > (1LL << 40)) {
                sqlite3_finalize(st);
                sqlite3_close(db);
                return rows;
            }
        }
        long long lo = step == 1 ? failed : failed + step / 2;  // starts badly
        long long hi = failed + step;                            // starts cleanly
        while (hi - lo > 1) {
            long long mid = lo + (hi - lo) / 2;
            if (startsCleanly(mid)) hi = mid;
            else lo = mid;
        }
        after = hi;
    }
    sqlite3_finalize(st);
    st = nullptr;
    // A row whose key was damaged reads back under another key: the key
    // index, where it still reads, knows the old one. Every key it knows
    // must be among the rows, or something was lost.
    if (complete && sqlite3_prepare_v2(db, "SELECT key FROM prefs INDEXED BY sqlite_autoindex_prefs_1", -1, &st,
                                       nullptr) == SQLITE_OK) {
        std::set<std::string> keys;
        for (const Row& r : rows) keys.insert(r.key);
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!keys.count(text(st, 0))) {
                complete = false;
                break;
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Writes the salvaged rows into a new file beside the store, then moves it
// over the damaged one. A key found twice keeps its first row: the later one
// can only be a default written beside the player's own value while the
// key's index was broken.
bool rebuild(const std::string& path, const std::vector<Row>& rows, int& kept) {
    kept = 0;
    const std::string fresh = path + ".rebuilding";
    std::error_code ec;
    fs::remove(fresh, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Log::error("Prefs: cannot create " + fresh + ": " + (db ? sqlite3_errmsg(db) : "?"));
        if (db) sqlite3_close(db);
        return false;
    }
    std::string why;
    bool ok = exec(db, kSchema, &why) && exec(db, "BEGIN", &why);
    sqlite3_stmt* st = nullptr;
    if (ok) ok = sqlite3_prepare_v2(db, "INSERT INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4)", -1, &st,
                                    nullptr) == SQLITE_OK;
    std::set<std::string> seen;
    for (const Row& r : rows) {
        if (!ok) break;
        if (!seen.insert(r.key).second) continue;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, r.kind);
        if (r.kind == 0) {
            sqlite3_bind_int64(st, 3, r.ival);
            sqlite3_bind_null(st, 4);
        } else {
            sqlite3_bind_null(st, 3);
            sqlite3_bind_text(st, 4, r.sval.data(), static_cast<int>(r.sval.size()), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
        kept += ok ? 1 : 0;
    }
    sqlite3_finalize(st);
    if (ok) ok = exec(db, "COMMIT", &why);
    if (!ok && why.empty()) why = sqlite3_errmsg(db);
    sqlite3_close(db);
    if (!ok) {
        Log::error("Prefs: cannot rebuild the store: " + why);
        fs::remove(fresh, ec);
        return false;
    }
    // The damaged file's log and shared-memory index must not be applied
    // to the new file.
    fs::remove(path + "-wal", ec);
    fs::remove(path + "-shm", ec);
    fs::rename(fresh, path, ec);
    if (ec) {
        Log::error("Prefs: cannot put the rebuilt store in place: " + ec.message());
        fs::remove(fresh, ec);
        return false;
    }
    return true;
}

bool openAt(const std::string& path) {
    Store& s = store();
    closeCurrent();
    if (path == ":memory:") {
        sqlite3* db = nullptr;
        if (sqlite3_open(":memory:", &db) != SQLITE_OK || !exec(db, kSchema)) {
            if (db) sqlite3_close(db);
            return false;
        }
        s.db = db;
        return true;
    }

    std::error_code ec;
    const bool existed = fs::exists(path, ec);
    std::string problem;
    bool unopenable = false;
    sqlite3* db = openChecked(path, !existed, problem, unopenable);
    if (db) {
        s.db = db;
        s.path = path;
        return true;
    }
    if (!existed || (unopenable && !fs::is_regular_file(path, ec))) {
        Log::error("Prefs: cannot open " + path + ": " + problem);
        return false;
    }

    // The file is there but damaged: nothing is written to it. What can be
    // read goes into a new file, the old one is kept as it was.
    Log::error("Prefs: the store " + path + " is damaged (" + problem + ")");
    PrefsRecovery rec;
    rec.problem = problem;
    rec.damagedCopy = copyAside(path);
    bool complete = false;
    std::vector<Row> rows = rec.damagedCopy.empty() ? std::vector<Row>{} : salvageRows(path, complete);
    int kept = 0;
    if (!rec.damagedCopy.empty() && rebuild(path, rows, kept)) {
        rec.rowsRestored = kept;
        rec.complete = complete;
        db = openChecked(path, false, problem, unopenable);
    }
    if (db) {
        Log::warning("Prefs: store rebuilt with " + std::to_string(kept) + " keys" +
                     (complete ? "" : ", part of the damaged store could not be read") + "; the damaged file is kept as " +
                     rec.damagedCopy);
        s.db = db;
        s.path = path;
    } else {
        // Play on in memory; the damaged file stays untouched for another try.
        Log::error("Prefs: the damaged store could not be rebuilt; settings will not be kept after this run");
        rec.inMemory = true;
        rec.complete = false;
        openAt(":memory:");
    }
    s.recovery = rec;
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

void wrote() {
    if (store().writeHook) store().writeHook();
}

void checkpoint() {
    // Fold the write-ahead log back into the main file so the store is one
    // self-contained file.
    if (sqlite3* d = db()) {
        if (!store().path.empty()) sqlite3_wal_checkpoint_v2(d, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

} // namespace

bool Prefs::HasKey(const std::string& key) { return KindOf(key).has_value(); }

std::optional<PrefKind> Prefs::KindOf(const std::string& key) {
    Stmt st("SELECT kind FROM prefs WHERE key = ?1");
    if (!st) return std::nullopt;
    st.bind(1, key);
    if (st.step() != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int(st.get(), 0) == 0 ? PrefKind::Int : PrefKind::String;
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
    return text(st.get(), 0);
}

void Prefs::SetInt(const std::string& key, int value) {
    Stmt st("INSERT INTO prefs(key, kind, ival, sval) VALUES(?1, 0, ?2, NULL) "
            "ON CONFLICT(key) DO UPDATE SET kind = 0, ival = excluded.ival, sval = NULL");
    if (!st) return;
    st.bind(1, key);
    st.bind(2, static_cast<long long>(value));
    if (st.step() != SQLITE_DONE) logDbError("write " + key);
    else wrote();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Stmt st("INSERT INTO prefs(key, kind, ival, sval) VALUES(?1, 1, NULL, ?2) "
            "ON CONFLICT(key) DO UPDATE SET kind = 1, ival = NULL, sval = excluded.sval");
    if (!st) return;
    st.bind(1, key);
    st.bind(2, value);
    if (st.step() != SQLITE_DONE) logDbError("write " + key);
    else wrote();
}

bool Prefs::CopyKey(const std::string& from, const std::string& to) {
    if (!HasKey(from)) return false;
    Stmt st("INSERT INTO prefs(key, kind, ival, sval) SELECT ?2, kind, ival, sval FROM prefs WHERE key = ?1 "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, sval = excluded.sval");
    if (!st) return false;
    st.bind(1, from);
    st.bind(2, to);
    if (st.step() != SQLITE_DONE) {
        logDbError("copy " + from + " to " + to);
        return false;
    }
    wrote();
    return true;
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
    // Autocommit has already made every write durable; a batch makes its
    // writes durable when it commits.
    if (store().batchDepth > 0) {
        store().saveAsked = true;
        return;
    }
    checkpoint();
}

Prefs::Batch::Batch() {
    Store& s = store();
    sqlite3* d = db();
    if (s.batchDepth++ == 0 && d && !exec(d, "BEGIN IMMEDIATE")) logDbError("begin a batch");
}

Prefs::Batch::~Batch() {
    Store& s = store();
    if (s.batchDepth == 0) return;  // the store was reopened meanwhile
    if (--s.batchDepth > 0) return;
    if (sqlite3* d = s.db) {
        if (sqlite3_get_autocommit(d) == 0 && !exec(d, "COMMIT")) {
            logDbError("commit a batch");
            exec(d, "ROLLBACK");
        }
    }
    if (s.saveAsked) {
        s.saveAsked = false;
        checkpoint();
    }
}

std::vector<PrefEntry> Prefs::entries() {
    std::vector<PrefEntry> out;
    // Read from the table itself, so a broken key index does not hide rows.
    Stmt st("SELECT key, kind, ival, sval FROM prefs NOT INDEXED ORDER BY key");
    if (!st) return out;
    while (st.step() == SQLITE_ROW) {
        PrefEntry e;
        e.key = text(st.get(), 0);
        e.kind = sqlite3_column_int(st.get(), 1) == 0 ? PrefKind::Int : PrefKind::String;
        if (e.kind == PrefKind::Int) e.intValue = sqlite3_column_int64(st.get(), 2);
        else e.text = text(st.get(), 3);
        out.push_back(std::move(e));
    }
    return out;
}

bool Prefs::open(const std::string& path) {
    store().triedDefault = true;
    return openAt(path);
}

bool Prefs::openReadOnly(const std::string& path, std::string& problem) {
    Store& s = store();
    closeCurrent();
    s.triedDefault = true;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        problem = "there is no preferences store at " + path;
        return false;
    }
    sqlite3* d = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &d, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(d, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        problem = "cannot open " + path + ": " + (d ? sqlite3_errmsg(d) : sqlite3_errstr(rc));
        if (d) sqlite3_close(d);
        return false;
    }
    s.db = d;
    s.path = path;
    return true;
}

std::string Prefs::checkProblems() {
    sqlite3* d = db();
    return d ? integrityProblems(d) : std::string("no store is open");
}

void Prefs::openInMemory() {
    store().triedDefault = true;
    openAt(":memory:");
}

void Prefs::close() {
    closeCurrent();
    store().triedDefault = false;
}

std::string Prefs::path() { return store().path; }

void Prefs::setWriteHookForTests(void (*hook)()) { store().writeHook = hook; }

std::optional<PrefsRecovery> Prefs::takeRecovery() {
    std::optional<PrefsRecovery> out = std::move(store().recovery);
    store().recovery.reset();
    return out;
}

} // namespace qm
