#pragma once
// Stopping a process in the middle of saving, as a crash or the system
// killing the game would, and looking at the store it leaves behind.
#include "UniqueName.h"
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace prefs_crash {

inline int& writesLeft() {
    static int n = 0;
    return n;
}

#ifndef __EMSCRIPTEN__
inline void killWhenNoWritesLeft() {
    if (--writesLeft() <= 0) ::raise(SIGKILL);
}

// Runs `work` in a child process on the store file at `path`; the child is
// killed right after its `writes`-th write reached the store. True when the
// child died that way.
inline bool killedAfterWrites(const std::string& path, int writes, const std::function<void()>& work) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        qm::Prefs::open(path);
        writesLeft() = writes;
        qm::Prefs::setWriteHookForTests(&killWhenNoWritesLeft);
        work();
        ::_exit(0);  // finished without reaching its last write
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
#else
// node has no fork. A killed game leaves behind its store's files as they
// are at that moment (what SQLite still held in memory is lost with it), so
// the kill is played here: right after the `writes`-th write the store's
// files are copied aside as they are, the work runs on to its end, and then
// the copies are put back in place of whatever the work wrote afterwards.
inline const char* const kStoreFileEndings[] = {"", "-journal", "-wal", "-shm"};

inline std::string& storeBeingKilled() {
    static std::string path;
    return path;
}

inline bool& killCame() {
    static bool came = false;
    return came;
}

inline std::string keptAtKill(const std::string& file) { return file + ".at-kill"; }

inline void copyAsideWhenNoWritesLeft() {
    if (killCame() || --writesLeft() > 0) return;
    killCame() = true;
    for (const char* ending : kStoreFileEndings) {
        const std::string file = storeBeingKilled() + ending;
        std::error_code ec;
        std::filesystem::remove(keptAtKill(file), ec);
        if (std::filesystem::exists(file, ec) && !std::filesystem::copy_file(file, keptAtKill(file), ec))
            ADD_FAILURE() << "cannot keep " << file << " as the kill leaves it: " << ec.message();
    }
}

// Runs `work` on the store file at `path` as if the game were killed right
// after its `writes`-th write reached the store. True when it got that far.
inline bool killedAfterWrites(const std::string& path, int writes, const std::function<void()>& work) {
    storeBeingKilled() = path;
    killCame() = false;
    qm::Prefs::open(path);
    writesLeft() = writes;
    qm::Prefs::setWriteHookForTests(&copyAsideWhenNoWritesLeft);
    work();
    qm::Prefs::setWriteHookForTests(nullptr);
    qm::Prefs::close();
    if (!killCame()) return false;
    for (const char* ending : kStoreFileEndings) {
        const std::string file = path + ending;
        std::error_code ec;
        std::filesystem::remove(file, ec);
        if (!std::filesystem::exists(keptAtKill(file), ec)) continue;
        std::filesystem::rename(keptAtKill(file), file, ec);
        if (ec) ADD_FAILURE() << "cannot put back " << file << " as the kill left it: " << ec.message();
    }
    return true;
}
#endif

// A fresh directory for one test's store file.
inline std::string freshDir(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("qm-" + tag + "-" + qmtest::uniqueSuffix() + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// --- damaging a store file by hand ---

// The page where a table or index of the store starts, and the page size.
inline std::pair<int, int> rootPage(const std::string& file, const std::string& name) {
    std::string problem;
    EXPECT_TRUE(qm::Prefs::openReadOnly(file, problem)) << problem;
    qm::Prefs::close();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto one = [&](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return v;
    };
    int root = one("SELECT rootpage FROM sqlite_schema WHERE name = '" + name + "'");
    int size = one("PRAGMA page_size");
    sqlite3_close(db);
    return {root, size};
}

inline void overwrite(const std::string& file, long offset, const std::string& bytes) {
    std::FILE* f = std::fopen(file.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, offset, SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace prefs_crash
