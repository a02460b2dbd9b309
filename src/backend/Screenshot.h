#pragma once
// Saving what is on screen as a PNG: the back buffer of the frame just
// drawn, read before it is presented.
#include <string>

namespace qm {

// Reads the width × height frame from the default framebuffer and writes it.
// False (with a log line) when the file cannot be written.
bool saveScreenshot(const std::string& file, int width, int height);

// A fresh file name in the player's pictures folder: $XDG_PICTURES_DIR, else
// ~/Pictures/Quillmere (made when missing).
std::string screenshotFileName();

} // namespace qm
