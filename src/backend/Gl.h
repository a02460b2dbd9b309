#pragma once
// The OpenGL entry points, loaded by libepoxy for desktop GL 3.3 core and
// GLES 3.0 alike.
#ifdef __EMSCRIPTEN__
// The browser: WebGL 2, which is OpenGL ES 3.0.
#include <GLES3/gl3.h>
// Desktop-only names the renderer mentions behind isES() checks.
#ifndef GL_FRAMEBUFFER_SRGB
#define GL_FRAMEBUFFER_SRGB 0x8DB9
#endif
#ifndef GL_BACK_LEFT
#define GL_BACK_LEFT 0x0402
#endif
#else
#include <epoxy/gl.h>
#endif

namespace qm::gl {

// True when the context is OpenGL ES (phones, the web).
bool isES();

// Logs any pending GL errors with where they were noticed; true when there
// were none. Cheap enough to call once a frame.
bool checkErrors(const char* where);

} // namespace qm::gl
