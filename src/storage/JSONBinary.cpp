/*
 * Converts a value tree to the tagged byte layout and back, and wraps those bytes in Base64.
 * Writer appends the nodes recursively to one buffer and asks JSONTagOf for each node's tag.
 * JSONBinaryReader moves one shared position through the input; its first problem stores a message
 * and returns false up through the callers, until read turns it into the error text. Leaves hold
 * only text, so their type is worked out anew at each write.
 */
#include "storage/JSONBinary.h"

#include <bit>
#include <unordered_map>

#include "platform/Crypto.h"

namespace {

const std::string kErrorPrefix = "Error deserializing JSON. ";

// Writes depth first, a container's tag and count ahead of its children. No byte lengths are
// stored for containers, so finding the end of one means reading through all its children.
class Writer {
public:
    std::vector<std::uint8_t> out;

    void byte(std::uint8_t b) { out.push_back(b); }
    void u32(std::uint32_t v) {
        // Shifting fixes the byte order whatever the machine uses: 0x01020304 goes out as 04 03 02
        // 01.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void string(std::string_view s) {
        std::uint64_t n = s.size();
        // Lowest seven bits first, with the high bit set while more groups follow: a size of 300
        // gives 0xAC, then 0x02. The loop tests at its end so that an empty string still writes
        // its single 0 byte.
        do {
            std::uint8_t group = n & 0x7F;
            n >>= 7;
            if (n) group |= 0x80;
            out.push_back(group);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }
    // The reader takes these 32 bits as signed, so a container can have at most 2147483647
    // children in this form.
    void count(std::size_t n) { u32(static_cast<std::uint32_t>(n)); }

    void node(const JSONNode& node) {
        const JSONTag tag = JSONTagOf(node);
        byte(static_cast<std::uint8_t>(tag));
        switch (tag) {
            case JSONTag::Array:
                count(node.children().size());
                for (const JSONNode& child : node.children()) this->node(child);
                break;
            case JSONTag::Object:
                count(node.children().size());
                for (std::size_t i = 0; i < node.children().size(); ++i) {
                    string(node.Keys()[i]);
                    this->node(node.children()[i]);
                }
                break;
            // Writing the number instead of the text loses nothing, because JSONTagOf picks a
            // number tag only when formatting that number gives the text back.
            case JSONTag::Int: u32(static_cast<std::uint32_t>(node.AsInt())); break;
            case JSONTag::Float: u32(std::bit_cast<std::uint32_t>(node.AsFloat())); break;
            case JSONTag::Double: u64(std::bit_cast<std::uint64_t>(node.AsDouble())); break;
            case JSONTag::Bool: byte(node.AsBool() ? 1 : 0); break;
            case JSONTag::String: string(node.Value()); break;
        }
    }
};

} // namespace

// Friend of JSONNode: builds objects member by member without a key search
// per member, so a record with many members still loads in linear time.
class JSONBinaryReader {
public:
    explicit JSONBinaryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<JSONNode> read(std::string& error) {
        JSONNode node;
        // The root counts as level 1, so 256 nested levels are read and a node on level 257 is
        // refused.
        if (!readNode(node, 1)) {
            error = kErrorPrefix + error_;
            return std::nullopt;
        }
        return node;
    }

private:
    // A view only: the caller's bytes must outlive the reader.
    std::span<const std::uint8_t> bytes_;
    // The next unread byte. It never passes the end of bytes_, which remaining() needs because its
    // subtraction is unsigned.
    std::size_t at_ = 0;
    std::string error_;

    std::size_t remaining() const { return bytes_.size() - at_; }

    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }
    bool truncated(const char* what) {
        return fail(std::string("Unexpected end of data reading ") + what + " at byte " + std::to_string(at_));
    }

