// The game in a phone's browser: the same engine, renderer and interface as
// the desktop window, driven by the browser. The page calls one frame per
// animation frame; there is no loop, no sleeping and no pacing of our own.
// Everything a frame uses lives on the heap: once the browser's loop takes
// over, the start-up function's stack is gone.
#ifdef __EMSCRIPTEN__
#include "backend/Backend.h"

#include "backend/Fonts.h"
#include "backend/Gl.h"
#include "backend/InputPump.h"
#include "backend/Renderer.h"
#include "backend/Screenshot.h"
#include "backend/SdlAudio.h"
#include "backend/Textures.h"
#include "backend/UiRenderer.h"
#include "backend/FrameSettings.h"
#include "backend/WebPage.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ShareSheet.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIDrawList.h"

#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace qm::backend {
namespace {


struct WebGame {
    Options options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Fonts> fonts;
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiRenderer> interface;
    std::unique_ptr<InputPump> pump;
    ui::UIDrawList list;
    std::vector<std::string> scriptShots;
    int frame = 0;
    int dw = 0, dh = 0;
    double lastMs = 0;
    double borrowed = 0;  // seconds the last frame ran ahead of the clock to make a tick
    bool drawn = false;
    int status = 0;
};

WebGame* game = nullptr;

// The world and the interface as they stand now, into the window.
void drawGame(WebGame& w) {
    w.renderer->resize(w.dw, w.dh);
    w.renderer->drawWorld(cameraView(w.dw, w.dh));
    ui::buildDrawList(w.list);
    w.interface->draw(w.list, w.dw, w.dh);
    w.texts->endFrame();
}

void finish(WebGame& g) {
    emscripten_cancel_main_loop();
    InputScript::setScreenshotHook(nullptr);
    stopAudio();
    Engine::reset();
    web::gameOver(g.status);
}

void step(void* arg) {
    WebGame& g = *static_cast<WebGame*>(arg);
    const double nowMs = emscripten_get_now();
    // A screen faster than the game's 60 ticks a second (a 90 or 120 Hz phone,
    // a browser without a frame limit) would run frames without a tick: their
    // taps would begin and end where no tick sees them. Such a frame waits,
    // its events stay queued, and the picture on screen stays as it is.
    if (!g.options.fixedStep && (nowMs - g.lastMs) / 1000.0 - g.borrowed < Engine::kFixedStep - 0.0005) return;
    // The first frame always runs: the page shows the game with it.
    if (g.frame > 0 && !web::takeGrantedFrame()) return;
    ++g.frame;
    Input::beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) Application::Quit();
        g.pump->handle(e);
    }
    // The page tells where the notch and the rounded corners are.
    Application::setSafeArea(web::safeArea(g.dw, g.dh));
    if (web::takePageHidden()) Engine::sendApplicationPause(true);
    if (web::takePageShown()) Engine::sendApplicationPause(false);
    SDL_GL_GetDrawableSize(g.window, &g.dw, &g.dh);
    if (g.dw != Application::screenWidth() || g.dh != Application::screenHeight())
        Application::setScreenSize(g.dw, g.dh);

    // A tab in the background gets no frames; when it comes back, the time
    // away is not played out in one catch-up burst.
    double realDt = std::min((nowMs - g.lastMs) / 1000.0, 0.25) - g.borrowed;
    g.lastMs = nowMs;
    // A frame a hair short of a tick still makes one; the next pays it back.
    g.borrowed = std::max(0.0, Engine::kFixedStep - realDt);
    realDt += g.borrowed;
    const double dt = g.options.fixedStep ? Engine::kFixedStep * g.options.ticksPerFrame : realDt;
    g.drawn = false;
    Engine::frame(dt);
    Audio::update(dt);

    if (g.frame == 1) {
        gl::checkErrors("the first frame");
        web::firstFrameDrawn();
    }
    const bool lastFrame =
        (g.options.frames > 0 && g.frame >= g.options.frames) || Application::quitRequested();
    if (g.drawn) {
        // The page's checks ask for pictures of the game as it plays.
        if (const std::string file = web::takeScreenshotRequest(); !file.empty())
            web::screenshotWritten(file, saveScreenshot(file, g.dw, g.dh));
        for (const std::string& file : g.scriptShots)
            if (!saveScreenshot(file, g.dw, g.dh)) g.status = 1;
        if (lastFrame && !g.options.screenshot.empty() && !saveScreenshot(g.options.screenshot, g.dw, g.dh))
            g.status = 1;
    }
    g.scriptShots.clear();
    if (g.frame > 1) web::frameRan();
    if (lastFrame) finish(g);
}

} // namespace

