#pragma once
// The text table of the current language. For now it knows which language is
// applied and whether one was ever stored; the texts themselves join it with
// the language screens.
#include <string>

class TxtTrans {
public:
    // Set when no language had been stored yet, so the start scene opens the
    // language choice once.
    static inline bool isSetLanguageFirstTime = false;
    // The language the table currently holds ("EN", "VN" or "JP").
    static inline std::string currentLang = "EN";

    static void SetLang(const std::string& langName);
    static void setLangEng();
    static void setLangVN();
    static void setLangJapan();
};
