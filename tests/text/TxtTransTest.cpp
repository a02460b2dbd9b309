/*
 * Checks the static text table that the screens read, by switching its language and looking at
 * what each field then holds. The tests that sweep the whole table take a copy of it per language,
 * so two languages can be compared although the table holds one at a time. They look for
 * forgotten, untranslated, wrongly laid out or badly encoded texts. The others read single fields
 * right after a switch and compare them, or sentences joined from them, with wording written out
 * by hand. As the table is shared, the fixture returns it to English after each test.
 */
#include "text/TxtTrans.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

using qm::LogCapture;

namespace {

using Texts = std::map<std::string, std::string>;

// The whole table after switching to `code`, switching to another language
// first so that a field a language forgot would show the other one's text.
Texts textsOf(const std::string& code) {
    // JP is reached by way of VN, any other code by way of JP. The table is left in `code`, which
    // callers may rely on.
    TxtTrans::SetLang(code == "JP" ? "VN" : "JP");
    TxtTrans::SetLang(code);
    Texts out;
    // The table hands out pointers to its live strings; copying the text keeps the result valid
    // after the next switch.
    for (auto& [name, text] : TxtTrans::fields()) out[name] = *text;
    return out;
}

// Strict UTF-8: no stray continuation bytes, overlong forms, surrogates or
// code points past U+10FFFF.
bool isValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t extra;
        char32_t cp;
        if (b < 0x80) { ++i; continue; }
        // The high bits of the lead byte tell how many continuation bytes follow, and the rest
        // start the code point. A stray continuation byte such as 0x80 matches no pattern and is
        // refused.
        if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; }
        else return false;
        // A sequence cut off by the end of the string: for E3 83, i is 0, extra is 2 and the size
        // is 2, so it is refused before reading past the end.
        if (i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits. For "ơ", stored as C6 A1, 0x06 shifted by six
            // is 0x180, and 0x21 makes it 0x1A1.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Indexed by the number of continuation bytes. C0 AF decodes to 0x2F, below the 0x80 that
        // two bytes must reach, so it is overlong.
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool hasNonAscii(const std::string& s) {
    // Plain char may be signed, and then bytes from 0x80 up would compare as negative without the
    // cast.
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

size_t countOf(const std::string& s, char c) { return static_cast<size_t>(std::count(s.begin(), s.end(), c)); }

// The prefixes that Japanese leaves empty: the phrase follows the number.
const std::set<std::string> japaneseEmptyPrefixes = {
    "i150_Buying",       "d19_ShockEnemy", "d20_ParalyzeEnemy",        "d21_SlowDownEnemy",
    "d22_BurnEnemy",     "d23_FreezeEnemy", "d24_BuffPowerDefendersIn",
};

class TxtTransTest : public ::testing::Test {
protected:
    void TearDown() override { TxtTrans::SetLang("EN"); }
};

} // namespace

TEST_F(TxtTransTest, FieldsAreUniqueAndNamedByGroupNumberAndDescription) {
    const auto fields = TxtTrans::fields();
    // The design's 210 texts come first, in their order; the game's own
    // additions follow the play-time group.
    ASSERT_GE(fields.size(), 210u);
    std::set<std::string> names;
    // Two names on one string would overwrite each other's text at every switch, which the names
    // alone would not show.
    std::set<const std::string*> storage;
    const std::regex shape("[a-z]{1,2}[0-9]+_[A-Za-z0-9_]+");
    for (auto& [name, text] : fields) {
        EXPECT_TRUE(std::regex_match(name, shape)) << name;
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        EXPECT_TRUE(storage.insert(text).second) << "shares storage: " << name;
    }
    EXPECT_STREQ(fields.front().first, "b01_Play");
    // The 210th text, at index 209; the size assertion above ends the test before this could read
    // out of range.
    EXPECT_STREQ(fields[209].first, "t20_Ignore");
}

TEST_F(TxtTransTest, EveryLanguageFillsEveryFieldButTheJapanesePrefixes) {
    const std::map<std::string, std::set<std::string>> emptyByLanguage = {
        {"EN", {}}, {"VN", {}}, {"JP", japaneseEmptyPrefixes}};
    for (auto& [code, expectedEmpty] : emptyByLanguage) {
        SCOPED_TRACE(code);
        std::set<std::string> empty;
        for (auto& [name, text] : textsOf(code))
            if (text.empty()) empty.insert(name);
        // Comparing whole sets fails both for a text left out and for a Japanese prefix that is no
        // longer empty.
        EXPECT_EQ(empty, expectedEmpty);
    }
}

TEST_F(TxtTransTest, TranslationsLeaveNoEnglishBehind) {
    const Texts english = textsOf("EN");
    // Texts that read the same in the language as in English; the language
    // popup names every language in its own words, whatever the current one.
    const std::set<std::string> languageNames = {"st02_LangEnglish", "st03_LangVietnamese", "st04_LangJapanese"};
    std::map<std::string, std::set<std::string>> sameAsEnglish = {
        {"VN", {"b03_OK", "o05_Menu", "d261_BuffDefenderStart", "sm17_CongratulationOwnDefenderEnd"}},
        {"JP", {"b03_OK", "d261_BuffDefenderStart"}},
    };
    // The three language names are allowed in both lists, which is why the map is not const.
    for (auto& [code, allowed] : sameAsEnglish) allowed.insert(languageNames.begin(), languageNames.end());
    for (auto& [code, allowed] : sameAsEnglish) {
        SCOPED_TRACE(code);
        for (auto& [name, text] : textsOf(code)) {
            // Skips the script check below too, so a text such as b03_OK may stay Latin in
            // Japanese.
            if (allowed.count(name)) continue;
            EXPECT_NE(text, english.at(name)) << name << " is still English";
            // Japanese is written in kana and kanji; a Latin-only text is a
            // leftover even when it differs from the English one.
            if (code == "JP" && !text.empty()) {
                EXPECT_TRUE(hasNonAscii(text)) << name << ": " << text;
            }
        }
    }
}

TEST_F(TxtTransTest, TranslationsKeepTheLineBreaksAndTabsOfTheEnglish) {
    // The panels are laid out for the English lines; a translation with more
    // or fewer lines would overflow them or leave them half empty.
    const Texts english = textsOf("EN");
    for (const char* code : {"VN", "JP"}) {
        SCOPED_TRACE(code);
        for (auto& [name, text] : textsOf(code)) {
            // Only the number of breaks is compared, as a translation may break its lines at other
            // words.
            EXPECT_EQ(countOf(text, '\n'), countOf(english.at(name), '\n')) << name;
            EXPECT_EQ(countOf(text, '\t'), countOf(english.at(name), '\t')) << name;
        }
    }
}

TEST_F(TxtTransTest, EveryTextIsValidUtf8) {
    for (const char* code : {"EN", "VN", "JP"}) {
        SCOPED_TRACE(code);
        for (auto& [name, text] : textsOf(code)) EXPECT_TRUE(isValidUtf8(text)) << name;
    }
    // The check itself refuses what it should.
    EXPECT_TRUE(isValidUtf8("Chơi プレイ 🌳"));
    // In order: a stray continuation byte, overlong forms of two and three bytes, a surrogate
    // (0xD800), a value past the last code point (0x110000) and a cut-off sequence.
    for (const char* bad : {"\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE3\x83"})
        EXPECT_FALSE(isValidUtf8(bad)) << testing::PrintToString(std::string(bad));
}

TEST_F(TxtTransTest, EachLanguageBringsItsFontAndLineSpacing) {
    struct Case {
        const char* code;
        const char* font;
        float lineSpacing;
        const char* play;
        const char* map;
    };
    for (const Case& c : {Case{"EN", "latin", 1.0f, "Play", "Map "},
                          Case{"VN", "latin", 1.0f, "Chơi", "Bản đồ "},
                          Case{"JP", "japanese", 1.2f, "プレイ", "マップ"}}) {
        SCOPED_TRACE(c.code);
        LogCapture log;
        // Called for its switching alone; the copy is dropped. EN and VN are reached from JP, so
        // their font and spacing must really be set back.
        textsOf(c.code);
        EXPECT_TRUE(log.has(std::string("Set Language: ") + c.code));
        EXPECT_EQ(TxtTrans::currentLang, c.code);
        EXPECT_EQ(TxtTrans::font, c.font);
        EXPECT_FLOAT_EQ(TxtTrans::lineSpacing, c.lineSpacing);
        EXPECT_EQ(TxtTrans::b01_Play, c.play);
        EXPECT_EQ(TxtTrans::s05_Map, c.map);
    }
}

TEST_F(TxtTransTest, CodesWithoutTextsOfTheirOwnShowEnglish) {
    for (const char* code : {"CN", "", "en", "jp", "FR"}) {
        SCOPED_TRACE(code);
        // Starting from Japanese makes the fallback visible: a code that was merely ignored would
        // leave the Japanese texts and font in place.
        TxtTrans::SetLang("JP");
        LogCapture log;
        TxtTrans::SetLang(code);
        // The log names the code that was asked for, while currentLang names the language really
        // shown. "jp" ends in English, so codes are matched with their case.
        EXPECT_TRUE(log.has(std::string("Set Language: ") + code));
        EXPECT_EQ(TxtTrans::currentLang, "EN");
        EXPECT_EQ(TxtTrans::font, "latin");
        EXPECT_FLOAT_EQ(TxtTrans::lineSpacing, 1.0f);
        EXPECT_EQ(TxtTrans::b01_Play, "Play");
        // Empty in Japanese, so this also shows that the fallback refills the prefixes.
        EXPECT_EQ(TxtTrans::d19_ShockEnemy, "Shock enemy in ");
    }
}

TEST_F(TxtTransTest, EnglishTextsKeepTheirBlanksBreaksAndQuotes) {
    TxtTrans::SetLang("EN");
    EXPECT_EQ(TxtTrans::g01_WelcomeGuide, "Welcome! Please \nfollow the guide!");
    EXPECT_EQ(TxtTrans::g04_UseMotherTree, "Use Mother Tree’s skills \nto affect whole map! \nVery useful! ");
    // The leading blank is part of the text: the season line puts it straight after a colon.
    EXPECT_EQ(TxtTrans::s01_Spring, " Spring");
    EXPECT_EQ(TxtTrans::g02_HeihaIs, "“Heiha” is the first defender you have");
    EXPECT_EQ(TxtTrans::m08_BlueBuffInfo,
              ": upgrade the strength of all current defenders in map\n\t\tto 150% in 15 seconds");
    EXPECT_EQ(TxtTrans::sp07_SharingFail, "You didn't shared this content.\nShare to get coins at first time.");
}

TEST_F(TxtTransTest, EnglishSentencesJoinAroundTheirNumbers) {
    // The screens glue these pieces without adding blanks of their own.
    TxtTrans::SetLang("EN");
    using T = TxtTrans;
    // Every blank in the results comes from the pieces or not at all: "Season " + "1" + ":" + "
    // Spring" gives "Season 1: Spring". The pieces are joined here, after the switch to English.
    const std::pair<std::string, const char*> cases[] = {
        {T::i150_Buying + "3" + T::sm02_skillNameOpen + T::sm09_Lighting + T::sm03_SkillSuccessfully,
         "Buying 3 “Lighting” skills successfully!"},
        {T::sm21_buyDefenderStart + "Hapai" + T::sm22_buyDefenderMiddle + "50" + T::sm23_buyDefenderEnd,
         "To own Hapai, you need to spend 50 coins."},
        {T::w17_WinCoinStart + "2" + T::w19_WinCoinEndMany, "Gift coin: +2 coins"},
        {T::w15_GiftFailCoin + "1" + T::w16_failcoin, "Gift coin (if get >50% total waves): +1 coin"},
        {T::s04_Season + "1" + ":" + T::s01_Spring, "Season 1: Spring"},
        {T::s05_Map + "1" + "." + "3", "Map 1.3"},
        {T::t15_PlaytimeExpired + "01" + T::t16_hourSmall + "30" + T::t17_minSmall,
         "The playtime you set has expired: 01h30m"},
        {T::d19_ShockEnemy + "2" + T::d191_ShockEnemy1, "Shock enemy in 2 seconds"},
        {"+5" + T::i28_coins, "+5 coins"},
    };
    for (auto& [joined, expected] : cases) EXPECT_EQ(joined, expected);
}
