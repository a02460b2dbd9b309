#pragma once
// Thin wrappers over mbed TLS (the same small library on the desktop and in
// the browser): the AES-128-CBC cipher that protects the player's stored
// economy values, and Base64 for their text form. The stored form is what
// the openssl tool reads and writes. Failures come back as an empty
// optional; when `error` is given it receives the reason (for cipher
// failures, in the openssl tool's words: "bad decrypt", "wrong final block
// length").
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm::crypto {

using Bytes = std::vector<std::uint8_t>;
using Block128 = std::array<std::uint8_t, 16>;

// AES-128 in CBC mode with PKCS #7 padding: n plain bytes give
// 16 * (n / 16 + 1) cipher bytes.
std::optional<Bytes> aes128CbcEncrypt(std::span<const std::uint8_t> plain, const Block128& key,
                                      const Block128& iv, std::string* error = nullptr);
// Fails when the input is not a whole number of blocks or the padding is bad.
std::optional<Bytes> aes128CbcDecrypt(std::span<const std::uint8_t> cipher, const Block128& key,
                                      const Block128& iv, std::string* error = nullptr);

// Standard alphabet (A-Z a-z 0-9 + /), "=" padding, no line breaks.
std::string base64Encode(std::span<const std::uint8_t> bytes);
// Strict: the length must be a multiple of 4, only alphabet characters, at most
// two "=" and only at the very end, and the unused bits of the last character
// must be zero. So every accepted text is exactly what base64Encode would give.
// No white space is skipped.
std::optional<Bytes> base64Decode(std::string_view text, std::string* error = nullptr);

// Convenience views of text as bytes.
inline std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace qm::crypto
