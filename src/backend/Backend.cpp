#include "backend/Backend.h"

#include "backend/Fonts.h"
#include "backend/FrameSettings.h"
#include "backend/Gl.h"
#include "backend/InputPump.h"
#include "backend/Renderer.h"
#include "backend/Screenshot.h"
#include "backend/SdlAudio.h"
#include "backend/Textures.h"
#include "backend/UiRenderer.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "platform/ShareSheet.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIDrawList.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>
#include <sys/resource.h>

namespace qm::backend {
namespace {

using Clock = std::chrono::steady_clock;

// Seconds since the process started, from the kernel's own record (so it
// includes loading the program, not just the time since main).
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces; fields count from after it.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return now.tv_sec + now.tv_nsec * 1e-9 - static_cast<double>(startTicks) / ticks;
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = false;

    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

// Desktop GL 3.3 core first, then GLES 3.0 (phones, some ARM desktops).
// With multisampling the 3D scene draws into a target of its own with its
// own depth, so the window needs none (a depth buffer the size of the
// window, never touched). Without, the scene draws into the window itself:
// `depth` asks for a depth buffer then, and for sRGB storage where desktop
// GL offers it, so the scene blends in linear light there too.
bool openWindow(Window& w, const Options& o, bool depth) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Multisampling lives in the offscreen target too.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    struct Profile {
        int mask, major, minor;
        const char* name;
    };
    std::vector<Profile> profiles = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
                                     {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"}};
    // QUILLMERE_GLES=1 tries the phones' GLES path first, to check it on a desktop.
    if (const char* es = std::getenv("QUILLMERE_GLES"); es && std::string(es) == "1")
        std::swap(profiles[0], profiles[1]);
    for (const Profile& p : profiles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
        // GLES cannot turn sRGB writes off for the interface: never ask there.
        const bool srgb = depth && p.mask == SDL_GL_CONTEXT_PROFILE_CORE;
        for (const bool withSrgb : {srgb, false}) {
            SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, withSrgb ? 1 : 0);
            w.window = SDL_CreateWindow("Quillmere", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                        o.height, flags);
            if (w.window) break;
            if (!withSrgb) break;
        }
        if (!w.window) {
            Log::error(std::string("Window: cannot open: ") + SDL_GetError());
            return false;
        }
        w.context = SDL_GL_CreateContext(w.window);
        if (w.context) break;
        Log::warning(std::string("Window: no ") + p.name + " context: " + SDL_GetError());
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
    }
    if (!w.context) return false;
    SDL_GL_MakeCurrent(w.window, w.context);
    // Adaptive vsync where offered, plain vsync otherwise, else our own pacing.
    w.vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    return true;
}

int displayRefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30)
        return mode.refresh_rate;
    return 60;
}

// Keeps the screen awake as the game asks (Application::sleepTimeout): on
// for good, the system's own setting, or on until the player has left it
// alone for that many seconds. SDL keeps it awake by default, so the
// system setting has to be handed back explicitly.
class ScreenSleep {
public:
    void update(double secondsSinceInput) {
        const int timeout = Application::sleepTimeout();
        const bool awake = timeout == Application::kNeverSleep || (timeout >= 0 && secondsSinceInput < timeout);
        if (known_ && awake == awake_) return;
        if (awake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
        awake_ = awake;
        known_ = true;
    }

private:
    bool known_ = false;
    bool awake_ = false;
};

// A frame time within half a millisecond of a whole number of ticks is
// that number: vsync's jitter would otherwise run no tick one frame and two
// the next, and the motion would stutter.
double snapToTicks(double realDt) {
    for (int ticks = 1; ticks <= 4; ++ticks)
        if (std::abs(realDt - ticks * Engine::kFixedStep) < 0.0005) return ticks * Engine::kFixedStep;
    return realDt;
}

// How many triangles a software renderer is handed at a time (see
// Renderer::setFlushTriangles): a busy battle is several handfuls.
constexpr long kSoftwareFlushTriangles = 8000;

// The most the process has had resident at once: the kernel's high-water
// mark (VmHWM), never less than what getrusage reports.
long peakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    long peak = usage.ru_maxrss;  // kibibytes on Linux
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) peak = std::max(peak, std::atol(line.c_str() + 6));
    return peak;
}

