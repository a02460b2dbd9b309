// The defenders' pictures are rendered by the Portrait scene: it must show
// the defender's model alone (nothing of its battle behaviour), held still
// and in view, say plainly when an id has no template, and every defender
// the Hero table lists must have its picture in the assets.
#include "scenes/Portrait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "battle/DragonModel.h"
#include "battle/HeroModel.h"
#include "data/HeroData.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Template.h"
#include "scenes/GameComponents.h"
#include "screens/HeroButtonFace.h"

namespace {

using namespace qm;

class Portrait : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        SceneManager::clear();
        saved_ = Resources::root();
        Resources::setRoot(QM_DEFAULT_ASSETS_DIR);
        Application::setScreenSize(128, 128);
        registerGameComponents();
        Templates::clearCache();
        unsetenv(scenes::kPortraitIdVariable);
    }
    void TearDown() override {
        Engine::reset();
        SceneManager::clear();
        Templates::clearCache();
        Resources::setRoot(saved_);
        Application::setScreenSize(1280, 720);
        unsetenv(scenes::kPortraitIdVariable);
    }

    static bool anyBattleBehaviour() {
        for (const auto& o : Engine::objects())
            if (!o->destroyPending() && (o->GetComponent<HeroModel>() || o->GetComponent<DragonModel>())) return true;
        return false;
    }
    static int gemCount() {
        GameObject* row = GameObject::Find("LevelGems");
        if (!row) return 0;
        int n = 0;
        for (const MeshPart& p : row->GetComponent<MeshRenderer>()->parts)
            if (p.name.rfind("gem", 0) == 0 && p.name.rfind("gemRim", 0) != 0) ++n;
        return n;
    }

    std::string saved_;
};

// Elves of several kinds at each level, and the towers.
TEST_F(Portrait, ShowsTheDefendersModelAloneStillAndInView) {
    const struct {
        int id;
        int level;
    } cases[] = {{40011, 1}, {40012, 2}, {40013, 3}, {40031, 1}, {40073, 3}, {40082, 2}, {41001, 1}, {41003, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        LogCapture log;
        scenes::buildPortrait(c.id);
        Engine::runFrames(2);

        GameObject* root = GameObject::Find(scenes::portraitModelName(c.id).c_str());
        ASSERT_NE(root, nullptr);
        Transform* model = root->transform()->Find("Dummy3D");
        ASSERT_NE(model, nullptr);
        EXPECT_FALSE(anyBattleBehaviour());
        EXPECT_EQ(gemCount(), c.id < 41000 ? c.level : 0) << "one gem a level, as on an elf's base";

        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        Transform* body = model->Find("Body");
        ASSERT_NE(body, nullptr);
        EXPECT_NE(body->gameObject()->GetComponent<MeshRenderer>(), nullptr);
        // An elf's head is well inside the square, above its lower third
        // (a tall hat may take the top); a tower's launcher is in view.
        const bool elf = c.id < 41000;
        const float s = body->localScale().y;
        Transform* top = model->Find("Top");
        ASSERT_TRUE(elf || top);
        const Vector3 focus = elf ? body->position() + Vector3{0, 1.07f * s, 0} : top->position();
        const Vector3 at = cam->WorldToViewportPoint(focus);
        EXPECT_GT(at.z, 0);
        EXPECT_GT(at.x, 0.2f);
        EXPECT_LT(at.x, 0.8f);
        EXPECT_GT(at.y, elf ? 0.33f : 0.05f);
        EXPECT_LT(at.y, 0.95f);

        // Frozen: a second later the idle breath has not moved the body.
        const Vector3 before = body->localPosition();
        Engine::runFor(1.0);
        EXPECT_EQ(body->localPosition(), before);
        for (const LogLine& line : log.lines()) ADD_FAILURE() << line.text;
        Engine::reset();
    }
}

TEST_F(Portrait, AnIdWithoutATemplateIsNamedAndShowsOnlyTheBackdrop) {
    LogCapture log;
    scenes::buildPortrait(49999);
    Engine::runFrames(3);
    EXPECT_TRUE(log.has(LogLevel::Error, "Portrait: no defender template for 49999"));
    EXPECT_EQ(GameObject::Find("49999"), nullptr);
    EXPECT_EQ(GameObject::Find("LevelGems"), nullptr);
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_NE(GameObject::Find("Backdrop"), nullptr);
}

TEST_F(Portrait, TheSceneTakesItsDefenderFromTheEnvironment) {
    scenes::registerPortrait();
    setenv(scenes::kPortraitIdVariable, "40052", 1);
    ASSERT_TRUE(SceneManager::LoadScene(scenes::kPortrait));
    Engine::runFrames(1);
    EXPECT_NE(GameObject::Find("40052"), nullptr);

    // Unset, the first elf sits for it.
    unsetenv(scenes::kPortraitIdVariable);
    ASSERT_TRUE(SceneManager::LoadScene(scenes::kPortrait));
    Engine::runFrames(1);
    EXPECT_NE(GameObject::Find("40011"), nullptr);
    EXPECT_EQ(GameObject::Find("40052"), nullptr);

    // Not a number: said so, and no model.
    LogCapture log;
    setenv(scenes::kPortraitIdVariable, "elf", 1);
    ASSERT_TRUE(SceneManager::LoadScene(scenes::kPortrait));
    Engine::runFrames(1);
    EXPECT_TRUE(log.has(LogLevel::Error, "Portrait: QM_PORTRAIT_ID wants a defender id like 40011 (got elf)"));
    EXPECT_EQ(GameObject::Find("40011"), nullptr);
    EXPECT_NE(Camera::main(), nullptr);
}

// The width and height a PNG file says it has; 0 x 0 when it is no PNG.
std::pair<unsigned, unsigned> pngSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (in.gcount() != sizeof head || head[0] != 0x89 || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
        return {0, 0};
    auto word = [&](int at) {
        return (unsigned{head[at]} << 24) | (unsigned{head[at + 1]} << 16) | (unsigned{head[at + 2]} << 8) |
               unsigned{head[at + 3]};
    };
    return {word(16), word(20)};
}

TEST_F(Portrait, EveryDefenderOfTheHeroTableHasItsPicture) {
    HeroData::reset();
    const HeroData& table = HeroData::Instance();
    ASSERT_FALSE(table.HeroList.empty());
    for (const Hero& hero : table.HeroList) {
        SCOPED_TRACE(hero.id);
        EXPECT_EQ(hero.heroPic, "avartar/" + std::to_string(hero.id));
        EXPECT_TRUE(HeroButtonFace::pictureExists(hero.heroPic)) << "the build button would show a plate";
        const auto file = Resources::resolve(hero.heroPic + ".png");
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(pngSize(*file), (std::pair<unsigned, unsigned>{128, 128}));
    }
    HeroData::reset();
}

} // namespace
