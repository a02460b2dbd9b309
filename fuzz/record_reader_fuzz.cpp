// Saved records come back from the player's device, where anything can have
// happened to them. Reading must never crash, and whatever reads must write
// out and read back as the same tree.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/Log.h"
#include "storage/JSONBinary.h"
#include "storage/JSONDescribe.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void roundTrip(const JSONLoadResult& first) {
    if (!first) {
        check(!first.error.empty());
        return;
    }
    const auto bytes = SaveToBinary(*first.node);
    const auto second = LoadFromBinary(bytes);
    check(second.node.has_value());
    check(*second.node == *first.node);
    check(SaveToBinary(*second.node) == bytes);

    const auto text = SaveToBase64(*first.node);
    const auto third = LoadFromBase64(text);
    check(third.node.has_value());
    check(SaveToBinary(*third.node) == bytes);

    // The developer tool's view must cope with anything that loads.
    (void)describeTree(*first.node).dump();
    (void)describeTreeText(*first.node);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qm::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    roundTrip(LoadFromBinary(std::span<const std::uint8_t>(data, size)));
    roundTrip(LoadFromBase64(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
