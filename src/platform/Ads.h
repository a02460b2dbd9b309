#pragma once
// The advertising service the game's advert scheduler asks. No advertising
// network is linked: the game's own "house" service shows its cards (drawn by
// the screens), QUILLMERE_ADS=off keeps everything hidden while answering as
// a ready service, so the scheduler's bookkeeping is the same either way.
// Tests swap in a recorder.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

enum class BannerPosition { BottomCenter };

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    virtual void show(const std::string& placement) = 0;
    virtual void setBannerPosition(BannerPosition position) = 0;
    virtual void showBanner(const std::string& placement) = 0;
    virtual void hideBanner() = 0;
};

// The game's own cards. What is on screen is for the screens to draw:
// `onShow` is told of each full-screen card and `onBanner` of the banner
// appearing (true) or going (false).
class HouseAds : public AdsService {
public:
    std::function<void(const std::string& placement)> onShow;
    std::function<void(bool shown)> onBanner;

    void initialize(const std::string&, bool) override { initialized_ = true; }
    bool isInitialized() const override { return initialized_; }
    bool isReady(const std::string&) const override { return initialized_; }
    void show(const std::string& placement) override;
    void setBannerPosition(BannerPosition) override {}
    void showBanner(const std::string& placement) override;
    void hideBanner() override;
    bool bannerShown() const { return banner_; }

private:
    bool initialized_ = false;
    bool banner_ = false;
};

// Answers as a ready service and shows nothing.
class NoAds : public AdsService {
public:
    void initialize(const std::string&, bool) override { initialized_ = true; }
    bool isInitialized() const override { return initialized_; }
    bool isReady(const std::string&) const override { return initialized_; }
    void show(const std::string&) override {}
    void setBannerPosition(BannerPosition) override {}
    void showBanner(const std::string&) override {}
    void hideBanner() override {}

private:
    bool initialized_ = false;
};

// Keeps every request, in order ("initialize", "show:video", "banner:...",
// "hideBanner", "position"); `ready` and `initialized` are the answers (tests).
class RecordingAds : public AdsService {
public:
    bool initialized = true;
    bool ready = true;
    std::vector<std::string> requests;
    void initialize(const std::string& gameId, bool testMode) override {
        requests.push_back("initialize:" + gameId + (testMode ? ":test" : ""));
    }
    bool isInitialized() const override { return initialized; }
    bool isReady(const std::string&) const override { return ready; }
    void show(const std::string& placement) override { requests.push_back("show:" + placement); }
    void setBannerPosition(BannerPosition) override { requests.push_back("position"); }
    void showBanner(const std::string& placement) override { requests.push_back("banner:" + placement); }
    void hideBanner() override { requests.push_back("hideBanner"); }
};

namespace Ads {
// The service QUILLMERE_ADS chooses ("house", the default, or "off"), made on
// first use, unless another was set.
AdsService& service();
void setService(std::shared_ptr<AdsService> service);
void resetService();
// The house service when that is the one in use (for the screens to draw its cards).
HouseAds* house();
} // namespace Ads

} // namespace qm
