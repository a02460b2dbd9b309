// How many samples the 3D frame asks for, and when a menu may rest.
#include "backend/FrameSettings.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

namespace {

using namespace qm::backend;

constexpr const char* kSoftware = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* kGpu = "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)";
// What a real GPU gets unasked: none in the browser, where the phone's GPU
// shares its memory and its battery.
#ifdef __EMSCRIPTEN__
constexpr int kGpuDefault = 0;
#else
constexpr int kGpuDefault = 4;
#endif

} // namespace

TEST(FrameSettings, TheOptionWinsOverTheEnvironmentWhichWinsOverTheRenderersDefault) {
    const struct {
        int asked;
        const char* env;
        const char* renderer;
        int samples;
    } cases[] = {
        {-1, nullptr, kSoftware, 0},  // every sample costs CPU time
        {-1, nullptr, kGpu, kGpuDefault},
        {-1, "", kGpu, kGpuDefault},  // set but empty: as if unset
        {-1, "2", kSoftware, 2},
        {-1, "0", kGpu, 0},
        {4, "0", kSoftware, 4},
        {0, "4", kGpu, 0},
        {-1, "Softpipe", kGpu, kGpuDefault},  // does not read: the default
        {-1, "8", kSoftware, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseMsaa(c.asked, c.env, c.renderer), c.samples)
            << "asked " << c.asked << ", QUILLMERE_MSAA " << (c.env ? c.env : "unset") << ", " << c.renderer;
}

TEST(FrameSettings, AnUnreadableSettingIsReportedNotObeyed) {
    qm::LogCapture log;
    EXPECT_EQ(chooseMsaa(-1, "4x", kSoftware), 0);
    EXPECT_TRUE(log.has(qm::LogLevel::Warning, "Renderer: QUILLMERE_MSAA wants 0, 2 or 4, not 4x"));
    for (const char* bad : {"", "1", "3", "-2", "04", "4 ", "sixteen"}) EXPECT_FALSE(parseMsaa(bad)) << bad;
    for (int good : kMsaaChoices) EXPECT_EQ(parseMsaa(std::to_string(good)), good);
}

TEST(FrameSettings, TheFirstWindowHasADepthBufferUnlessSamplesWereChosen) {
    const struct {
        int asked;
        const char* env;
        bool depth;
    } cases[] = {
        {-1, nullptr, true},  // up to the renderer: guessed a software one
        {-1, "", true},
        {-1, "0", true},
        {-1, "2", false},
        {-1, "4", false},
        {0, "4", true},  // the option wins, as it does for the samples
        {4, "0", false},
        {-1, "4x", true},  // does not read: the renderer decides
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstWindowHasDepth(c.asked, c.env), c.depth)
            << "asked " << c.asked << ", QUILLMERE_MSAA " << (c.env ? c.env : "unset");
}

TEST(FrameSettings, SoftwareRenderersAreKnownByName) {
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
                             "Google SwiftShader", "Mesa X11 swrast", "Microsoft Basic Render Driver"})
        EXPECT_TRUE(isSoftwareRenderer(name)) << name;
    for (const char* name : {kGpu, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1650/PCIe/SSE2",
                             "Adreno (TM) 640", "Mali-G78", ""})
        EXPECT_FALSE(isSoftwareRenderer(name)) << name;
}

TEST(FrameSettings, AMenuLeftAloneRestsAtThirtyFramesABattleNever) {
    const double display60 = 1.0 / 60, display144 = 1.0 / 144, display24 = 1.0 / 24;
    const struct {
        double display, sinceInput;
        bool busy;
        double interval;
    } cases[] = {
        {display60, 0.0, false, display60},  // a finger on the glass
        {display60, 0.5, false, display60},  // just let go: scrolling still settles
        {display60, 2.0, false, kRestFrameSeconds},
        {display144, 60.0, false, kRestFrameSeconds},
        {display60, 60.0, true, display60},  // a battle plays on untouched
        {display24, 60.0, false, display24}, // a slow display is never made faster
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(frameInterval(c.display, c.sinceInput, c.busy), c.interval)
            << "display " << c.display << ", " << c.sinceInput << " s untouched, busy " << c.busy;
}
