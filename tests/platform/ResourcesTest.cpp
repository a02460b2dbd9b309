#include "platform/Log.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qm;

TEST(Resources, RefusesPathsThatLeaveTheRoot) {
    const char* bad[] = {"../secret", "csv/../../etc/passwd", "/etc/passwd", "csv\\Hero", "", ".."};
    for (const char* p : bad) {
        SCOPED_TRACE(p);
        LogCapture log;
        EXPECT_FALSE(Resources::loadText(p));
        EXPECT_TRUE(log.has(LogLevel::Error, std::string("Resources: refused path ") + p));
    }
}

TEST(Resources, FindsTextWithOrWithoutItsExtension) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "qm-res-test";
    fs::create_directories(root / "csv");
    std::ofstream(root / "csv" / "Hero.csv") << "a,b\n";
    std::string saved = Resources::root();
    Resources::setRoot(root.string());
    EXPECT_EQ(Resources::loadText("csv/Hero"), "a,b\n");
    EXPECT_EQ(Resources::loadText("csv/Hero.csv"), "a,b\n");
    EXPECT_FALSE(Resources::loadText("csv/Monster"));
    // A dot inside a name is not an escape.
    EXPECT_TRUE(Resources::isSafePath("Effects/..hidden/x"));
    Resources::setRoot(saved);
    fs::remove_all(root);
}
