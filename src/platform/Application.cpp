/*
 * Keeps the game's device settings in one process-wide record and answers questions about the
 * device from it or from the operating system. Values set by the caller win: a reachability
 * override, a safe area or a test opener is looked at before the real source. Both ways of opening
 * something check their argument first and then meet in spawnOpener, which starts xdg-open without
 * waiting for it, or opens a browser tab under Emscripten.
 */
#include "platform/Application.h"

#include "platform/DataDir.h"
#include "platform/Log.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>
#ifdef __EMSCRIPTEN__
// In the browser a page is opened by the page, and the browser knows
// whether it is online: no processes, no network interfaces.
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace qm {
namespace {

// The optional members tell "never set" apart from a set value, so an override of false still
// counts as an override.
struct AppState {
    bool quit = false;
    std::optional<bool> reachability;
    int width = 1280;
    int height = 720;
    std::optional<SafeArea> safe;
    int sleepTimeout = Application::kSystemSetting;
    std::function<bool(const std::string&)> opener;
};

AppState& app() {
    static AppState s;
    return s;
}

} // namespace

// Only raises a flag; it stays up until resetQuit, and nothing here ends the process.
void Application::Quit() { app().quit = true; }
bool Application::quitRequested() { return app().quit; }
void Application::resetQuit() { app().quit = false; }

#ifndef __EMSCRIPTEN__
namespace {
// Browsers opened for the player; reaped without waiting, so a browser that
// stays in the foreground never holds up the game's frame.
std::vector<pid_t>& openedBrowsers() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapOpenedBrowsers() {
    auto& pids = openedBrowsers();
    // waitpid with WNOHANG gives 0 while the child still runs, so only those pids stay. A reaped
    // child gives its pid and an unknown one -1; both leave the list.
    std::erase_if(pids, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}
} // namespace
#endif

bool Application::OpenURL(const std::string& url) {
    const size_t scheme = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
    bool web = scheme > 0 && url.size() > scheme;
    bool clean = url.find_first_of(" \t\r\n\"'`<>\\") == std::string::npos;
    if (!web || !clean) {
        Log::warning("OpenURL refused: " + url);
        return false;
    }
    return spawnOpener(url);
}

bool Application::spawnOpener(const std::string& target) {
    // An installed opener replaces the launch on every platform, but sees only targets that passed
    // the caller's checks.
    if (app().opener) return app().opener(target);
#ifdef __EMSCRIPTEN__
    // Only web addresses come here in the browser (a folder has no page).
    if (target.rfind("http", 0) != 0) {
        Log::warning("OpenURL: cannot start xdg-open for " + target);
        return false;
    }
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, target.c_str());
    return true;
#else
    reapOpenedBrowsers();
    // The address is one argument to xdg-open; no shell ever sees it.
    pid_t pid = 0;
    char arg0[] = "xdg-open";
    std::string arg1 = target;
    char* argv[] = {arg0, arg1.data(), nullptr};
    // Returns an error number instead of setting errno. Zero means the child was started, not that
    // a page or folder was shown.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::warning("OpenURL: cannot start xdg-open for " + target);
        return false;
    }
    openedBrowsers().push_back(pid);
    return true;
#endif
}

bool Application::OpenFolder(const std::string& path) {
    // With an error code the folder check does not throw: a path that cannot be examined counts as
    // no folder and is refused.
    std::error_code ec;
    // Only an existing folder by its absolute path: nothing xdg-open could
    // read as an option or hand to another program.
    if (path.empty() || path[0] != '/' || path.find_first_of("\r\n") != std::string::npos ||
        !std::filesystem::is_directory(path, ec)) {
        Log::warning("OpenFolder refused: " + path);
        return false;
    }
    return spawnOpener(path);
}

void Application::setOpenerForTests(std::function<bool(const std::string&)> opener) { app().opener = std::move(opener); }

std::string Application::version() {
#ifdef QM_VERSION
    return QM_VERSION;
#else
    return "0.0.0";
#endif
}

bool Application::internetReachable() {
    if (app().reachability) return *app().reachability;
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, so this must come before sa_family
        // is read.
        if (!a->ifa_addr) continue;
        unsigned flags = a->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
            int fam = a->ifa_addr->sa_family;
            if (fam == AF_INET || fam == AF_INET6) {
                found = true;
                // Leaves only the loop, so the list is still freed below.
                break;
            }
        }
    }
    freeifaddrs(list);
    return found;
#endif
}

void Application::setReachabilityOverride(std::optional<bool> reachable) { app().reachability = reachable; }

int Application::screenWidth() { return app().width; }
int Application::screenHeight() { return app().height; }
void Application::setScreenSize(int width, int height) {
    app().width = width;
    app().height = height;
}

SafeArea Application::safeArea() {
    // Until an area is set, the whole screen is given and follows setScreenSize: 0, 0, 1280, 720
    // at first. A set area stays as it is when the size changes.
    if (app().safe) return *app().safe;
    return SafeArea{0, 0, static_cast<float>(app().width), static_cast<float>(app().height)};
}

void Application::setSafeArea(SafeArea area) { app().safe = area; }

int Application::sleepTimeout() { return app().sleepTimeout; }
void Application::setSleepTimeout(int timeout) { app().sleepTimeout = timeout; }

std::string Application::temporaryCachePath() {
    std::string dir;
    // An empty variable counts as unset, which keeps the folder from landing at the file system's
    // root.
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) dir = std::string(x) + "/quillmere";
    else if (const char* h = std::getenv("HOME"); h && *h) dir = std::string(h) + "/.cache/quillmere";
    else dir = "/tmp/quillmere-cache";
    ensureDirectory(dir);
    return dir;
}

} // namespace qm
