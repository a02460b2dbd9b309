/*
 * Resolves the store address once and opens it on request. storePage() fills the cache from the
 * environment setting or the default, and openStorePage() passes the result to the installed
 * opener or, when that is empty, to the system browser. reload() only empties the cache, so the
 * environment is read at the next storePage() call.
 */
#include "core/Links.h"

#include <cstdlib>
#include <optional>

#include "platform/Application.h"
#include "platform/Log.h"

namespace Links {
namespace {

std::optional<std::string>& cached() {
    static std::optional<std::string> page;
    return page;
}

std::function<bool(const std::string&)>& opener() {
    static std::function<bool(const std::string&)> open;
    return open;
}

bool isWebAddress(const std::string& url) {
    for (const char* scheme : {"https://", "http://"}) {
        const std::string s(scheme);
        // The scheme must start the text and be followed by something, so a bare scheme fails; the
        // comparison is case-sensitive.
        if (url.rfind(s, 0) == 0 && url.size() > s.size()) return true;
    }
    return false;
}

} // namespace

const std::string& defaultStorePage() {
    static const std::string page = "https://play.google.com/store/apps/details?id=org.quillmere.game";
    return page;
}

const std::string& storePage() {
    std::optional<std::string>& page = cached();
    if (!page) {
        const char* setting = std::getenv("QUILLMERE_STORE_URL");
        if (setting && *setting && isWebAddress(setting)) {
            page = setting;
        } else {
            if (setting && *setting) qm::Log::warning(std::string("QUILLMERE_STORE_URL is not a web address: ") + setting);
            page = defaultStorePage();
        }
    }
    return *page;
}

bool openStorePage() {
    const std::string& page = storePage();
    if (opener()) return opener()(page);
    return qm::Application::OpenURL(page);
}

void setOpener(std::function<bool(const std::string&)> open) { opener() = std::move(open); }

// References returned by storePage() point into this cache, so none may be held across a reload.
void reload() { cached().reset(); }

} // namespace Links
