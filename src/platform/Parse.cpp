/*
 * Turns text into numbers without exceptions: each parser trims white space, takes off one
 * optional sign, checks the characters itself and only then lets std::from_chars convert. The
 * integer parsers share one template that works on an unsigned magnitude and applies the sign
 * last. A failure returns nullopt and fills the error if one was given; a success leaves the error
 * untouched.
 */
#include "platform/Parse.h"

#include <charconv>
#include <limits>

namespace qm {

std::string_view trimSpace(std::string_view t) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
    return t;
}

namespace {

template <typename T>
std::optional<T> parseSigned(std::string_view text, ParseError* error) {
    auto fail = [&](const char* why) -> std::optional<T> {
        if (error) error->description = why;
        return std::nullopt;
    };
    std::string_view t = trimSpace(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return fail("Input string was not in a correct format.");
    // Catches a second sign, as in "--5", and white space between sign and digits.
    for (char c : t) {
        if (c < '0' || c > '9') return fail("Input string was not in a correct format.");
    }
    // Parse the magnitude one wider than T so the most negative value fits.
    unsigned long long magnitude = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), magnitude);
    // For int the limit is 2147483647, or 2147483648 after a minus sign.
    const unsigned long long limit = negative
        ? static_cast<unsigned long long>(std::numeric_limits<T>::max()) + 1ULL
        : static_cast<unsigned long long>(std::numeric_limits<T>::max());
    if (ec == std::errc::result_out_of_range || magnitude > limit) {
        return fail("Value was either too large or too small for an Int32.");
    }
    if (ec != std::errc() || ptr != t.data() + t.size()) return fail("Input string was not in a correct format.");
    if (negative) {
        // This magnitude does not fit in T, so casting and negating it would not work;
        // "-2147483648" returns the minimum directly.
        if (magnitude == limit) return std::numeric_limits<T>::min();
        return -static_cast<T>(magnitude);
    }
    return static_cast<T>(magnitude);
}

} // namespace

std::optional<int> parseInt32(std::string_view text, ParseError* error) { return parseSigned<int>(text, error); }

std::optional<float> parseFloat(std::string_view text, ParseError* error) {
    auto fail = [&](const char* why) -> std::optional<float> {
        if (error) error->description = why;
        return std::nullopt;
    };
    const char* const badFormat = "Input string was not in a correct format.";
    std::string_view t = trimSpace(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // Check the shape first: from_chars alone would take "inf", "nan" and a
    // number followed by rubbish.
    size_t i = 0, digits = 0;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    }
    // Digits on either side of the point count, so "5." and ".5" pass while "." and "e3" fail
    // here.
    if (digits == 0) return fail(badFormat);
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < t.size() && isDigit(t[i])) ++i, ++expDigits;
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (expDigits == 0) return fail(badFormat);
    }
    if (i != t.size()) return fail(badFormat);
    float value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    // A well-formed number can still miss the range of float, as "1e39" does.
    if (ec == std::errc::result_out_of_range) return fail("Value was either too large or too small for a Single.");
    if (ec != std::errc() || ptr != t.data() + t.size()) return fail(badFormat);
    // The sign was taken off before the conversion, so "-0" comes back as negative zero.
    return negative ? -value : value;
}

std::optional<long long> parseInt64(std::string_view text, ParseError* error) {
    auto r = parseSigned<long long>(text, error);
    // The shared template words its range error for Int32, so it is replaced here; a format error
    // passes through unchanged.
    if (!r && error && error->description.find("Int32") != std::string::npos)
        error->description = "Value was either too large or too small for an Int64.";
    return r;
}

} // namespace qm
