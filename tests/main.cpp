// Test start-up: nothing a test does may touch the player's real data.
#include "UniqueName.h"
#include "platform/Log.h"
#include "scenes/GameComponents.h"
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto dir = std::filesystem::temp_directory_path() / ("quillmere-tests-" + qmtest::uniqueSuffix());
    ::setenv("QUILLMERE_DATA_DIR", dir.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    ::unsetenv("QUILLMERE_STORE_KEY");
    qm::Prefs::openInMemory();
    if (!std::getenv("QM_TEST_LOG")) qm::Log::setEcho(false);
    // As the game does, before any template loads.
    registerGameComponents();
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