// The frame loop, once everything is up. Returns the exit code.
int play(const Options& o, Window& w, Renderer& renderer, UiRenderer& interface, TextCache& texts,
         Clock::time_point mainStart) {
    // Where the first frame's time goes, for --bench: up to here the window
    // and GL, then the scene, its drawing (a software renderer compiles its
    // programs as they first draw) and putting it on screen.
    const Clock::time_point windowUp = Clock::now();
    Clock::time_point firstDrawStart{}, firstDrawEnd{};
    startAudio();
    InputPump pump(w.window);
    if (o.start) o.start();

    const double frameBudget = 1.0 / displayRefreshRate(w.window);
    const bool paced = !o.fixedStep && o.screenshot.empty() && !o.bench;
    std::vector<double> frameTimes;
    // What each drawn frame asked of the GPU.
    long mostTriangles = 0;
    int mostDrawCalls = 0;
    double firstFrameSinceMain = -1, firstFrameSinceProcess = -1;
    bool screenshotKey = false;
    std::vector<std::string> scriptShots;  // asked for by the input script this frame
    ScreenSleep screenSleep;
    Clock::time_point lastInput = Clock::now();
    int status = 0;
    int dw = 0, dh = 0;
    ui::UIDrawList list;
    Clock::time_point last = Clock::now();

    // Scripted taps are given in window points, like SDL's own.
    if (InputScript* script = InputScript::attached()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w.window, &ww, &wh);
        SDL_GL_GetDrawableSize(w.window, &dw, &dh);
        script->setPointScale({ww > 0 ? static_cast<float>(dw) / ww : 1.f, wh > 0 ? static_cast<float>(dh) / wh : 1.f});
    }
    InputScript::setScreenshotHook([&scriptShots](const std::string& file) { scriptShots.push_back(file); });

    // The engine draws once a frame, after its ticks, through the render hook.
    bool hidden = false, drawn = false;
    const auto draw = [&] {
        const bool first = firstDrawStart == Clock::time_point{};
        if (first) firstDrawStart = Clock::now();
        renderer.resize(dw, dh);
        renderer.drawWorld(cameraView(dw, dh));
        ui::buildDrawList(list);
        interface.draw(list, dw, dh);
        texts.endFrame();
        if (first) firstDrawEnd = Clock::now();
    };
    Engine::setRenderHook([&] {
        if (hidden) return;
        draw();
        drawn = true;
    });
    // A share's picture is taken at the end of a frame, before that frame is
    // drawn: draw the game as it stands now and read that back.
    ScreenCapture::setWriter([&](const std::string& file) {
        if (hidden) return false;
        draw();
        return saveScreenshot(file, dw, dh);
    });

    for (int frame = 1;; ++frame) {
        const Clock::time_point frameStart = Clock::now();
        Input::beginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) Application::Quit();
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) screenshotKey = true;
            // A phone sending the game to the background, and bringing it back.
            if (e.type == SDL_APP_WILLENTERBACKGROUND) Engine::sendApplicationPause(true);
            if (e.type == SDL_APP_DIDENTERFOREGROUND) Engine::sendApplicationPause(false);
            if (pump.handle(e)) lastInput = Clock::now();
        }
        screenSleep.update(std::chrono::duration<double>(Clock::now() - lastInput).count());
        SDL_GL_GetDrawableSize(w.window, &dw, &dh);
        if (dw != Application::screenWidth() || dh != Application::screenHeight()) Application::setScreenSize(dw, dh);

        const double realDt = snapToTicks(std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;
        const double dt = o.fixedStep ? Engine::kFixedStep * o.ticksPerFrame : realDt;
        // Nothing to draw into while minimised: the game runs on, a frame at a time.
        hidden = (SDL_GetWindowFlags(w.window) & SDL_WINDOW_MINIMIZED) != 0 && !o.fixedStep;
        drawn = false;
        Engine::frame(dt);
        Audio::update(dt);

        if (!drawn) {
            scriptShots.clear();
            if (Application::quitRequested()) break;
            std::this_thread::sleep_for(std::chrono::duration<double>(frameBudget));
            continue;
        }
        if (frame == 1) gl::checkErrors("the first frame");

        const bool lastFrame = (o.frames > 0 && frame >= o.frames) || Application::quitRequested();
        if (screenshotKey) {
            saveScreenshot(screenshotFileName(), dw, dh);
            screenshotKey = false;
        }
        for (const std::string& file : scriptShots)
            if (!saveScreenshot(file, dw, dh)) status = 1;
        scriptShots.clear();
        if (lastFrame && !o.screenshot.empty() && !saveScreenshot(o.screenshot, dw, dh)) status = 1;
        SDL_GL_SwapWindow(w.window);
        if (frame == 1) {
            glFinish();
            firstFrameSinceMain = std::chrono::duration<double>(Clock::now() - mainStart).count();
            firstFrameSinceProcess = secondsSinceProcessStart();
            // The first frame is on screen: now the rest of the shaders.
            renderer.finishStartUp();
        }
        frameTimes.push_back(std::chrono::duration<double>(Clock::now() - frameStart).count());
        mostTriangles = std::max(mostTriangles, renderer.stats().triangles + interface.triangles());
        mostDrawCalls = std::max(mostDrawCalls, renderer.stats().drawCalls + interface.drawCalls());
        if (lastFrame) break;

        if (paced) {
            // Sleep off what is left of the frame (vsync usually leaves
            // nothing, unless the menu rests).
            const double sinceInput = std::chrono::duration<double>(Clock::now() - lastInput).count();
            const double interval = frameInterval(frameBudget, sinceInput, o.busy && o.busy());
            const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
            const double left = interval - spent - 0.0005;
            if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
    InputScript::setScreenshotHook(nullptr);
    ScreenCapture::setWriter({});

    if (o.bench) {
        // The first frame builds caches; the steady state is what follows.
        std::vector<double> steady(frameTimes.begin() + std::min<size_t>(frameTimes.size(), 1), frameTimes.end());
        std::sort(steady.begin(), steady.end());
        const double median = steady.empty() ? 0 : steady[steady.size() / 2];
        const double p95 = steady.empty() ? 0 : steady[std::min(steady.size() - 1, steady.size() * 95 / 100)];
        std::printf("bench: first frame presented %.1f ms after process start (%.1f ms after main)\n",
                    firstFrameSinceProcess * 1000, firstFrameSinceMain * 1000);
        if (firstDrawEnd != Clock::time_point{}) {
            const auto ms = [](Clock::time_point a, Clock::time_point b) {
                return std::chrono::duration<double, std::milli>(b - a).count();
            };
            std::printf("bench: first frame's parts: %.1f ms window and GL, %.1f ms scene, %.1f ms drawing, %.1f ms "
                        "presenting\n",
                        ms(mainStart, windowUp), ms(windowUp, firstDrawStart), ms(firstDrawStart, firstDrawEnd),
                        firstFrameSinceMain * 1000 - ms(mainStart, firstDrawEnd));
        }
        std::printf("bench: %zu frames at %dx%d, median frame %.2f ms, 95th percentile %.2f ms\n", frameTimes.size(),
                    dw, dh, median * 1000, p95 * 1000);
        std::printf("bench: %ld triangles, %d draw calls, %d mesh parts, %d quads in the last frame\n",
                    renderer.stats().triangles + interface.triangles(),
                    renderer.stats().drawCalls + interface.drawCalls(), renderer.stats().meshParts,
                    renderer.stats().quads);
        std::printf("bench: at most %ld triangles and %d draw calls in a frame\n", mostTriangles, mostDrawCalls);
        std::printf("bench: peak memory %.1f MiB\n", peakMemoryKiB() / 1024.0);
        std::fflush(stdout);
    }

    stopAudio();
    // The scene's objects go while GL still lives.
    Engine::reset();
    return status;
}

} // namespace

