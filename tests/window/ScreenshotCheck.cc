// Starts the real game under Xvfb, lets it render the showcase for a few
// frames into a PNG and checks the picture: the asked-for size, many
// colours spread over the whole frame, the interface drawn on top, and no
// error in the game's log. Exits 77 (skipped) when Xvfb is not installed.
//
// Kept out of the unit tests (they glob *.cpp): this one needs a display
// server and SDL_image, and runs the game as a player would.
//
//   qm_screenshot_check GAME WORKDIR
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool onPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Rgb {
    int r, g, b;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};  // ABGR8888 is R, G, B, A in memory
}

// Distinct colours in a region, at 5 bits a channel (the dithering's last
// bit is not a colour), and the share of the commonest one.
struct Spread {
    size_t colours = 0;
    double commonest = 0;
};

Spread spread(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    std::map<int, int> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb c = pixel(s, x, y);
            ++counts[(c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3)];
        }
    Spread r;
    r.colours = counts.size();
    int top = 0;
    for (auto& [k, n] : counts) top = std::max(top, n);
    r.commonest = static_cast<double>(top) / ((x1 - x0) * (y1 - y0));
    return r;
}

// Pixels in the region for which `test` holds, and as a percentage.
template <class Test>
int count(SDL_Surface* s, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(pixel(s, x, y));
    return n;
}

template <class Test>
int share(SDL_Surface* s, int x0, int y0, int x1, int y1, Test test) {
    return count(s, x0, y0, x1, y1, test) * 100 / ((x1 - x0) * (y1 - y0));
}

// Pixels in the region within `tolerance` of a colour on every channel.
int near(SDL_Surface* s, int x0, int y0, int x1, int y1, Rgb want, int tolerance) {
    return count(s, x0, y0, x1, y1, [&](Rgb c) {
        return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
               std::abs(c.b - want.b) <= tolerance;
    });
}

SDL_Surface* loadRgba(const std::filesystem::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return s;
}

// Mean brightness (sum of the channels / 3) of a region.
double brightness(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb c = pixel(s, x, y);
            sum += (c.r + c.g + c.b) / 3.0;
        }
    return sum / ((x1 - x0) * (y1 - y0));
}

} // namespace

// Two ways of drawing the same frame must look alike to a player: few
// pixels apart by more than a shade (smoothed edges differ), and the same
// light in the middle and in the vignette's dark corners.
void checkAlike(const std::filesystem::path& aPng, const std::filesystem::path& bPng, const std::string& what) {
    SDL_Surface* a = loadRgba(aPng);
    SDL_Surface* b = loadRgba(bPng);
    check(a && b && a->w == b->w && a->h == b->h, what + ": both frames are there, the same size");
    if (a && b && a->w == b->w && a->h == b->h) {
        int apart = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) {
                const Rgb p = pixel(a, x, y), q = pixel(b, x, y);
                apart += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 12;
            }
        const double percent = 100.0 * apart / (a->w * a->h);
        check(percent < 3, what + ": " + std::to_string(percent) + "% of the pixels differ by more than a shade");
        const int w = a->w / 8, h = a->h / 8;
        const struct {
            const char* name;
            int x0, y0;
        } regions[] = {{"top-left corner", 0, 0},
                       {"top-right corner", a->w - w, 0},
                       {"bottom-left corner", 0, a->h - h},
                       {"middle", a->w / 2 - w / 2, a->h / 2 - h / 2}};
        for (const auto& r : regions) {
            const double pa = brightness(a, r.x0, r.y0, r.x0 + w, r.y0 + h);
            const double pb = brightness(b, r.x0, r.y0, r.x0 + w, r.y0 + h);
            check(std::abs(pa - pb) < 3, what + ": the " + r.name + " is as light (" + std::to_string(pa) +
                                             " and " + std::to_string(pb) + ")");
        }
    }
    if (a) SDL_FreeSurface(a);
    if (b) SDL_FreeSurface(b);
}

