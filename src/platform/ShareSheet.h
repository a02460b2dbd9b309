#pragma once
// The system's share sheet. A phone offers the player's apps; the desktop
// game saves the picture into the player's pictures folder as
// "Quillmere-<date>.png" and reports "shared" once the file is there, and the
// game then shows where it went. Tests swap in a recorder with a chosen answer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

enum class ShareResult { Undetermined = 0, Shared = 1, NotShared = 2 };
std::string shareResultName(ShareResult r);

struct ShareRequest {
    std::string file, subject, text;
};
struct ShareOutcome {
    ShareResult result = ShareResult::Undetermined;
    std::string app;        // the app the player picked ("Pictures folder" on a desktop)
    std::string savedPath;  // where the desktop sheet saved the picture; empty otherwise
};

class ShareSheetService {
public:
    virtual ~ShareSheetService() = default;
    // Answers through `done`, at once or later, on the main thread.
    virtual void share(const ShareRequest& request, std::function<void(const ShareOutcome&)> done) = 0;
};

// Copies the file into the pictures folder ($XDG_PICTURES_DIR, else
// ~/Pictures) under a dated name that never overwrites an older one.
class DesktopShareSheet : public ShareSheetService {
public:
    void share(const ShareRequest& request, std::function<void(const ShareOutcome&)> done) override;
    // The folder the pictures go to (made when missing); empty when none can be made.
    static std::string picturesFolder();
};

// Answers every request with `answer` and keeps the requests (tests).
class RecordingShareSheet : public ShareSheetService {
public:
    ShareOutcome answer{ShareResult::Shared, "Test", ""};
    std::vector<ShareRequest> requests;
    void share(const ShareRequest& request, std::function<void(const ShareOutcome&)> done) override {
        requests.push_back(request);
        if (done) done(answer);
    }
};

namespace ShareSheet {
ShareSheetService& service();
void setService(std::shared_ptr<ShareSheetService> service);
void resetService();
} // namespace ShareSheet

// The frame on screen, written as a PNG file. The window's backend installs
// the writer; without one (headless) nothing can be captured.
namespace ScreenCapture {
using Writer = std::function<bool(const std::string& pngPath)>;
void setWriter(Writer writer);
bool available();
// False (logged) when there is no writer or it fails.
bool writePng(const std::string& pngPath);
} // namespace ScreenCapture

} // namespace qm
