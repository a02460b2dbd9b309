/*
 * Turns resource paths into files under one assets root and reads them whole. loadText goes
 * through resolve, which has isSafePath vet the path before joining it to root(). The root is
 * chosen again for each lookup, so setRoot affects the next one. A refused path or a file that
 * will not open is logged, while a missing one just gives an empty optional.
 */
#include "platform/Resources.h"

#include "platform/Log.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qm {
namespace {

std::string& explicitRoot() {
    static std::string r;
    return r;
}

#ifndef QM_DEFAULT_ASSETS_DIR
#define QM_DEFAULT_ASSETS_DIR "assets"
#endif

// The running program's own file, as the kernel knows it.
std::string runningExecutable() {
    // Where the link cannot be read the result is empty, which installedRoot also answers with
    // empty, so root() moves on to the built-in default.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// The assets an installed game ships with, looked up once: the program
// does not move while it runs.
const std::string& installedAssets() {
    static const std::string dir = Resources::installedRoot(runningExecutable());
    return dir;
}

} // namespace

std::string Resources::root() {
    if (!explicitRoot().empty()) return explicitRoot();
    if (const char* env = std::getenv("QUILLMERE_ASSETS"); env && *env) return env;
    if (!installedAssets().empty()) return installedAssets();
    return QM_DEFAULT_ASSETS_DIR;
}

std::string Resources::installedRoot(const std::string& executable) {
    namespace fs = std::filesystem;
    if (executable.empty()) return {};
    const fs::path bin = fs::path(executable).parent_path();
    // For example, "/usr/bin/game" leads to "/usr/share/quillmere".
    if (bin.filename() != "bin") return {};
    const fs::path share = bin.parent_path() / "share" / "quillmere";
    std::error_code ec;
    // The tables are what every scene reads first; a folder without them
    // is someone else's.
    if (!fs::is_directory(share / "csv", ec)) return {};
    return share.string();
}

void Resources::setRoot(const std::string& dir) { explicitRoot() = dir; }

namespace {
std::atomic<bool> lateArriving{false};
std::atomic<bool> lateCame{false};
} // namespace

void Resources::expectLateFiles() {
    // Clearing the earlier arrival lets a second wait start afresh.
    lateCame = false;
    lateArriving = true;
}
bool Resources::lateFilesArriving() { return lateArriving.load(); }
void Resources::lateFilesArrived() {
    lateArriving = false;
    lateCame = true;
}
bool Resources::lateFilesCame() { return lateCame.load(); }

bool Resources::isSafePath(const std::string& p) {
    bool bad = p.empty() || p.front() == '/' || p.find('\\') != std::string::npos ||
               p.find('\0') != std::string::npos;
    if (!bad) {
        // Whole segments are compared, so "a/../b" is refused but "a..b/c" passes.
        std::stringstream ss(p);
        std::string seg;
        while (std::getline(ss, seg, '/')) {
            if (seg == "..") {
                bad = true;
                break;
            }
        }
    }
    if (bad) Log::error("Resources: refused path " + p);
    return !bad;
}

std::optional<std::string> Resources::resolve(const std::string& resourcePath) {
    if (!isSafePath(resourcePath)) return std::nullopt;
    namespace fs = std::filesystem;
    const fs::path base = fs::path(root()) / resourcePath;
    std::error_code ec;
    // The bare path comes first, so an exact name wins. Extensions are appended, not swapped:
    // "Map/0/3" is tried next as "Map/0/3.csv", and "a.b" as "a.b.csv". Folders do not match.
    for (const char* ext : {"", ".csv", ".json", ".txt"}) {
        fs::path p = base;
        p += ext;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(const std::string& resourcePath) {
    auto file = resolve(resourcePath);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::error("Resources: cannot read " + *file);
        return std::nullopt;
    }
    // An empty file gives an empty text, distinct from the none of a missing file.
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace qm
