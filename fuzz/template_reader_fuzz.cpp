// Object templates: whatever a file holds, loading it, copying it into the
// world and running a few frames must not crash or take memory without
// bound (the loader cuts deep trees and huge counts).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Template.h"
#include "scenes/GameComponents.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qm::Log::setEcho(false);
    registerGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qm::LogCapture quiet;
    if (auto t = qm::Template::parse(text, "fuzz", "fuzz")) {
        qm::Instantiate(*t);
        qm::Engine::runFrames(3);
        qm::Engine::reset();
    }
    return 0;
}
