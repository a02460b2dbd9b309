#pragma once
// Shortest round-trip text for floats and doubles, and its reading back,
// in plain C: the browser build's C++ library has no floating-point
// to_chars/from_chars, and its fill-in <charconv> is built on these. The
// text is the one the desktop's std::to_chars gives: the fewest digits that
// read back to the same value, written fixed ("0.25", "123456") or
// scientific ("1e+05", "2.5e-07"), whichever is shorter, fixed on a tie.
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace qm::web {

namespace detail {

inline bool put(char*& at, char* last, const char* text, std::size_t n) {
    if (static_cast<std::size_t>(last - at) < n) return false;
    std::memcpy(at, text, n);
    at += n;
    return true;
}

template <typename T>
T readBack(const char* text) {
    if constexpr (std::is_same_v<T, float>) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

} // namespace detail

// Writes `value` into [first, last); false (and nothing promised about the
// buffer) when it does not fit.
template <typename T>
std::pair<char*, bool> formatShortest(char* first, char* last, T value) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    char* at = first;
    const bool negative = std::signbit(value);
    if (std::isnan(value)) return {at, detail::put(at, last, negative ? "-nan" : "nan", negative ? 4 : 3) ? at : first};
    if (std::isinf(value)) return {at, detail::put(at, last, negative ? "-inf" : "inf", negative ? 4 : 3) ? at : first};
    if (value == 0) return {at, detail::put(at, last, negative ? "-0" : "0", negative ? 2 : 1) ? at : first};

    // The fewest significant digits that read back to the same value: printf
    // rounds correctly, so the first precision that round-trips is the shortest.
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    char sci[48];
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (detail::readBack<T>(sci) == value) break;
    }
    // sci is "[-]d[.ddd]e[+-]XX": pull out the digits and the exponent.
    std::string digits;
    const char* p = sci + (negative ? 1 : 0);
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += exp;

    std::string fixed;
    if (exponent >= 0) {
        // A whole number past its shortest digits is written exactly, as
        // printf's %.0f does (16777217.f reads "16777216", not "16777220").
        if (n <= exponent + 1) {
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
            fixed = whole;
        }
        else fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;
    if (negative && !detail::put(at, last, "-", 1)) return {first, false};
    if (!detail::put(at, last, best.data(), best.size())) return {first, false};
    return {at, true};
}

// Reads a number the way std::from_chars does in its general format: an
// optional '-', digits with an optional point and exponent, or inf/infinity/
// nan; no '+' and no leading space. Returns where reading stopped and 0
// (read), 1 (no number there: the value is left alone) or 2 (out of the
// type's range: the value is left alone).
template <typename T>
std::pair<const char*, int> parseFloating(const char* first, const char* last, T& value, bool hex = false) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    if (hex) return {first, 1};  // the game never reads hexadecimal floats
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    auto startsWith = [&](const char* at, const char* word) {
        for (; *word; ++at, ++word)
            if (at >= last || lower(*at) != *word) return false;
        return true;
    };
    if (startsWith(p, "inf")) {
        const char* end = startsWith(p, "infinity") ? p + 8 : p + 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {end, 0};
    }
    if (startsWith(p, "nan")) {
        const char* end = p + 3;
        if (end < last && *end == '(') {
            const char* q = end + 1;
            while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q < last && *q == ')') end = q + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {end, 0};
    }
    auto isDigit = [&](const char* at) { return at < last && *at >= '0' && *at <= '9'; };
    int digits = 0;
    bool nonZero = false;
    while (isDigit(p)) nonZero |= *p++ != '0', ++digits;
    if (p < last && *p == '.') {
        ++p;
        while (isDigit(p)) nonZero |= *p++ != '0', ++digits;
    }
    if (digits == 0) return {first, 1};
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        if (isDigit(q)) {
            while (isDigit(q)) ++q;
            p = q;
        }
    }
    const std::string text(first, p);
    errno = 0;
    const T read = detail::readBack<T>(text.c_str());
    const bool overflow = std::isinf(read);
    const bool underflow = read == 0 && nonZero;
    if (overflow || underflow) return {p, 2};
    value = read;
    return {p, 0};
}

} // namespace qm::web
