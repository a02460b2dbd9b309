#pragma once
// A table row as JSON, for the developer tool: the row's field names in column
// order with their parsed values (scaled columns after their divisor).
#include "data/CsvTable.h"

#include <nlohmann/json.hpp>

#include <type_traits>

namespace csv {

namespace detail {
// The value as a JSON number in its shortest decimal form (0.7, not 0.699999988).
nlohmann::ordered_json shortestNumber(float value);
} // namespace detail

template <class Row>
nlohmann::ordered_json toJson(const Row& row) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Column<Row>& column : Row::columns()) {
        std::visit(
            [&](auto member) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(row.*member)>, float>)
                    out[column.name] = detail::shortestNumber(row.*member);
                else
                    out[column.name] = row.*member;
            },
            column.field);
    }
    return out;
}

} // namespace csv