int run(const Options& o) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // Input makes the mouse a touch itself
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // and a finger is a finger, not a mouse too
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("Window: SDL does not start: ") + SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    game = new WebGame;
    WebGame& g = *game;
    g.options = o;

    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    // The canvas fills the page (its CSS): the window takes the page's size.
    double cssW = o.width, cssH = o.height;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    g.window = SDL_CreateWindow("Quillmere", 0, 0, std::max(64, static_cast<int>(cssW)),
                                std::max(64, static_cast<int>(cssH)),
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (g.window) g.context = SDL_GL_CreateContext(g.window);
    if (!g.context) {
        Log::error(std::string("Window: no WebGL 2 context: ") + SDL_GetError());
        web::gameOver(1);
        return 1;
    }
    SDL_GL_MakeCurrent(g.window, g.context);
    SDL_GL_GetDrawableSize(g.window, &g.dw, &g.dh);
    Application::setScreenSize(g.dw, g.dh);
    Application::setSafeArea(web::safeArea(g.dw, g.dh));
    Log::info(std::string("Window: ") + std::to_string(g.dw) + "x" + std::to_string(g.dh) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    g.fonts = std::make_unique<Fonts>();
    g.fonts->init();
    ui::setTextMeasurer(g.fonts->measurer());
    g.sprites = std::make_unique<SpriteCache>();
    g.texts = std::make_unique<TextCache>(*g.fonts);
    g.renderer = std::make_unique<Renderer>(*g.sprites, *g.texts);
    g.interface = std::make_unique<UiRenderer>(*g.sprites, *g.texts);
    // The page's msaa parameter chooses, as --msaa does on the desktop;
    // without it none: a phone's GPU shares its memory and its battery.
    if (!g.renderer->init(g.dw, g.dh, chooseMsaa(o.msaa, nullptr, "")) || !g.interface->init()) {
        Log::error("Renderer: cannot start");
        web::gameOver(1);
        return 1;
    }
    startAudio();
    g.pump = std::make_unique<InputPump>(g.window);
    // The first scenes open before the late files are here: what they
    // lack, they pick up once the files land.
    if (web::filesComeLater()) Resources::expectLateFiles();
    if (o.start) o.start();

    if (InputScript* script = InputScript::attached()) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(g.window, &ww, &wh);
        script->setPointScale(
            {ww > 0 ? static_cast<float>(g.dw) / ww : 1.f, wh > 0 ? static_cast<float>(g.dh) / wh : 1.f});
    }
    InputScript::setScreenshotHook([](const std::string& file) { game->scriptShots.push_back(file); });
    Engine::setRenderHook([] {
        drawGame(*game);
        game->drawn = true;
    });
    // A share's picture is taken at the end of a frame, before that frame is
    // drawn: draw the game as it stands now and read that back.
    ScreenCapture::setWriter([](const std::string& file) {
        drawGame(*game);
        return saveScreenshot(file, game->dw, game->dh);
    });
    g.lastMs = emscripten_get_now() - 1000.0 / 60;
    // One frame per animation frame; does not return.
    emscripten_set_main_loop_arg(step, game, 0, 1);
    return 0;
}

} // namespace qm::backend
#endif
