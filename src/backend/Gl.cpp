/*
 * Tells desktop GL from OpenGL ES, asking once and remembering the answer, and drains GL's pending
 * errors into the log.
 */
#include "backend/Gl.h"

#include "platform/Log.h"

#include <cstdio>

namespace qm::gl {

bool isES() {
#ifdef __EMSCRIPTEN__
    static const bool es = true;
#else
    static const bool es = !epoxy_is_desktop_gl();
#endif
    return es;
}

bool checkErrors(const char* where) {
    bool clean = true;
    // Capped at eight, so errors that keep coming cannot hold up the frame.
    for (int i = 0; i < 8; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        clean = false;
        char text[96];
        std::snprintf(text, sizeof text, "GL error 0x%04x at %s", e, where);
        Log::error(text);
    }
    return clean;
}

} // namespace qm::gl
