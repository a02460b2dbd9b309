/*
 * Keeps the one advertising service in use and the house banner's state. The service is made on
 * the first call to service() and stays until setService or resetService changes it.
 */
#include "platform/Ads.h"

#include <cstdlib>
#include <string_view>

#include "platform/Log.h"

namespace qm {

void HouseAds::show(const std::string& placement) {
    if (onShow) onShow(placement);
}

void HouseAds::showBanner(const std::string&) {
    // Asking again for a banner already up stops here, so onBanner hears of changes and not of
    // requests.
    if (banner_) return;
    banner_ = true;
    if (onBanner) onBanner(true);
}

void HouseAds::hideBanner() {
    if (!banner_) return;
    banner_ = false;
    if (onBanner) onBanner(false);
}

namespace Ads {
namespace {
std::shared_ptr<AdsService>& current() {
    static std::shared_ptr<AdsService> s;
    return s;
}
} // namespace

AdsService& service() {
    if (!current()) {
        const char* setting = std::getenv("QUILLMERE_ADS");
        const std::string_view choice = setting ? setting : "house";
        if (choice == "off") {
            current() = std::make_shared<NoAds>();
        } else {
            if (choice != "house") Log::warning("QUILLMERE_ADS: unknown value '" + std::string(choice) + "'; using house");
            current() = std::make_shared<HouseAds>();
        }
    }
    return *current();
}

void setService(std::shared_ptr<AdsService> s) { current() = std::move(s); }
// The next service() call reads QUILLMERE_ADS afresh.
void resetService() { current().reset(); }
// May create the service, and gives null when it is of another kind.
HouseAds* house() { return dynamic_cast<HouseAds*>(&service()); }

} // namespace Ads
} // namespace qm
