#pragma once
// Number parsing for stored and shipped texts. Accepts surrounding white space
// and a leading sign, nothing else; reports why a text is not a number.
#include <optional>
#include <string>
#include <string_view>

namespace qm {

struct ParseError {
    std::string description;
};

// Signed 32-bit decimal. On failure, error (when given) gets a description.
std::optional<int> parseInt32(std::string_view text, ParseError* error = nullptr);
std::optional<long long> parseInt64(std::string_view text, ParseError* error = nullptr);

// Decimal number with "." as the separator whatever the device's locale:
// digits with at most one point (".5" and "5." included), an optional
// exponent (1e3), no thousands separators, no inf or nan.
std::optional<float> parseFloat(std::string_view text, ParseError* error = nullptr);

std::string_view trimSpace(std::string_view text);

} // namespace qm
