#include "platform/Resources.h"

#include "platform/Log.h"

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

} // namespace

std::string Resources::root() {
    if (!explicitRoot().empty()) return explicitRoot();
    if (const char* env = std::getenv("QUILLMERE_ASSETS"); env && *env) return env;
    return QM_DEFAULT_ASSETS_DIR;
}

void Resources::setRoot(const std::string& dir) { explicitRoot() = dir; }

bool Resources::isSafePath(const std::string& p) {
    bool bad = p.empty() || p.front() == '/' || p.find('\\') != std::string::npos ||
               p.find('\0') != std::string::npos;
    if (!bad) {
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
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace qm
