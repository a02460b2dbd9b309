#pragma once
// Tests that start another program (the developer tool, the simulator, the
// openssl command) cannot run in the browser build's tests: under node the
// WebAssembly program has no fork, exec or popen. There they are skipped,
// saying which program they would have started; the desktop runs them all.
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define QM_SKIP_WITHOUT_CHILD_PROCESSES(program) \
    GTEST_SKIP() << "node cannot start " program " from inside the WebAssembly build"
#else
#define QM_SKIP_WITHOUT_CHILD_PROCESSES(program) static_cast<void>(0)
#endif