int run(const Options& o) {
    const Clock::time_point mainStart = Clock::now();
    // Mesa's software renderer compiles each program for each state it is
    // first drawn in, during the draw, and by default runs LLVM's optimising
    // passes over it: half of the wait for the first frame. Our programs are
    // short and its frames measure the same without the passes, so it is
    // asked to skip them, unless the player's environment says otherwise.
    // Only renderers that build shaders through Mesa's gallivm read this.
    setenv("GALLIVM_PERF", "nopt", 0);
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // Input makes the mouse a touch itself
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("Window: SDL does not start: ") + SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    int status = 1;
    // The window has a depth buffer only when the scene draws straight into
    // it, without multisampling: opened again when the first guess was wrong.
    bool windowDepth = firstWindowHasDepth(o.msaa, std::getenv("QUILLMERE_MSAA"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        Window w;
        if (!openWindow(w, o, windowDepth)) break;
        {
            int dw = 0, dh = 0;
            SDL_GL_GetDrawableSize(w.window, &dw, &dh);
            Application::setScreenSize(dw, dh);
            const std::string glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            Log::info(std::string("Window: ") + std::to_string(dw) + "x" + std::to_string(dh) + ", " +
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " + glRenderer +
                      (w.vsync ? ", vsync" : ", no vsync (paced to the display)"));

            const int samples = chooseMsaa(o.msaa, std::getenv("QUILLMERE_MSAA"), glRenderer);
            if (attempt == 0 && (samples == 0) != windowDepth) {
                windowDepth = samples == 0;
                Log::info(windowDepth ? "Window: reopening with a depth buffer to draw the scene in"
                                      : "Window: reopening without a depth buffer; the scene has a frame of its own");
                continue;
            }

            Fonts fonts;
            fonts.init();
            ui::setTextMeasurer(fonts.measurer());
            SpriteCache sprites;
            TextCache texts(fonts);
            Renderer renderer(sprites, texts);
            UiRenderer interface(sprites, texts);
            renderer.setStraightToWindow(true);
#ifdef __GLIBC__
            // A software renderer takes its triangle storage in 64 KiB blocks
            // and gives it all back every frame; served from the heap they
            // leave it fragmented and the game's memory only grows. Blocks
            // that size get pages of their own instead, returned when freed.
            if (isSoftwareRenderer(glRenderer)) mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
            if (isSoftwareRenderer(glRenderer)) renderer.setFlushTriangles(kSoftwareFlushTriangles);
            const bool started = renderer.init(dw, dh, samples) && interface.init();
            if (started && !renderer.offscreen() && !windowDepth) {
                windowDepth = true;
                Log::info("Window: reopening with a depth buffer to draw the scene in");
                ui::setTextMeasurer(nullptr);
                continue;
            }
            if (started) status = play(o, w, renderer, interface, texts, mainStart);
            else Log::error("Renderer: cannot start");
            ui::setTextMeasurer(nullptr);
        }
        break;
    }
    IMG_Quit();
    SDL_Quit();
    return status;
}

} // namespace qm::backend
