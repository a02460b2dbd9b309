// The showcase is what the screenshot check renders: it must keep holding
// one of everything the renderer draws, and run without complaint.
#include "scenes/Showcase.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIDrawList.h"

#include "platform/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <variant>

namespace {

using namespace qm;

// Builds the showcase in an empty world and then asks the engine what it holds. One test reads the
// components straight after building, with no frame played, so it sees what the builder itself
// made. The others play thirty frames under a log capture and two frames before reading the
// interface's draw list.
class ShowcaseTest : public test::EngineTest {};

TEST_F(ShowcaseTest, HoldsEveryShapeAndEveryKindOfDrawing) {
    scenes::buildShowcase();
    std::set<MeshShape> shapes;
    bool seeThrough = false, selfLit = false;
    for (MeshRenderer* m : FindObjectsOfType<MeshRenderer>())
        for (const MeshPart& p : m->parts) {
            // A set keeps one entry per shape, so repeats add nothing: ten cubes and a sphere
            // would count as 2, not 11.
            shapes.insert(p.shape);
            seeThrough |= p.color.a < 1;
            selfLit |= p.emissive > 0;
        }
    EXPECT_EQ(shapes.size(), 6u);
    EXPECT_TRUE(seeThrough);
    EXPECT_TRUE(selfLit);
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_NE(FindObjectOfType<Light>(), nullptr);
    EXPECT_GE(FindObjectsOfType<BlobShadow>().size(), 3u);
    // The bar must be partly filled so that its filled and empty parts both show; a fill of
    // exactly 0 or 1 fails.
    Billboard* bar = FindObjectOfType<Billboard>();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->fill, 0);
    EXPECT_LT(bar->fill, 1);
    EXPECT_NE(FindObjectOfType<TextMesh>(), nullptr);
    EXPECT_NE(FindObjectOfType<ui::Button>(), nullptr);
    EXPECT_GE(FindObjectsOfType<ui::Label>().size(), 2u);
}

TEST_F(ShowcaseTest, RunsQuietlyAndItsSparksFly) {
    // Capturing starts before the build, so a warning raised while building fails the test too.
    LogCapture log;
    scenes::buildShowcase();
    Engine::runFrames(30);
    for (const LogLine& l : log.lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
    ParticleEmitter* sparks = FindObjectOfType<ParticleEmitter>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_GT(sparks->particleCount(), 5);
}

TEST_F(ShowcaseTest, TheInterfaceDrawsItsBannerButtonAndTexts) {
    scenes::buildShowcase();
    Engine::runFrames(2);
    ui::UIDrawList list = ui::buildDrawList();
    int quads = 0;
    std::set<std::string> texts;
    for (const ui::UIDrawCommand& c : list.commands) {
        // A command that is no quad must be a text run, since std::get throws on any other
        // alternative.
        if (std::holds_alternative<ui::UIQuad>(c)) ++quads;
        else texts.insert(std::get<ui::UITextRun>(c).text);
    }
    EXPECT_GE(quads, 2);
    EXPECT_TRUE(texts.count("Play"));
    EXPECT_TRUE(texts.count("showcase"));  // the coloured run of the title
}

} // namespace
