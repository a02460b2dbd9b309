/*
 * Renders a value tree for people, as ordered JSON or as indented lines, by walking it
 * recursively. Tags come from JSONTagOf, so they show what a save would write now, not what was
 * once read. Keys and values pass through quoted in both forms, which keeps broken UTF-8 from
 * stopping the output.
 */
#include "storage/JSONDescribe.h"

#include "storage/JSONBinary.h"

namespace {

// JSON-quoted, with invalid UTF-8 replaced.
std::string quoted(const std::string& text) {
    // The -1 keeps the text on one line. The library's default error handler would throw on
    // invalid UTF-8.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Parsing the quoted form undoes the quotes and escapes, so valid text comes back unchanged and
// only bad bytes differ.
std::string validUtf8(const std::string& text) { return nlohmann::json::parse(quoted(text)).get<std::string>(); }

std::string plural(int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// The label arrives ready to print, a quoted key or an index such as [0]; the root's is empty and
// gets no prefix.
void describeLines(const JSONNode& node, const std::string& label, int indent, std::string& out) {
    out.append(static_cast<std::size_t>(indent) * 2, ' ');
    if (!label.empty()) out += label + ": ";
    const int tag = static_cast<int>(JSONTagOf(node));
    if (node.IsObject()) {
        out += "object (tag " + std::to_string(tag) + "), " + plural(node.Count(), "member") + "\n";
        for (int i = 0; i < node.Count(); ++i)
            describeLines(node.children()[static_cast<std::size_t>(i)], quoted(node.Keys()[static_cast<std::size_t>(i)]),
                          indent + 1, out);
    } else if (node.IsArray()) {
        out += "array (tag " + std::to_string(tag) + "), " + plural(node.Count(), "element") + "\n";
        for (int i = 0; i < node.Count(); ++i)
            describeLines(node.children()[static_cast<std::size_t>(i)], "[" + std::to_string(i) + "]", indent + 1, out);
    } else {
        out += quoted(node.Value()) + " (tag " + std::to_string(tag) + ")\n";
    }
}

} // namespace

nlohmann::ordered_json describeTree(const JSONNode& node) {
    nlohmann::ordered_json out;
    out["tag"] = static_cast<int>(JSONTagOf(node));
    if (node.IsObject()) {
        // Created explicitly as an object, so that a node without members shows {} and not null.
        nlohmann::ordered_json members = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < node.children().size(); ++i)
            members[validUtf8(node.Keys()[i])] = describeTree(node.children()[i]);
        out["members"] = std::move(members);
    } else if (node.IsArray()) {
        nlohmann::ordered_json elements = nlohmann::ordered_json::array();
        for (const JSONNode& child : node.children()) elements.push_back(describeTree(child));
        out["elements"] = std::move(elements);
    } else {
        out["value"] = validUtf8(node.Value());
    }
    return out;
}

std::string describeTreeText(const JSONNode& node) {
    std::string out;
    describeLines(node, "", 0, out);
    return out;
}
