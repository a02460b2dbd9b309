// Quillmere, the game. Until the window and renderer join, this is the game's
// headless start-up: it loads the global state from the player's data
// directory and reports what it loaded.
#include "core/Bootstrap.h"
#include "platform/Application.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("quillmere %s\nusage: quillmere\n"
                        "Starts the game's headless start-up and prints what it loaded.\n"
                        "QUILLMERE_DATA_DIR chooses the data directory.\n",
                        qm::Application::version().c_str());
            return 0;
        }
    }
    std::printf("Quillmere %s: headless start-up (the window comes later)\n", qm::Application::version().c_str());
    bootstrap::loadGlobalState();
    for (const std::string& line : bootstrap::describeLoadedState()) std::printf("  %s\n", line.c_str());
    return 0;
}
