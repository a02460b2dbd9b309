#pragma once
// The text table of the current language: every word the game shows, one
// named static field per text. Choosing a language refills every field at
// once from that language's built-in table (TxtTransEN.cpp, TxtTransVN.cpp,
// TxtTransJP.cpp) together with its font and line spacing. Labels already on
// screen keep their old text until their screen copies the fields again.
//
// Before the first SetLang (GS does it while the start scene opens) the
// texts are empty.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Every text field in declaration order. A field is named by its group, a
// number and a short English description:
//   b buttons, a notice, g tutorial guide, s seasons and map labels,
//   i purchases, r rating, sp sharing, w result screens, o options menu,
//   mo/m Mother Tree skill information, sm skill and defender shop,
//   d defender information sheet, p language and exit popups,
//   t play-time limiter, n features still to come; fields added after
//   these groups sit at the end of the list in blocks named by their screen.
// A sentence around a number is split into a prefix and a suffix field
// (d19_ShockEnemy + seconds + d191_ShockEnemy1) so that each language puts
// its words on the side its grammar wants; Japanese leaves seven of those
// prefixes empty and says the whole phrase after the number. Blanks at
// either end are part of a text: the screens join the pieces as they are.
#define QM_TXTTRANS_TEXTS(X) \
    /* buttons */ \
    X(b01_Play) \
    X(b02_Share) \
    X(b03_OK) \
    X(b04_Close) \
    X(b05_Version) \
    X(b06_Cancel) \
    /* notice */ \
    X(a01_AdsNotice) \
    /* tutorial guide */ \
    X(g00_NextRound) \
    X(g001_NextLine) \
    X(g01_WelcomeGuide) \
    X(g02_HeihaIs) \
    X(g03_Choose5Defenders) \
    X(g04_UseMotherTree) \
    X(g05_Wait3Sec) \
    X(g06_EnemyAppear) \
    X(g07_MotherTreeHere) \
    X(g08_TapEmptyCell) \
    X(g09_SelectADefender) \
    X(g10_SelectATree) \
    X(g11_PleaseWait) \
    X(g12_SelectDefenderToUpgrade) \
    X(g13_UpgradeDefender) \
    X(g14_ChangeSpeed) \
    X(g15_PlayPause) \
    X(g16_CrystalGained) \
    X(g17_Attackwaves) \
    X(g18_Drag2Zoom) \
    X(g19_Drag2Rotate) \
    X(g20_ContinuePlaying) \
    X(g21_UseMotherSkill) \
    /* seasons and map labels */ \
    X(s01_Spring) \
    X(s02_Autumn) \
    X(s03_YourFirstGifts) \
    X(s04_Season) \
    X(s05_Map) \
    X(s06_Hide) \
    /* purchases */ \
    X(i02_Success) \
    X(i150_Buying) \
    X(i28_coins) \
    /* rating */ \
    X(r01_Ratebtn) \
    X(r02_IDoItlater) \
    X(r03_RateGameHighStar) \
    X(r04_GiftForRating) \
    X(r05_ThankYouForYourRating) \
    X(r06_RatingInternetProblem) \
    X(r07_Error) \
    X(r08_THANK) \
    X(r09_CoinForRating) \
    /* sharing */ \
    X(sp01_ACoolGame) \
    X(sp02_ArrangeForestElvesProtect) \
    X(sp03_ThankShareGame) \
    X(sp04_ThankShareScene) \
    X(sp05_YouSharedThisContentBefore) \
    X(sp06_SharingInternetProblem) \
    X(sp07_SharingFail) \
    /* result screens */ \
    X(w01_Victory) \
    X(w02_Fail) \
    X(w03_GiftDefender) \
    X(w04_Congratulation) \
    X(w05_GiftsForYourVictory) \
    X(w06_ShareGet2Coins) \
    X(w07_ShareToGet3Coins) \
    X(w08_CongratulationYouWin) \
    X(w09_Win) \
    X(w10_YouExcellent) \
    X(w11_YouGeneral) \
    X(w12_Glory) \
    X(w13_BuyMoreSkills) \
    X(w14_Replay) \
    X(w15_GiftFailCoin) \
    X(w16_failcoin) \
    X(w17_WinCoinStart) \
    X(w18_WinCoinEnd1) \
    X(w19_WinCoinEndMany) \
    /* options menu */ \
    X(o01_Resume) \
    X(o02_ReplayMap) \
    X(o03_SoundOn) \
    X(o04_SoundOff) \
    X(o05_Menu) \
    X(o06_Sound) \
    X(o07_Options) \
    X(o08_MotherSkill) \
    /* Mother Tree skill information */ \
    X(mo1_Information) \
    X(mo2_PlusOneAllSkillsInfo) \
    X(mo3_LightningInfo) \
    X(m04_LightningStrength) \
    X(mo5_PosionInfo) \
    X(m06_PosionStrength) \
    X(m07_StormInfo) \
    X(m08_BlueBuffInfo) \
    X(m09_ShieldInfo) \
    /* skill and defender shop */ \
    X(sm01_SelectSkills) \
    X(sm02_skillNameOpen) \
    X(sm03_SkillSuccessfully) \
    X(sm04_YouHave) \
    X(sm05_Information) \
    X(sm06_OutOfCoin) \
    X(sm08_Plus_One_All_Skill) \
    X(sm081_PlusOneAllSkill) \
    X(sm09_Lighting) \
    X(sm10_Poison) \
    X(sm11_Storm) \
    X(sm12_BlueBuff) \
    X(sm13_Shield) \
    X(sm14_BuyP1ASMessage) \
    X(sm16_CongratulationOwnDefender) \
    X(sm17_CongratulationOwnDefenderEnd) \
    X(sm18_OutOfSlot) \
    X(sm19_outSlotMax5Defender) \
    X(sm20_buyDefender) \
    X(sm21_buyDefenderStart) \
    X(sm22_buyDefenderMiddle) \
    X(sm23_buyDefenderEnd) \
    X(sm24_TapOKToConfirm) \
    /* defender information sheet */ \
    X(d01_SelectedDefenders) \
    X(d02_Level) \
    X(d021_LevelName) \
    X(d022_SelectingNameDefender) \
    X(d03_CreatingRequires) \
    X(d031_CreatingCrystals) \
    X(d04_HidingLeaves) \
    X(d041_HidingCrystals) \
    X(d05_AttackSpeed) \
    X(d051_sec) \
    X(d06_AttackRange) \
    X(d08_1Target) \
    X(d09_Manytargets) \
    X(d10_InCircle) \
    X(d11_InLine) \
    X(d12_InSector) \
    X(d13_InIceCircle) \
    X(d131_InFire) \
    X(d14_InExploison) \
    X(d141_PercentDistance) \
    X(d15_DefendersAround) \
    X(d17_EffectAfterAttack) \
    X(d18_None) \
    X(d19_ShockEnemy) \
    X(d191_ShockEnemy1) \
    X(d20_ParalyzeEnemy) \
    X(d201_ParalyzeEnemy1) \
    X(d21_SlowDownEnemy) \
    X(d211_SlowDownEnemy1) \
    X(d22_BurnEnemy) \
    X(d221_BurnEnemy1) \
    X(d23_FreezeEnemy) \
    X(d231_FreezeEnemy1) \
    X(d24_BuffPowerDefendersIn) \
    X(d241_BuffPower1) \
    X(d25_BuffAttackSelectedTarget) \
    X(d261_BuffDefenderStart) \
    X(d262_BuffDefenderEnd) \
    X(d27_BuffingDamage) \
    X(d271_BuffingPower) \
    X(d28_EffectAfterSkill) \
    X(d29_BuffSkillForSelectedTarget) \
    X(d30_PercentToGetSkill) \
    X(d301_notUsed) \
    X(d31_SelectDefenders) \
    X(d32_s_x) \
    X(d33_in_s) \
    X(d34_s_in) \
    X(d35_target) \
    X(d36_targets) \
    X(d37_NumberTargets) \
    X(d38_DamTo1Target) \
    X(d39_DurationAttack) \
    X(d40_DamOfEffect) \
    X(d401_PowerOfEffect) \
    X(d41_DurationSkill) \
    X(d42_many) \
    X(d43_normalAttack) \
    X(d44_skill) \
    X(d45_skillGa) \
    X(d46_skillNam) \
    X(d47_skillCay) \
    X(d48_skillRong) \
    X(d49_skillRan) \
    X(d50_skillSoi) \
    X(d51_skillOng) \
    X(d52_skillHoa) \
    X(d53_skillName) \
    X(d54_Square) \
    X(d55_Squares) \
    /* language and exit popups */ \
    X(p01_langTitle) \
    X(p02_langSetBtn) \
    X(p03_exitTitle) \
    X(p04_exitAsk) \
    X(p05_exitBtn) \
    X(p06_LangBtnMenu) \
    /* play-time limiter */ \
    X(t01_Playtime) \
    X(t02_endTimeTitle) \
    X(t03_endMessage) \
    X(t04_playTimeTitle) \
    X(t05_ThisFunction) \
    X(t06_PlaytimeDot) \
    X(t07_hour) \
    X(t08_min) \
    X(t09_gameOnlyCheck) \
    X(t10_freezeTime) \
    X(t11_AfterPlaytime) \
    X(t12_IgnoreAndPlay) \
    X(t13_SetAndPlay) \
    X(t14_DontAskAgain) \
    X(t15_PlaytimeExpired) \
    X(t16_hourSmall) \
    X(t17_minSmall) \
    X(t18_DonePlayNow) \
    X(t19_Set) \
    X(t20_Ignore) \
    /* features that are not in the game yet */ \
    X(n01_ComingSoon) \
    X(n02_NotAvailableYet) \
    /* sharing on a desktop: the picture saved to the pictures folder */ \
    X(sp08_SavedTo) \
    X(sp09_OpenFolder) \
    /* the game's own advert cards */ \
    X(ad01_Season2Awaits) \
    X(ad02_Season2Line) \
    X(ad03_RateQuillmere) \
    X(ad04_RateLine) \
    X(ad05_TapToClose) \
    /* store recovery */ \
    X(k01_ProgressTitle) \
    X(k02_ProgressRestored) \
    X(k03_ProgressNotRestored) \
    /* map board, defender table and skill shop */ \
    X(ms01_NotEnoughCoins) \
    X(ms02_InUse) \
    X(ms03_ChooseHint) \
    /* start screen: the title's subtitle, the languages by their own */ \
    /* names (the same in every table) and the publisher's link */ \
    X(st01_TitleSubtitle) \
    X(st02_LangEnglish) \
    X(st03_LangVietnamese) \
    X(st04_LangJapanese) \
    X(st05_MoreGames) \
    /* battle screen: the options popup's confirmations and the next-wave preview */ \
    X(bt01_AreYouSure) \
    X(bt02_RestartLosesBattle) \
    X(bt03_MenuLosesBattle) \
    X(bt04_NextWave) \
    X(bt05_Path) \
    X(bt06_Scout) \
    X(bt07_Footman) \
    X(bt08_Shieldbearer) \
    X(bt09_Knight) \
    X(bt10_Ironclad) \
    X(bt11_Hawkrider) \
    X(bt12_Captain) \
    X(bt13_Warlord)