    bool take(std::size_t n, const char* what, const std::uint8_t*& p) {
        // Compares with what is left instead of adding n to at_, a sum that could wrap around. On
        // failure at_ stays put, so the message names the byte where the absent piece should
        // begin.
        if (remaining() < n) return truncated(what);
        p = bytes_.data() + at_;
        at_ += n;
        return true;
    }
    bool u32(const char* what, std::uint32_t& v) {
        const std::uint8_t* p;
        if (!take(4, what, p)) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
        return true;
    }
    bool u64(const char* what, std::uint64_t& v) {
        const std::uint8_t* p;
        if (!take(8, what, p)) return false;
        v = 0;
        // The cast has to come before the shift: a bare byte widens only to int, and shifting that
        // by 32 or more is undefined.
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        return true;
    }
    bool string(const char* what, std::string& s) {
        // A 32-bit length takes at most five groups of seven bits.
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) return fail(std::string("Bad length of ") + what + " at byte " + std::to_string(at_));
            const std::uint8_t* p;
            if (!take(1, what, p)) return false;
            // The reverse of Writer's grouping: 0xAC gives 44, then 0x02 shifted by 7 adds 256,
            // which makes 300.
            length |= static_cast<std::uint64_t>(*p & 0x7F) << shift;
            if (!(*p & 0x80)) break;
        }
        // Five groups can carry 35 bits, so the loop alone does not keep the length within 31.
        // Whether that many bytes are left is for take to decide.
        if (length > 0x7FFFFFFF)
            return fail(std::string("Bad length of ") + what + " at byte " + std::to_string(at_));
        const std::uint8_t* p;
        if (!take(static_cast<std::size_t>(length), what, p)) return false;
        // The bytes are taken as they stand, with no test for valid UTF-8; JSONDescribe.cpp
        // replaces bad ones when it shows them.
        s.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
        return true;
    }
    // A count the remaining bytes cannot possibly hold fails here, before
    // anything is read for it.
    bool count(const char* what, std::size_t minBytesEach, std::size_t& n) {
        // Kept because u32 moves at_ past the count, while the message should name where the count
        // began.
        const std::size_t countAt = at_;
        std::uint32_t raw;
        if (!u32(what, raw)) return false;
        // Signed, so four bytes of 0xFF are -1 and give an empty container instead of a huge one.
        const auto value = static_cast<std::int32_t>(raw);
        n = value > 0 ? static_cast<std::size_t>(value) : 0;
        // Dividing cannot overflow, as multiplying n might. With 10 bytes left and 3 per member,
        // 10 / 3 allows 3 members, so a count of 4 fails.
        if (n > remaining() / minBytesEach)
            return fail(std::string(what) + " " + std::to_string(value) + " at byte " + std::to_string(countAt) +
                        " is more than the remaining " + std::to_string(remaining()) + " bytes can hold");
        return true;
    }

    // Reads one node and recurses for its children. After a false return, node may hold the
    // children read so far; read discards it and hands out only the message.
    bool readNode(JSONNode& node, int depth) {
        if (depth > kJSONMaxDepth)
            return fail("Nesting deeper than " + std::to_string(kJSONMaxDepth) + " levels at byte " +
                        std::to_string(at_));
        const std::uint8_t* p;
        if (!take(1, "a tag", p)) return false;
        const std::uint8_t tag = *p;
        // Every node is at least a tag and one byte; a member adds a key of at least one byte.
        switch (tag) {
            case 1: {
                std::size_t n;
                if (!count("Array count", 2, n)) return false;
                node = JSONNode::Array();
                // Grown as elements are read, not reserved: nested containers
                // each claiming the whole remaining input would otherwise
                // allocate far more than the input could ever fill.
                for (std::size_t i = 0; i < n; ++i) {
                    JSONNode child;
                    if (!readNode(child, depth + 1)) return false;
                    node.children_.push_back(std::move(child));
                }
                return true;
            }
            case 2: {
                std::size_t n;
                if (!count("Object count", 3, n)) return false;
                node = JSONNode::Object();
                // Where each key is, so repeated keys are found without a
                // search per member (hostile input can have many members).
                std::unordered_map<std::string, std::size_t> index;
                for (std::size_t i = 0; i < n; ++i) {
                    std::string key;
                    if (!string("a member key", key)) return false;
                    JSONNode child;
                    if (!readNode(child, depth + 1)) return false;
                    // A repeated key replaces the earlier member in its place,
                    // as setting it again would.
                    auto [it, added] = index.try_emplace(key, node.children_.size());
                    // For the keys a, b, a the result keeps a and b, with the third value in a's
                    // place. The index holds positions in children_, which match those in keys_
                    // because both grow together.
                    if (added) {
                        // try_emplace has put its own copy of the key into the index, so this one
                        // can be moved away.
                        node.keys_.push_back(std::move(key));
                        node.children_.push_back(std::move(child));
                    } else {
                        node.children_[it->second] = std::move(child);
                    }
                }
                return true;
            }
            case 3: {
                std::string text;
                if (!string("a text", text)) return false;
                node = JSONNode(std::move(text));
                return true;
            }
            case 4: {
                std::uint32_t v;
                if (!u32("an integer", v)) return false;
                // The constructor formats the number into text again. For a leaf that Writer
                // stored as an integer this is the very text it had.
                node = JSONNode(static_cast<std::int32_t>(v));
                return true;
            }
            case 5: {
                std::uint64_t v;
                if (!u64("a double", v)) return false;
                node = JSONNode(std::bit_cast<double>(v));
                return true;
            }
            case 6: {
                if (!take(1, "a boolean", p)) return false;
                node = JSONNode(*p != 0);
                return true;
            }
            case 7: {
                std::uint32_t v;
                if (!u32("a float", v)) return false;
                node = JSONNode(std::bit_cast<float>(v));
                return true;
            }
            default:
                return fail("Unknown tag: " + std::to_string(tag));
        }
    }
};

