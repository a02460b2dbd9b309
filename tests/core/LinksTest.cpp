/*
 * Checks how the store page address is chosen from an environment variable and how it is opened.
 * Links keeps the setting it has read, so a test changes the variable first and then calls
 * Links::reload(). Opening goes through a replaceable function, which here just records the
 * address.
 */
#include "core/Links.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace {

class StorePage : public ::testing::Test {
protected:
    // The variable is removed before the reload, or this test's page would stay in force for the
    // next one. The opener is emptied because its lambda refers to a local vector that is gone
    // once the test body has returned.
    void TearDown() override {
        unsetenv("QUILLMERE_STORE_URL");
        Links::setOpener({});
        Links::reload();
    }
};

TEST_F(StorePage, TheSettingChoosesThePageOnlyWhenItIsAWebAddress) {
    struct Case {
        const char* setting;  // nullptr: not set
        std::string page;
    };
    const std::vector<Case> cases{
        {nullptr, Links::defaultStorePage()},
        {"", Links::defaultStorePage()},
        {"https://store.example.com/quillmere", "https://store.example.com/quillmere"},
        {"http://localhost:8080/rate", "http://localhost:8080/rate"},
        {"file:///etc/passwd", Links::defaultStorePage()},
        {"https://", Links::defaultStorePage()},
        {"javascript:alert(1)", Links::defaultStorePage()},
    };
    for (const Case& c : cases) {
        // setenv() needs a real string, so the null case removes the variable instead. An empty
        // string is a separate case: set, but with no content.
        if (c.setting) setenv("QUILLMERE_STORE_URL", c.setting, 1);
        else unsetenv("QUILLMERE_STORE_URL");
        Links::reload();
        EXPECT_EQ(Links::storePage(), c.page) << (c.setting ? c.setting : "(unset)");
    }
}

TEST_F(StorePage, TheDefaultIsTheGamesSecurePage) {
    // With start position 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(Links::defaultStorePage().rfind("https://", 0), 0u);
}

TEST_F(StorePage, ARefusedSettingIsLogged) {
    qm::LogCapture log;
    setenv("QUILLMERE_STORE_URL", "ftp://example.com", 1);
    Links::reload();
    Links::storePage();
    EXPECT_TRUE(log.has(qm::LogLevel::Warning, "QUILLMERE_STORE_URL is not a web address: ftp://example.com"));
}

TEST_F(StorePage, OpeningGoesThroughTheOpenerWithTheSettingReadOnce) {
    std::vector<std::string> opened;
    Links::setOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    setenv("QUILLMERE_STORE_URL", "https://one.example.com", 1);
    Links::reload();
    EXPECT_TRUE(Links::openStorePage());
    // Changing the environment mid-run changes nothing until the setting is read again.
    setenv("QUILLMERE_STORE_URL", "https://two.example.com", 1);
    EXPECT_TRUE(Links::openStorePage());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://one.example.com", "https://one.example.com"}));
}

} // namespace
