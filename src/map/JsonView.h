#pragma once
// A read-only look at a parsed JSON tree with the forgiving rules the map
// files are read by: a key or index that is not there gives an empty view,
// and every further look-up on an empty view is empty too, so a reader can
// walk "layers" -> 3 -> "properties" -> "id" without checking each step.
//
// Values are seen through their text, as the map reader expects:
//   asInt   the text as a signed 32-bit decimal; 0 when absent or not one
//           (12.5, 3000000000, "abc", true and null all read as 0)
//   asBool  true/false in any letter case; other non-empty text is true;
//           empty, absent or null is false (so the number 0 reads as true)
//   text    a string's own characters; a number's or boolean's JSON text;
//           empty for objects, arrays, null and absent keys
//   json    the value written back as JSON, so a string keeps its quotes;
//           empty when absent
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class JsonView {
public:
    JsonView() = default;
    explicit JsonView(const nlohmann::json& node) : node_(&node) {}

    // The key or index was there.
    bool exists() const { return node_ != nullptr; }
    bool has(std::string_view key) const;
    bool isArray() const { return node_ && node_->is_array(); }
    bool isObject() const { return node_ && node_->is_object(); }
    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const;

    JsonView operator[](std::string_view key) const;
    JsonView operator[](std::size_t index) const;

    // The integer view when the text is a 32-bit decimal, else none.
    std::optional<int> intValue() const;
    int asInt() const { return intValue().value_or(0); }
    bool asBool() const;
    std::string text() const;
    std::string json() const;

private:
    const nlohmann::json* node_ = nullptr;
};