// Reads the text as each type in turn, formats the result and takes the first type that reproduces
// the text. "0.5" is a Float, "0.123456789" needs a Double because the nearest float prints fewer
// digits, and "007" formats as "7" and so stays a String. "-0" is a Float, since an integer would
// lose the sign.
JSONTag JSONTagOf(const JSONNode& node) {
    if (node.IsArray()) return JSONTag::Array;
    if (node.IsObject()) return JSONTag::Object;
    const std::string& text = node.Value();
    // The order matters: "12" would pass the float and double tests too, and testing Int first
    // keeps it an integer.
    if (JSONNode::FormatInt(node.AsInt()) == text) return JSONTag::Int;
    if (JSONNode::FormatFloat(node.AsFloat()) == text) return JSONTag::Float;
    if (JSONNode::FormatDouble(node.AsDouble()) == text) return JSONTag::Double;
    if (JSONNode::FormatBool(node.AsBool()) == text) return JSONTag::Bool;
    return JSONTag::String;
}

std::vector<std::uint8_t> SaveToBinary(const JSONNode& node) {
    Writer writer;
    writer.node(node);
    // A member of a local object is not moved on return by itself; without std::move the whole
    // buffer would be copied.
    return std::move(writer.out);
}

JSONLoadResult LoadFromBinary(std::span<const std::uint8_t> bytes) {
    JSONLoadResult result;
    // Fills one of the two fields: a tree with an empty error, or a message and no tree.
    result.node = JSONBinaryReader(bytes).read(result.error);
    return result;
}

std::string SaveToBase64(const JSONNode& node) { return qm::crypto::base64Encode(SaveToBinary(node)); }

JSONLoadResult LoadFromBase64(std::string_view text) {
    std::string error;
    auto bytes = qm::crypto::base64Decode(text, &error);
    // Gets the same prefix as the reader's messages, so both kinds of failure look alike to the
    // caller.
    if (!bytes) return {std::nullopt, kErrorPrefix + error};
    return LoadFromBinary(*bytes);
}
