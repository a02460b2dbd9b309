/*
 * Answers look-ups on a JSON node it points to but does not own, so the parsed tree must outlive
 * its views. The index operators pass an empty view down a chain, and the value readers turn it
 * into none, false or an empty string.
 */
#include "map/JsonView.h"

#include "platform/Parse.h"

#include <algorithm>
#include <cctype>
#include <limits>

bool JsonView::has(std::string_view key) const { return node_ && node_->is_object() && node_->contains(key); }

std::size_t JsonView::size() const {
    if (!node_ || !(node_->is_array() || node_->is_object())) return 0;
    return node_->size();
}

JsonView JsonView::operator[](std::string_view key) const {
    if (!node_ || !node_->is_object()) return {};
    auto it = node_->find(key);
    if (it == node_->end()) return {};
    return JsonView(*it);
}

JsonView JsonView::operator[](std::size_t index) const {
    if (!node_ || !node_->is_array() || index >= node_->size()) return {};
    return JsonView((*node_)[index]);
}

std::optional<int> JsonView::intValue() const {
    if (!node_) return std::nullopt;
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The library also calls unsigned values integers and parses 5 as unsigned, so this branch is
    // left with the negatives of a parsed file.
    if (node_->is_number_integer() && !node_->is_number_unsigned()) {
        const long long v = node_->get<long long>();
        if (v < lo || v > hi) return std::nullopt;
        return static_cast<int>(v);
    }
    // Compared as unsigned: a cast to signed first could turn a huge value negative and let it
    // pass the limit.
    if (node_->is_number_unsigned()) {
        const unsigned long long v = node_->get<unsigned long long>();
        if (v > static_cast<unsigned long long>(hi)) return std::nullopt;
        return static_cast<int>(v);
    }
    // A number with a fraction or an exponent is written with a point, which
    // is not a whole decimal; only strings can still hold one.
    if (node_->is_string()) return qm::parseInt32(node_->get_ref<const std::string&>());
    return std::nullopt;
}

// Works on text(), so objects and arrays come out false whatever they hold.
bool JsonView::asBool() const {
    const std::string t = text();
    std::string lower(t.size(), '\0');
    std::transform(t.begin(), t.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return !t.empty();
}

std::string JsonView::text() const {
    if (!node_) return {};
    if (node_->is_string()) return node_->get<std::string>();
    if (node_->is_number() || node_->is_boolean()) return node_->dump();
    return {};
}

std::string JsonView::json() const {
    if (!node_) return {};
    // By default dump throws on invalid UTF-8; with replace it writes a substitute character
    // instead.
    return node_->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