// What the showcase must look like: many colours over the whole frame, the
// world under the sky, the interface on top, and no broken pixels.
void checkPicture(SDL_Surface* s) {
    const Spread whole = spread(s, 0, 0, s->w, s->h);
    check(whole.colours >= 300, "many distinct colours (" + std::to_string(whole.colours) + ")");
    check(whole.commonest < 0.25, "no colour covers a quarter of the frame (commonest " +
                                      std::to_string(static_cast<int>(whole.commonest * 100)) + "%)");
    // Something is drawn in every quarter, not just a clear colour.
    for (int q = 0; q < 4; ++q) {
        const int x0 = (q % 2) * s->w / 2, y0 = (q / 2) * s->h / 2;
        const Spread part = spread(s, x0, y0, x0 + s->w / 2, y0 + s->h / 2);
        check(part.colours >= 40, "quarter " + std::to_string(q + 1) + " has " + std::to_string(part.colours) +
                                      " colours");
    }
    // The 3D pass drew the world, not just the sky: grass fills the
    // lower middle, and the soldier's red armour stands in the middle.
    const int grass = share(s, s->w / 4, s->h / 2, s->w * 3 / 4, s->h * 7 / 8,
                            [](Rgb c) { return c.g > c.r + 20 && c.g > c.b + 20; });
    check(grass > 50, "grass covers the lower middle (" + std::to_string(grass) + "%)");
    const int armour = count(s, s->w / 4, s->h / 4, s->w * 3 / 4, s->h * 3 / 4,
                             [](Rgb c) { return c.r > c.g + 90 && c.r > c.b + 90; });
    check(armour > 100, "the soldier's red armour is in the middle (" + std::to_string(armour) + " pixels)");
    // The interface on top: the orange Play button in the bottom-right
    // corner, white title text on the dark banner at the top.
    const int button = near(s, s->w * 3 / 4, s->h * 3 / 4, s->w, s->h, {250, 158, 31}, 24);
    check(button > 2000, "the Play button's orange is in the bottom-right corner (" + std::to_string(button) +
                             " pixels)");
    const int title = near(s, s->w / 4, 0, s->w * 3 / 4, s->h / 8, {255, 255, 255}, 20);
    check(title > 150, "the title's white text is on the banner (" + std::to_string(title) + " pixels)");
    // A shader that produces no number leaves pure black specks behind;
    // nothing in the showcase is that dark.
    const int black = count(s, 0, 0, s->w, s->h, [](Rgb c) { return c.r < 10 && c.g < 10 && c.b < 10; });
    check(black < 3, "no black specks (" + std::to_string(black) + " pixels)");
}

// Runs the game once into `png` and checks the picture; `env` goes in front
// of the command (another GL path). Returns the game's log.
std::string renderAndCheck(const std::string& game, const std::filesystem::path& work, const std::string& run,
                           const std::string& env) {
    constexpr int kWidth = 960, kHeight = 540;
    const std::filesystem::path png = work / (run + ".png"), log = work / (run + ".log");
    std::printf("-- %s\n", run.c_str());
    // A fresh data directory, so the check never touches a player's save.
    const std::string cmd = env + " QUILLMERE_DATA_DIR=" + quoted((work / "data").string()) +
                            " XDG_CACHE_HOME=" + quoted((work / "cache").string()) +
                            " sh -c '. \"" QM_SCREEN_SH "\" && on_screen 1280x720 \"$@\"' screen " + quoted(game) +
                            " --scene Showcase --size " +
                            std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --frames 20 --screenshot " +
                            quoted(png.string()) + " > " + quoted(log.string()) + " 2>&1";
    const int before = failures;
    const int status = std::system(cmd.c_str());
    std::ifstream logFile(log);
    std::stringstream logText;
    logText << logFile.rdbuf();
    check(status == 0, "the game ran and quit by itself (status " + std::to_string(status) + ")");
    check(logText.str().find("[error]") == std::string::npos, "no error in the game's log");

    SDL_Surface* loaded = IMG_Load(png.c_str());
    check(loaded != nullptr, "the screenshot is a PNG: " + png.string());
    if (loaded) {
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        check(s->w == kWidth && s->h == kHeight,
              "it has the window's size (" + std::to_string(s->w) + "x" + std::to_string(s->h) + ")");
        if (s->w == kWidth && s->h == kHeight) checkPicture(s);
        SDL_FreeSurface(s);
    }
    if (failures > before) std::printf("--- game log ---\n%s\n", logText.str().c_str());
    return logText.str();
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qm_screenshot_check GAME WORKDIR\n");
        return 2;
    }
    if (!onPath("Xvfb")) {
        std::printf("SKIP: Xvfb is not installed (apt-get install xvfb); ./run test installs it\n");
        return 77;
    }
    const std::filesystem::path work = argv[2];
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "data");
    IMG_Init(IMG_INIT_PNG);
    renderAndCheck(argv[1], work, "desktop-gl", "");
    // The phones' path: the same shaders under "#version 300 es", at medium precision.
    const std::string es = renderAndCheck(argv[1], work, "gles", "QUILLMERE_GLES=1");
    check(es.find("OpenGL ES") != std::string::npos, "the second run drew with OpenGL ES");
    // Multisampled, the scene goes through a frame of its own and a last
    // pass; without, straight into the window. Both must look the same.
    const std::string msaa = renderAndCheck(argv[1], work, "multisampled", "QUILLMERE_MSAA=4");
    check(msaa.find("multisampling") != std::string::npos && msaa.find("no multisampling") == std::string::npos,
          "the third run drew multisampled");
    checkAlike(work / "desktop-gl.png", work / "multisampled.png", "straight to the window against multisampled");
    checkAlike(work / "gles.png", work / "multisampled.png", "OpenGL ES against multisampled");
    IMG_Quit();
    std::printf("%s\n", failures ? "screenshot check FAILED" : "screenshot check passed");
    return failures ? 1 : 0;
}
