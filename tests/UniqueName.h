#pragma once
// A name part no other test process shares, for temporary folders and
// files. The process id alone is not enough: under node (the browser build's
// tests) every process has the same one.
#include <chrono>
#include <random>
#include <string>
#include <unistd.h>

namespace qmtest {

inline std::string uniqueSuffix() {
    static const std::string suffix = [] {
        std::random_device device;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        return std::to_string(::getpid()) + "-" + std::to_string(device()) + "-" +
               std::to_string(static_cast<unsigned long long>(now) % 1000000007ULL);
    }();
    return suffix;
}

} // namespace qmtest
