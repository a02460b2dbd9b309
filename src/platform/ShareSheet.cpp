/*
 * Saves a picture into the player's pictures folder and holds the replaceable share service and
 * PNG writer. A desktop share finds or makes the folder, checks the source file, picks a free name
 * and copies, then reports through the callback before it returns. Both replaceable parts sit in
 * function-local statics: the share service falls back to the desktop one, while the writer stays
 * empty until it is set.
 */
#include "platform/ShareSheet.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/DataDir.h"
#include "platform/DateTime.h"
#include "platform/Log.h"

namespace qm {

std::string shareResultName(ShareResult r) {
    switch (r) {
    case ShareResult::Shared: return "Shared";
    case ShareResult::NotShared: return "NotShared";
    case ShareResult::Undetermined: break;
    }
    return "Undetermined";
}

std::string DesktopShareSheet::picturesFolder() {
    std::string dir;
    // A variable that is set but empty counts as unset. With neither usable the result is empty,
    // and share() reports NotShared.
    if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x) dir = x;
    else if (const char* h = std::getenv("HOME"); h && *h) dir = std::string(h) + "/Pictures";
    if (dir.empty() || !ensureDirectory(dir)) return {};
    return dir;
}

void DesktopShareSheet::share(const ShareRequest& request, std::function<void(const ShareOutcome&)> done) {
    namespace fs = std::filesystem;
    ShareOutcome out;
    out.app = "Pictures folder";
    const std::string folder = picturesFolder();
    std::error_code ec;
    if (folder.empty() || !fs::is_regular_file(request.file, ec)) {
        Log::warning("Share: nothing to save (" + request.file + ")");
        out.result = ShareResult::NotShared;
        if (done) done(out);
        return;
    }
    const DateTime now = Clock::now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", now.year(), now.month(), now.day(),
                  now.hour(), now.minute(), now.second());
    std::string target = folder + "/Quillmere-" + stamp + ".png";
    // Shares within the same second get -2, -3 and so on, up to -999. If that is taken too,
    // copy_options::none makes the copy fail with an error, so an older picture stays as it is.
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n)
        target = folder + "/Quillmere-" + stamp + "-" + std::to_string(n) + ".png";
    fs::copy_file(request.file, target, fs::copy_options::none, ec);
    if (ec) {
        Log::warning("Share: cannot save " + target + ": " + ec.message());
        out.result = ShareResult::NotShared;
    } else {
        out.result = ShareResult::Shared;
        out.savedPath = target;
    }
    if (done) done(out);
}

namespace ShareSheet {
namespace {
std::shared_ptr<ShareSheetService>& current() {
    static std::shared_ptr<ShareSheetService> s;
    return s;
}
} // namespace
ShareSheetService& service() {
    // Made on first use, and again after resetService. The reference is good only while this
    // service stays installed or is owned elsewhere.
    if (!current()) current() = std::make_shared<DesktopShareSheet>();
    return *current();
}
void setService(std::shared_ptr<ShareSheetService> s) { current() = std::move(s); }
void resetService() { current().reset(); }
} // namespace ShareSheet

namespace ScreenCapture {
namespace {
Writer& writer() {
    static Writer w;
    return w;
}
} // namespace
void setWriter(Writer w) { writer() = std::move(w); }
bool available() { return static_cast<bool>(writer()); }
bool writePng(const std::string& path) {
    if (!writer()) {
        Log::warning("ScreenCapture: no screen to capture");
        return false;
    }
    if (!writer()(path)) {
        Log::warning("ScreenCapture: cannot write " + path);
        return false;
    }
    return true;
}
} // namespace ScreenCapture

} // namespace qm
