#pragma once
// The tagged binary form of a value tree, and its Base64 text: what every
// player record is stored as. The bytes must stay readable across updates of
// the game, so the layout below never changes.
//
//   array  : 1, count (int32), the elements
//   object : 2, count (int32), then per member its key (string) and node
//   leaf   : the narrowest form that gives back the leaf's text exactly:
//            4 int32, 7 float32, 5 float64, 6 one byte (0/1), else 3 string
//   string : UTF-8 bytes after their count as a 7-bits-per-byte varint
//   all numbers little-endian; a count of zero or less reads no children.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/JSONNode.h"

enum class JSONTag : std::uint8_t {
    Array = 1,
    Object = 2,
    String = 3,
    Int = 4,
    Double = 5,
    Bool = 6,
    Float = 7,
};

struct JSONLoadResult {
    std::optional<JSONNode> node;  // the tree read, when it could be
    std::string error;             // why it could not
    explicit operator bool() const { return node.has_value(); }
};

// Deeper nesting than this is refused when reading (records are a few levels
// deep; this keeps hostile input from exhausting the stack).
constexpr int kJSONMaxDepth = 256;

// The tag a leaf is written with (Array/Object for containers).
JSONTag JSONTagOf(const JSONNode& node);

std::vector<std::uint8_t> SaveToBinary(const JSONNode& node);
// Reads one tree from the start of the bytes; anything after it is ignored.
JSONLoadResult LoadFromBinary(std::span<const std::uint8_t> bytes);

// Standard Base64 (with "=" padding, no line breaks) of SaveToBinary.
std::string SaveToBase64(const JSONNode& node);
// Strict Base64 decode, then LoadFromBinary.
JSONLoadResult LoadFromBase64(std::string_view text);
