// The language popup's switching and the label components it refreshes,
// on objects of their own (the title screen's whole popup is played in
// tests/screens).
#include "text/LanguageShare.h"
#include "text/SetTxtLang.h"
#include "text/TxtTrans.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qm;

// Each test builds its own objects, but the text table, its font and its spacing are static and
// outlive them. Setup and teardown therefore both reset the engine and go back to English, so that
// neither a leftover object nor a leftover language reaches the next test.
class LanguageComponents : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        TxtTrans::SetLang("EN");
    }
    void TearDown() override {
        Engine::reset();
        TxtTrans::SetLang("EN");
        // Building a popup already puts its own face name into this static, so the Latin face and
        // the plain spacing are put back by hand.
        TxtTrans::font = TxtTrans::fontLatin;
        TxtTrans::lineSpacing = 1.0f;
    }
    static ui::Label* label(const char* name) { return GameObject::Create(name)->AddComponent<ui::Label>(); }
    // A popup whose stored language lives in `stored`.
    SetTxtLang* popup() {
        auto* lang = GameObject::Create("PopupSetLang")->AddComponent<SetTxtLang>();
        lang->FontEN = "faceEN";
        lang->FontVN = "faceVN";
        lang->FontJP = "faceJP";
        // Read at each call, not copied when the popup is built, so a test can assign `stored` and
        // have the popup follow it. The callbacks capture the fixture, so the popup must not be
        // used once the test is over.
        lang->currentLanguage = [this] { return stored; };
        // Saving also switches the text table, so labels refreshed after a press find the new
        // language's texts.
        lang->saveLanguage = [this](const std::string& code) {
            stored = code;
            TxtTrans::SetLang(code);
        };
        lang->playClick = [this] { ++clicks; };
        lang->setFontStart();  // as the scene does once the popup knows its fonts
        return lang;
    }
    std::string stored = "EN";
    int clicks = 0;
};

TEST_F(LanguageComponents, EachLanguageTakesTheFontAndSpacingThePopupHasForIt) {
    struct Case {
        const char* code;
        const char* font;
        float lineSpacing;
    };
    SetTxtLang* lang = popup();
    // The order matters: EN after JP shows that the spacing goes back from 1.2 to 1.0. CN has no
    // face of its own and takes the English one.
    for (const Case& c : {Case{"VN", "faceVN", 1.0f}, Case{"JP", "faceJP", 1.2f}, Case{"EN", "faceEN", 1.0f},
                          Case{"CN", "faceEN", 1.0f}}) {
        SCOPED_TRACE(c.code);
        stored = c.code;
        lang->setFontStart();
        EXPECT_EQ(TxtTrans::font, c.font);
        EXPECT_FLOAT_EQ(TxtTrans::lineSpacing, c.lineSpacing);
    }
}

TEST_F(LanguageComponents, ALanguageButtonSwitchesStoresAndRefreshesTheSharePanel) {
    auto* share = GameObject::Create("SharePanel")->AddComponent<LanguageShare>();
    share->txtFailMess = label("txtFailMess");
    share->txtThankSharing = label("txtThankSharing");
    share->txtGetCoins = label("txtGetCoins");
    // Stands for a result that sharing has written; the refresh must change this label's font and
    // leave its text.
    share->txtThankSharing->text = "+3";
    SetTxtLang* lang = popup();
    Engine::step(Engine::kFixedStep);  // the share panel's first frame
    EXPECT_EQ(share->txtFailMess->text, TxtTrans::sp07_SharingFail);
    EXPECT_EQ(share->txtFailMess->font, "faceEN");

    LogCapture log;
    lang->pressLangJP();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(stored, "JP");
    EXPECT_TRUE(log.has("Set Language: JP"));
    EXPECT_EQ(share->txtFailMess->text, TxtTrans::sp07_SharingFail);
    // The comparison above would also hold if the table had stayed English, so a Japanese word is
    // looked for as well.
    EXPECT_NE(share->txtFailMess->text.find("シェア"), std::string::npos);
    for (ui::Label* l : {share->txtFailMess.get(), share->txtThankSharing.get(), share->txtGetCoins.get()}) {
        SCOPED_TRACE(l->gameObject()->name);
        EXPECT_EQ(l->font, "faceJP");
        EXPECT_FLOAT_EQ(l->lineSpacing, 1.2f);
    }
    // Font only: the thanks keep what the sharing put there.
    EXPECT_EQ(share->txtThankSharing->text, "+3");
}

TEST_F(LanguageComponents, OnlyTheButtonOfTheStoredLanguageIsMarked) {
    SetTxtLang* lang = popup();
    std::vector<BtnLanguage*> buttons;
    for (const char* code : {"EN", "VN", "JP"}) {
        GameObject* b = GameObject::Create(std::string("BtnLang") + code);
        auto* button = b->AddComponent<BtnLanguage>();
        button->langName = code;
        button->text = b->AddComponent<ui::Label>();
        button->checkMark = GameObject::Create("Check");
        buttons.push_back(button);
        // The popup reaches the buttons through this list; the test never tells a button about the
        // switch itself.
        lang->listBtnLang.push_back(button);
    }
    lang->colorSelectBG = {1, 0.8f, 0.3f, 1};
    lang->colorDeselectBG = {0.5f, 0.3f, 0.2f, 1};

    lang->pressLangViet();
    for (BtnLanguage* b : buttons) {
        SCOPED_TRACE(b->langName);
        const bool chosen = b->langName == "VN";
        EXPECT_EQ(b->isSelected(), chosen);
        EXPECT_EQ(b->checkMark->activeSelf(), chosen);
        EXPECT_EQ(b->text->color, chosen ? b->colorTextSelected : b->colorTextDeselected);
    }
    // A stored code without a button of its own leaves every button unmarked.
    stored = "CN";
    // No language is pressed here: the marks are worked out again from `stored`, and the VN button
    // marked above must lose its mark.
    lang->setUIBtnLang();
    for (BtnLanguage* b : buttons) EXPECT_FALSE(b->isSelected()) << b->langName;
}

TEST_F(LanguageComponents, JapaneseEffectLinesReadNumberThenPhrase) {
    // The seven prefixes Japanese leaves empty: the number comes first.
    TxtTrans::SetLang("JP");
    using T = TxtTrans;
    // The strings are joined while the array is built, so the switch to JP has to come first. The
    // first case is an empty prefix, then "2", then the phrase.
    const std::pair<std::string, const char*> cases[] = {
        {T::d19_ShockEnemy + "2" + T::d191_ShockEnemy1, "2秒間、敵を感電させる"},
        {T::d24_BuffPowerDefendersIn + "5" + T::d241_BuffPower1, "5秒間、ディフェンダーの力を強化"},
    };
    for (auto& [joined, expected] : cases) EXPECT_EQ(joined, expected);
}

} // namespace
