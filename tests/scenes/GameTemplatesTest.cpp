// Every object template the game ships reads without a warning once the
// game's components are registered, so no model, effect or attack can lose
// a component by being named before its kind exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "scenes/GameComponents.h"

namespace {

namespace fs = std::filesystem;

// Template resource paths under the assets root; the level files
// (Map/<world>/<map>.json) are map documents, not templates.
std::vector<std::string> shippedTemplates() {
    const fs::path root(QM_DEFAULT_ASSETS_DIR);
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        const fs::path rel = fs::relative(e.path(), root);
        auto part = rel.begin();
        if (part->string() == "Map" && std::next(part) != rel.end()) {
            const std::string second = std::next(part)->string();
            if (second.find_first_not_of("0123456789") == std::string::npos) continue;
        }
        found.push_back((rel.parent_path() / rel.stem()).generic_string());
    }
    return found;
}

} // namespace

TEST(GameTemplates, EveryShippedTemplateReadsWithEveryComponentKnown) {
    const std::string saved = qm::Resources::root();
    qm::Resources::setRoot(QM_DEFAULT_ASSETS_DIR);
    qm::Templates::clearCache();
    const std::vector<std::string> paths = shippedTemplates();
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        qm::LogCapture log;
        EXPECT_NE(qm::Templates::load(path), nullptr) << path;
        for (const qm::LogLine& line : log.lines()) ADD_FAILURE() << path << ": " << line.text;
    }
    qm::Templates::clearCache();
    qm::Resources::setRoot(saved);
}

TEST(GameTemplates, RegisteringTheComponentsTwiceChangesNothing) {
    const std::vector<std::string> before = qm::ComponentRegistry::typeNames();
    registerGameComponents();
    EXPECT_EQ(qm::ComponentRegistry::typeNames(), before);
    EXPECT_TRUE(qm::ComponentRegistry::has("MapItem"));
    EXPECT_TRUE(qm::ComponentRegistry::has("SeasonLook"));
}
