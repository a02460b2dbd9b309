// Any text in the preferences file may reach KvCypher::Decrypt. It must never
// crash; a text it accepts must be exactly what Encrypt writes for the result.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "storage/KvCypher.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qm::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string stored(reinterpret_cast<const char*>(data), size);
    auto plain = KvCypher::Decrypt(stored);
    if (!plain) return 0;
    auto again = KvCypher::Encrypt(*plain);
    if (!again) std::abort();
    // Decrypt also takes "+" and "/" as they are; Encrypt always writes "@" and "$".
    KvCypher::UrlEncodeBase64(stored);
    if (*again != stored) std::abort();
    return 0;
}
