#pragma once
// What the game asks of the device: quitting, opening a web address, its
// version, network reachability, screen size and safe area, whether the
// screen may sleep, a cache folder.
#include <functional>
#include <optional>
#include <string>

namespace qm {

struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;
};

class Application {
public:
    static void Quit();
    static bool quitRequested();
    static void resetQuit();

    // Opens an http(s) address in the system browser (xdg-open, no shell).
    // Anything else is refused with a log line. False when it could not start.
    static bool OpenURL(const std::string& url);
    // Shows a folder of the player's in the desktop's file manager (xdg-open,
    // no shell); only an existing folder given by its absolute path.
    static bool OpenFolder(const std::string& path);
    // Tests see what would be opened instead of starting xdg-open; none restores it.
    static void setOpenerForTests(std::function<bool(const std::string&)> opener);

    static std::string version();

    // True when some non-loopback network interface is up with an address.
    static bool internetReachable();
    // Tests and the simulator decide reachability themselves.
    static void setReachabilityOverride(std::optional<bool> reachable);

    static int screenWidth();
    static int screenHeight();
    static void setScreenSize(int width, int height);
    static SafeArea safeArea();
    static void setSafeArea(SafeArea area);

    // How long the device may sit untouched before it dims and locks the
    // screen, in seconds, or one of the two settings below. The backend keeps
    // the device to it; the game only sets it.
    static constexpr int kNeverSleep = -1;      // the screen stays on while the game runs
    static constexpr int kSystemSetting = -2;   // whatever the device's settings say (the default)
    static int sleepTimeout();
    static void setSleepTimeout(int timeout);

    // The temporary cache folder ($XDG_CACHE_HOME/quillmere or ~/.cache/quillmere).
    static std::string temporaryCachePath();

private:
    static bool spawnOpener(const std::string& target);
};

} // namespace qm
