/*
 * Picks the folder for the player's files from the environment and makes sure it exists. Each call
 * reads the variables again, so a changed setting takes effect at the next call.
 */
#include "platform/DataDir.h"

#include "platform/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace qm {

namespace {
// An unset variable and one set to nothing both come back empty, so either falls through to the
// next choice.
std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
} // namespace

bool ensureDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path, ec)) {
        Log::error("Cannot create directory " + path + ": " + ec.message());
        return false;
    }
    return true;
}

std::string dataDirectory() {
    std::string dir = envOrEmpty("QUILLMERE_DATA_DIR");
    if (dir.empty()) {
        std::string xdg = envOrEmpty("XDG_DATA_HOME");
        if (!xdg.empty()) {
            dir = xdg + "/quillmere";
        } else {
            std::string home = envOrEmpty("HOME");
            if (home.empty()) home = ".";
            dir = home + "/.local/share/quillmere";
        }
    }
    if (!ensureDirectory(dir)) return {};
    return dir;
}

} // namespace qm
