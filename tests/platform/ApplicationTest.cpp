#include "platform/Application.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

using namespace qm;

TEST(Application, OpensOnlyPlainWebAddresses) {
    // Each of these would open something other than a web page, or smuggle
    // more than one argument past the browser launcher.
    const char* refused[] = {
        "",
        "ftp://example.org/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "http://",
        "https://",
        "-https://example.org",
        "https://example.org/a b",
        "https://example.org/\";rm -rf ~",
        "https://example.org/`id`",
        "https://example.org/\nsecond",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url));
        EXPECT_TRUE(log.has(LogLevel::Warning, std::string("OpenURL refused: ") + url));
    }
}