class TxtTrans {
public:
    // Font keys the renderer resolves to a real face: "latin" (Latin letters
    // with the Vietnamese diacritics, Noto Sans or DejaVu Sans) and "japanese"
    // (kana and kanji, IPA Gothic or Noto Sans CJK).
    static constexpr const char* fontLatin = "latin";
    static constexpr const char* fontJapanese = "japanese";

    // The font key of the current language.
    static inline std::string font = fontLatin;
    // Line spacing of the current language: Japanese lines need more air.
    static inline float lineSpacing = 1.0f;
    // Set when no language had been stored yet, so the start scene opens the
    // language choice once.
    static inline bool isSetLanguageFirstTime = false;
    // The language the texts are in ("EN", "VN" or "JP"); empty until the
    // first SetLang. A code without texts of its own (for example "CN")
    // shows English, so this reads "EN" while GS.language keeps that code.
    static inline std::string currentLang;

#define QM_TXTTRANS_FIELD(name) static inline std::string name;
    QM_TXTTRANS_TEXTS(QM_TXTTRANS_FIELD)
#undef QM_TXTTRANS_FIELD

    // "VN" and "JP" pick their tables; any other code, also an empty one,
    // shows English.
    static void SetLang(const std::string& langName);
    static void setLangEng();
    static void setLangVN();
    static void setLangJapan();

    // Every text field by name, in declaration order, for tools and checks.
    static std::vector<std::pair<const char*, std::string*>> fields();

private:
    // A built-in text. It has no empty default, so a language table that
    // leaves a field out does not compile; a text that is meant to be empty
    // is written as "".
    struct Builtin {
        consteval Builtin(const char* s) : text(s) {}
        std::string_view text;
    };

    // One language's built-in texts. The tables use designated initialisers,
    // so a misspelt or misplaced field does not compile either.
    struct Table {
        const char* code;
        const char* font;
        float lineSpacing;
#define QM_TXTTRANS_BUILTIN(name) Builtin name;
        QM_TXTTRANS_TEXTS(QM_TXTTRANS_BUILTIN)
#undef QM_TXTTRANS_BUILTIN
    };

    static void apply(const Table& table);
};
