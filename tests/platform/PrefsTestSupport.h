#pragma once
// Stopping a process in the middle of saving, as a crash or the system
// killing the game would, and looking at the store it leaves behind.
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <csignal>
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

// A fresh directory for one test's store file.
inline std::string freshDir(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("qm-" + tag + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace prefs_crash
