#pragma once
// The OpenGL entry points, loaded by libepoxy for desktop GL 3.3 core and
// GLES 3.0 alike.
#include <epoxy/gl.h>

namespace qm::gl {

// True when the context is OpenGL ES (phones, the web).
bool isES();

// Logs any pending GL errors with where they were noticed; true when there
// were none. Cheap enough to call once a frame.
bool checkErrors(const char* where);

} // namespace qm::gl
