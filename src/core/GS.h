#pragma once
// The game's global state: the player's settings and small counters that every
// scene reads (sound, language, tutorial step, share bookkeeping, best win
// times, the play-time limiter and the battle speed). Static members only.
//
// The persisted fields load once, on first use: every operation makes sure of
// it, and start-up calls ensureLoaded() before any scene reads a field.
#include "platform/DateTime.h"

#include <array>
#include <string>

class GS {
public:
    enum class TimeStatusValue { PAUSE = 0, PLAYX1 = 1, PLAYX2 = 2 };

    static constexpr int kMapSlots = 40;  // 20 maps in each of the first two worlds

    // --- fields ---
    static inline bool isDebug = true;
    static inline bool isStartFromStartScene = false;
    static inline bool isSoundOn = true;
    static inline float numMap = 4.8f;
    static inline int guideStep = 0;
    static inline const int EndGuideStep = 94;
    static inline int guideShare = 0;
    static inline std::string shareMapList = std::string(kMapSlots, '0');
    static inline int shareMenu = 0;
    static inline int shareGuideMenu = 0;
    static inline std::string language = "EN";
    static inline std::string linkRate = "https://play.example.org/store/apps/details?id=org.quillmere.game";
    static inline std::array<int, kMapSlots> timeWinMapList{};
    static inline bool isSetPlayTime = false;
    static inline bool dontAskSettime = false;
    static inline qm::DateTime DatetimeStartPlayTime;
    static inline qm::DateTime DatetimeStartFreezeTime;
    static inline std::string timeStartPlayTime;
    static inline std::string timeStartFreezeTime;
    static inline int secPlayTime = 0;
    static inline int secFreezeTime = 0;
    static inline float timeStartThisMap = 0;
    static inline TimeStatusValue lastTimeStatusBeforePause = TimeStatusValue::PLAYX1;
    static inline TimeStatusValue timeStatus = TimeStatusValue::PLAYX1;
    static inline bool isPausingByPressButton = false;
    // Full-screen adverts: the least real time between two, and the real
    // time since start-up of the last one (0: the first waits from start-up).
    static inline float timeFullAds = 120;
    static inline float lastTimeFullAds = 0;

    // --- storage keys ---
    static inline const std::string str_isSoundOn = "isSoundOn";
    static inline const std::string str_GuideStep = "GuideStep";
    static inline const std::string str_GuideShare = "GuideShare";
    static inline const std::string str_shareMapList = "shareMapList";
    static inline const std::string str_shareMenu = "shareMenu";
    static inline const std::string str_shareGuideMenu = "shareGuideMenu";
    static inline const std::string str_language = "language";
    static inline const std::string str_timeWinList = "timeWinList";
    static inline const std::string str_isSetPlayTime = "isSetPlayTime";
    static inline const std::string str_dontAskSettime = "dontAskSettime";
    static inline const std::string str_timeStartPlayTime = "timeStartPlayTime";
    static inline const std::string str_timeStartFrezzeTime = "timeStartFrezzeTime";
    static inline const std::string str_timePlayTime = "timePlayTime";
    static inline const std::string str_timeFrezzeTime = "timeFreezeTime";

    // --- loading ---
    static void ensureLoaded();
    static bool isLoaded();
    // Forgets everything loaded, back to the initial values (tests, tools).
    static void resetForTests();

    // --- settings ---
    static void setSound(bool isOn);
    static void saveLanguage(const std::string& langName);
    static void SaveGuideStep();
    static void FinishGuide();
    static void SaveGuideShare();

    // --- share bookkeeping ---
    static bool checkShareThisMap(int world, int level);
    static void setShareThisMap(int world, int level);
    static void setShareMennu();
    static void setShareMenuGuide();

    // --- best win times ---
    static void setStartTimeThisMap();
    static void setTimeWinThisMap(int world, int level);
    static void setTimeWinList();
    static void setDefaultTimeWinList();
    // The persisted form: 40 numbers joined by ";".
    static std::string timeWinListText();

    // --- battle speed ---
    static void setTimeScale(TimeStatusValue newTimeStatus);

    // --- lookups ---
    static std::string GetNameHero(int idHero);
    static float getTimeDragonSpitFire(int levelX);
    static std::string getLevelNumberString();
    static bool InternetStatus();

    // --- play-time limiter ---
    static void savePlayTime(bool isPlayTimeinput, int playTimeInput, int breakTimeInput, bool dontAsk);
    static void getPlayTime();
    static bool isInPlayTime();
    static bool isInFreezeTime();
    static void checkPlayTimeToResetFreezeTime();
    static std::string NowToString(const qm::DateTime& now);
    static qm::DateTime StringToTime(const std::string& strInput);
    static std::string getRemainTimeString(const qm::DateTime& timeStart, int timeLenghtSec);

    // Slot of a map in the 40-slot lists; -1 outside the first two worlds.
    static int mapSlot(int world, int level);

    // --- loaders (run while loading) ---
    static void getIsSound();
    static void getGuideStep();
    static void getGuideShare();
    static void getShareMapList();
    static void getShareMenu();
    static void getShareGuideMenu();
    static void getTimeWinMapList();
    static void getLanguage();

private:
    // Keeps a plain setting aside when it holds the other kind (a number
    // where a text belongs or the reverse).
    static void keepOtherKind(const std::string& key, bool number);
    static inline bool loaded_ = false;
    static inline bool loading_ = false;
};
