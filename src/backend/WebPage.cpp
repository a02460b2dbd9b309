/*
 * Passes short messages between the game and the page's JavaScript objects, Module.qmPage and
 * Module.qmSaves. The EM_JS functions hold the JavaScript side, and the functions in the web
 * namespace wrap them in C++ types for the frame loop. Each call tolerates a page without these
 * objects: there are then no insets, no requests and no late files, and frames are not held back.
 * Requests from the page are taken, so reading one also clears it.
 */
#ifdef __EMSCRIPTEN__
#include "backend/WebPage.h"

#include "platform/Prefs.h"
#include "platform/Resources.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Insets and the canvas's CSS size, from the page's probe element.
EM_JS(void, qm_page_insets, (double* out), {
    const page = Module.qmPage;
    const i = page && page.insets ? page.insets() : {top: 0, right: 0, bottom: 0, left: 0};
    const c = Module.canvas;
    const r = c ? c.getBoundingClientRect() : {width: 0, height: 0};
    HEAPF64[(out >> 3) + 0] = i.top;
    HEAPF64[(out >> 3) + 1] = i.right;
    HEAPF64[(out >> 3) + 2] = i.bottom;
    HEAPF64[(out >> 3) + 3] = i.left;
    HEAPF64[(out >> 3) + 4] = r.width;
    HEAPF64[(out >> 3) + 5] = r.height;
});

// Reading resets the flag, so several hides between two frames are reported as one.
EM_JS(int, qm_page_take, (int which), {
    const page = Module.qmPage;
    if (!page) return 0;
    const key = which ? 'shown' : 'hidden';
    const was = page[key] ? 1 : 0;
    page[key] = false;
    return was;
});

EM_JS(void, qm_page_first_frame, (), {
    if (Module.qmPage && Module.qmPage.onFirstFrame) Module.qmPage.onFirstFrame();
});

// The store just committed a write: the page copies the store to its
// lasting storage as soon as the running frame's code has returned.
EM_JS(void, qm_page_saves_changed, (), {
    if (Module.qmSaves) Module.qmSaves.changed();
});

// From the very start (the global state loads, and may write, before the
// window opens), every committed write reaches the browser's storage.
struct SavesFollowTheStore {
    SavesFollowTheStore() { qm::Prefs::setCommitHook([] { qm_page_saves_changed(); }); }
} savesFollowTheStore;

EM_JS(void, qm_page_game_over, (int status), {
    if (Module.qmPage && Module.qmPage.onGameOver) Module.qmPage.onGameOver(status);
});

// The string is copied to the heap with one extra byte for its terminator, so "a.png" takes 6
// bytes. The caller must free it; 0 means no request.
EM_JS(char*, qm_page_take_shot, (), {
    const page = Module.qmPage;
    const file = page && page.shotRequest;
    if (!file) return 0;
    page.shotRequest = null;
    const size = lengthBytesUTF8(file) + 1;
    const out = _malloc(size);
    stringToUTF8(file, out, size);
    return out;
});

EM_JS(void, qm_page_shot_written, (const char* file, int ok), {
    if (Module.qmPage && Module.qmPage.onShot) Module.qmPage.onShot(UTF8ToString(file), !!ok);
});

EM_JS(int, qm_page_files_later, (), {
    return Module.qmPage && Module.qmPage.filesLater ? 1 : 0;
});

// Only compares the counters and changes neither: with 4 frames granted, ran = 3 lets a frame
// through and ran = 4 holds it.
EM_JS(int, qm_page_take_frame, (), {
    const page = Module.qmPage;
    return !page || !page.lockstep || page.ran < page.granted ? 1 : 0;
});

EM_JS(void, qm_page_frame_ran, (), {
    if (Module.qmPage && Module.qmPage.onFrameRan) Module.qmPage.onFrameRan();
});

} // namespace

// The page wrote the late files into the game's files.
extern "C" EMSCRIPTEN_KEEPALIVE void qm_web_late_files_arrived() { qm::Resources::lateFilesArrived(); }

namespace qm::backend::web {

bool filesComeLater() { return qm_page_files_later() != 0; }

std::string takeScreenshotRequest() {
    char* file = qm_page_take_shot();
    if (!file) return {};
    std::string out(file);
    std::free(file);
    return out;
}

void screenshotWritten(const std::string& file, bool ok) { qm_page_shot_written(file.c_str(), ok ? 1 : 0); }

SafeArea safeArea(int dw, int dh) {
    double v[6] = {0, 0, 0, 0, 0, 0};
    qm_page_insets(v);
    const float w = static_cast<float>(dw), h = static_cast<float>(dh);
    // A canvas without a measured size would divide by zero below; the negated tests catch NaN as
    // well.
    if (!(v[4] > 0) || !(v[5] > 0)) return SafeArea{0, 0, w, h};
    // CSS pixels become drawable pixels. A 390 x 844 canvas drawn at 1170 x 2532 scales by 3, so
    // insets of 47 above and 34 below leave y = 102 and a height of 2532 - 141 - 102 = 2289.
    const float sx = w / static_cast<float>(v[4]), sy = h / static_cast<float>(v[5]);
    const float top = static_cast<float>(v[0]) * sy, right = static_cast<float>(v[1]) * sx;
    const float bottom = static_cast<float>(v[2]) * sy, left = static_cast<float>(v[3]) * sx;
    return SafeArea{left, bottom, std::max(1.f, w - left - right), std::max(1.f, h - top - bottom)};
}

bool takePageHidden() { return qm_page_take(0) != 0; }
bool takePageShown() { return qm_page_take(1) != 0; }
void firstFrameDrawn() { qm_page_first_frame(); }
void gameOver(int status) { qm_page_game_over(status); }
bool takeGrantedFrame() { return qm_page_take_frame() != 0; }
void frameRan() { qm_page_frame_ran(); }

} // namespace qm::backend::web
#endif
