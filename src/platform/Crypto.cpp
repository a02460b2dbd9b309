#include "platform/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace qm::crypto {

namespace {

// Takes (and clears) OpenSSL's pending errors as one text; `fallback` when
// OpenSSL queued none.
std::string openSslError(const char* fallback) {
    std::string text;
    while (unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        if (!text.empty()) text += "; ";
        text += buffer;
    }
    return text.empty() ? std::string(fallback) : text;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<Bytes> runCipher(bool encrypt, std::span<const std::uint8_t> input, const Block128& key,
                               const Block128& iv, std::string* error) {
    auto fail = [&](const char* fallback) -> std::optional<Bytes> {
        std::string text = openSslError(fallback);
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    ERR_clear_error();
    // EVP counts in int; leave room for the padding block.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - 32) {
        ERR_clear_error();
        if (error) *error = "input too large for the cipher";
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return fail("cannot create a cipher context");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return fail("cannot initialise AES-128-CBC");
    // PKCS #7 padding is EVP's default; set it explicitly all the same.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);

    Bytes out(input.size() + 16);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return fail(encrypt ? "encryption failed" : "decryption failed");
    int last = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        return fail(encrypt ? "encryption failed" : "decryption failed");
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return out;
}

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
    std::string out;
    const std::size_t groups = (bytes.size() + 2) / 3;
    // Encode in slices so EVP's int lengths never overflow.
    constexpr std::size_t kSlice = 3 * 1024 * 1024;
    out.reserve(groups * 4);
    std::vector<unsigned char> buffer((std::min(kSlice, bytes.size()) + 2) / 3 * 4 + 1);
    for (std::size_t at = 0; at < bytes.size(); at += kSlice) {
        const std::size_t n = std::min(kSlice, bytes.size() - at);
        const int len = EVP_EncodeBlock(buffer.data(), bytes.data() + at, static_cast<int>(n));
        out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(len));
    }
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
        const int unusedMask = padding == 2 ? 0x0F : 0x03;
        if ((last & unusedMask) != 0) return fail("non-zero bits before the padding");
    }

    const std::size_t size = text.size() / 4 * 3 - padding;
    Bytes out(text.size() / 4 * 3);
    // Validated above, so EVP's lenient decoder only sees clean input.
    constexpr std::size_t kSlice = 4 * 1024 * 1024;
    std::size_t outAt = 0;
    for (std::size_t at = 0; at < text.size(); at += kSlice) {
        const std::size_t n = std::min(kSlice, text.size() - at);
        const int len = EVP_DecodeBlock(out.data() + outAt, reinterpret_cast<const unsigned char*>(text.data() + at),
                                        static_cast<int>(n));
        if (len < 0) return fail("rejected by the decoder");
        outAt += static_cast<std::size_t>(len);
    }
    out.resize(size);
    return out;
}

} // namespace qm::crypto
