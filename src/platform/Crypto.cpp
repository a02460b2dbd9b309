/*
 * Encrypts and decrypts with AES-128 in CBC mode and converts bytes to and from Base64, using mbed
 * TLS for both. The two cipher functions differ only in the direction they pass to runCipher,
 * which sets up a context, feeds it the whole input and trims the output to the length written.
 * Decoding checks the text itself before calling the library, so its errors can name the position
 * and cause. Failures in the optional-returning functions give nullopt and, if the caller passed
 * an error pointer, a message.
 */
#include "platform/Crypto.h"

#include <mbedtls/base64.h>
#include <mbedtls/cipher.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

namespace qm::crypto {

namespace {

// The reasons a failed cipher gives, in the words the openssl tool uses for
// the same faults, so a log reads the same whichever side made the text.
std::string cipherError(int code, bool encrypt) {
    switch (code) {
        case MBEDTLS_ERR_CIPHER_FULL_BLOCK_EXPECTED: return "wrong final block length";
        case MBEDTLS_ERR_CIPHER_INVALID_PADDING: return "bad decrypt";
        case MBEDTLS_ERR_CIPHER_ALLOC_FAILED: return "cannot create a cipher context";
        default: break;
    }
    // mbed TLS codes are negative, so the code is negated for printing and the sign put back in
    // the text: -0x6080 prints as "-0x6080".
    char code16[16];
    std::snprintf(code16, sizeof code16, "-0x%04x", static_cast<unsigned>(-code));
    return std::string(encrypt ? "encryption failed" : "decryption failed") + " (mbed TLS " + code16 + ")";
}

// Frees the mbed TLS context on every return path of runCipher. Copying is deleted because two
// copies would free the same internals.
struct CipherContext {
    mbedtls_cipher_context_t ctx;
    CipherContext() { mbedtls_cipher_init(&ctx); }
    ~CipherContext() { mbedtls_cipher_free(&ctx); }
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
};

std::optional<Bytes> runCipher(bool encrypt, std::span<const std::uint8_t> input, const Block128& key,
                               const Block128& iv, std::string* error) {
    auto fail = [&](std::string text) -> std::optional<Bytes> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    // Leave room for the padding block.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - 32) return fail("input too large for the cipher");
    CipherContext c;
    const mbedtls_cipher_info_t* info = mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_AES_128_CBC);
    if (!info) return fail("cannot initialise AES-128-CBC");
    if (int rc = mbedtls_cipher_setup(&c.ctx, info); rc != 0) return fail(cipherError(rc, encrypt));
    if (mbedtls_cipher_setkey(&c.ctx, key.data(), 128, encrypt ? MBEDTLS_ENCRYPT : MBEDTLS_DECRYPT) != 0 ||
        mbedtls_cipher_set_iv(&c.ctx, iv.data(), iv.size()) != 0 ||
        mbedtls_cipher_set_padding_mode(&c.ctx, MBEDTLS_PADDING_PKCS7) != 0 || mbedtls_cipher_reset(&c.ctx) != 0)
        return fail("cannot initialise AES-128-CBC");

    // PKCS7 adds 1 to 16 bytes, so 32 spare bytes are enough for either direction. Encrypting 20
    // bytes uses a 52-byte buffer: update writes 16, finish writes the padded last block of 16,
    // and the result is cut to 32.
    Bytes out(input.size() + 32);
    std::size_t written = 0;
    if (int rc = mbedtls_cipher_update(&c.ctx, input.data(), input.size(), out.data(), &written); rc != 0)
        return fail(cipherError(rc, encrypt));
    std::size_t last = 0;
    // Finish writes right after what update produced. When decrypting, this is where the padding
    // is checked and removed, so a padding error shows up only here.
    if (int rc = mbedtls_cipher_finish(&c.ctx, out.data() + written, &last); rc != 0)
        return fail(cipherError(rc, encrypt));
    out.resize(written + last);
    return out;
}

// The value 0 to 63 of a character in the standard Base64 alphabet, or -1 for anything else.
// Spaces, line breaks and '=' also give -1, so base64Decode refuses wrapped text.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::optional<Bytes> aes128CbcEncrypt(std::span<const std::uint8_t> plain, const Block128& key, const Block128& iv,
                                      std::string* error) {
    return runCipher(true, plain, key, iv, error);
}

std::optional<Bytes> aes128CbcDecrypt(std::span<const std::uint8_t> cipher, const Block128& key, const Block128& iv,
                                      std::string* error) {
    return runCipher(false, cipher, key, iv, error);
}

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    // Four characters for every three bytes, rounded up, plus one for the terminating zero the
    // library writes. 5 bytes need 4 * 2 + 1 = 9; len comes back as 8, and the resize drops the
    // terminator.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    std::size_t len = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &len, bytes.data(),
                              bytes.size()) != 0)
        return {};
    out.resize(len);
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Bytes> {
        if (error) *error = "Invalid Base64 text: " + why;
        return std::nullopt;
    };
    if (text.size() % 4 != 0)
        return fail("length " + std::to_string(text.size()) + " is not a multiple of 4");
    if (text.empty()) return Bytes{};

    std::size_t padding = 0;
    // Reading the second to last character is in range because the text has at least four
    // characters here. At most two '=' count as padding, so the loop below rejects "A===" at
    // position 1.
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t dataChars = text.size() - padding;
    for (std::size_t i = 0; i < dataChars; ++i) {
        if (base64Value(text[i]) < 0) {
            if (text[i] == '=') return fail("padding before the end at position " + std::to_string(i));
            return fail("character code " + std::to_string(static_cast<unsigned char>(text[i])) +
                        " at position " + std::to_string(i) + " is not in the alphabet");
        }
    }
    // The bits of the last data character that padding leaves unused must be zero,
    // otherwise two different texts would give the same bytes.
    if (padding > 0) {
        const int last = base64Value(text[dataChars - 1]);
        // Two '=' leave 4 unused bits in the last data character, one leaves 2. "QQ==" passes
        // since Q is 16 and 16 & 0x0F is 0; "QR==" fails since R is 17, which leaves 1.
        const int unusedMask = padding == 2 ? 0x0F : 0x03;
        if ((last & unusedMask) != 0) return fail("non-zero bits before the padding");
    }

    // Three bytes for each four characters, less one for each '=': "QQ==" gives 3 - 2 = 1. The
    // decoder must report this same length, or the text is refused.
    const std::size_t size = text.size() / 4 * 3 - padding;
    Bytes out(text.size() / 4 * 3);
    // Validated above, so the decoder only sees clean input.
    std::size_t len = 0;
    if (mbedtls_base64_decode(out.data(), out.size(), &len, reinterpret_cast<const unsigned char*>(text.data()),
                              text.size()) != 0 ||
        len != size)
        return fail("rejected by the decoder");
    out.resize(size);
    return out;
}

} // namespace qm::crypto
