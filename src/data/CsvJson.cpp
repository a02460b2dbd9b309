/*
 * Prints the float as its shortest round-trip text and reads that back as a double; if printing
 * fails, the plainly widened value is returned.
 */
#include "data/CsvJson.h"

#include <charconv>

namespace csv::detail {

nlohmann::ordered_json shortestNumber(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = value;
    if (ec == std::errc()) std::from_chars(buffer, end, shortest);
    return shortest;
}

} // namespace csv::detail
