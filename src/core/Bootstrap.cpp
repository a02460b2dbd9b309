#include "core/Bootstrap.h"

#include "core/GS.h"
#include "platform/Prefs.h"

namespace bootstrap {

void loadGlobalState() { GS::ensureLoaded(); }

std::vector<std::string> describeLoadedState() {
    std::vector<std::string> out;
    out.push_back("preferences: " + (qm::Prefs::path().empty() ? std::string("(in memory)") : qm::Prefs::path()));
    out.push_back("sound: " + std::string(GS::isSoundOn ? "on" : "off"));
    out.push_back("language: " + GS::language);
    out.push_back("tutorial step: " + std::to_string(GS::guideStep) +
                  (GS::guideStep == GS::EndGuideStep ? " (finished)" : ""));
    int shared = 0;
    for (char c : GS::shareMapList) shared += c != '0';
    out.push_back("maps shared: " + std::to_string(shared) + " of " + std::to_string(GS::kMapSlots));
    int won = 0;
    for (int t : GS::timeWinMapList) won += t != 0;
    out.push_back("maps with a best time: " + std::to_string(won));
    if (GS::isSetPlayTime) {
        out.push_back("play-time limit: " + std::to_string(GS::secPlayTime) + " s play, " +
                      std::to_string(GS::secFreezeTime) + " s freeze, from " + GS::DatetimeStartPlayTime.toString());
    } else {
        out.push_back(std::string("play-time limit: off") + (GS::dontAskSettime ? " (don't ask)" : ""));
    }
    return out;
}

} // namespace bootstrap
