#pragma once
// What the game in the browser asks of its page (web/shell.js): the safe
// area of the screen, whether the page went to the background, and the
// moments the page waits on (the first frame drawn, the game over).
#ifdef __EMSCRIPTEN__
#include "platform/Application.h"

#include <string>

namespace qm::backend::web {

// The page's env(safe-area-inset-*) in drawable pixels, origin at the
// bottom left like the engine's; the whole drawable when it has none.
SafeArea safeArea(int drawableWidth, int drawableHeight);
// True once after the page was hidden (another tab, the home screen) or
// shown again.
bool takePageHidden();
bool takePageShown();
// Tells the page the first frame is on screen (it hides the progress bar).
void firstFrameDrawn();
// A file the page asked a picture of the next drawn frame in (empty: none
// asked), and the answer once it is written.
std::string takeScreenshotRequest();
void screenshotWritten(const std::string& file, bool ok);
// The page fetches some files after the first frame (it calls
// qm_web_late_files_arrived() once they are in the game's files).
bool filesComeLater();
// A page in lockstep (?lockstep, for the checks that tap) grants the game
// its frames: true when the next one may run (always, outside lockstep).
// Until then the game stands still and the page's touches wait in their
// queue, so a check's finger is held and lifted on the frames it says,
// however slowly the machine answers.
bool takeGrantedFrame();
// Tells the page a granted frame has run (every frame after the first).
void frameRan();
// Tells the page the game ended (a scripted run's last frame, a quit).
void gameOver(int status);

} // namespace qm::backend::web
#endif
