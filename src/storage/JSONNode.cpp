/*
 * Implements a value tree whose leaves keep nothing but text: constructors format numbers into it
 * and the As functions parse it back. An object holds its keys and children in two parallel lists.
 * Reading something absent gives a shared blank node, while a write through a Ref follows its path
 * from the root, first checking it and then creating what is not there. A blank node becomes an
 * object or an array by its first such use.
 */
#include "storage/JSONNode.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/Log.h"
#include "platform/Parse.h"

namespace {

template <typename T>
std::string formatShortest(T value) {
    char buffer[64];
    // Without a precision, to_chars gives the fewest digits that read back as the same value, so
    // 0.1f becomes "0.1". JSONTagOf depends on this when it compares texts.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";  // cannot happen: 64 chars hold any float or double
    return {buffer, end};
}

template <typename T>
bool parseFloating(std::string_view text, T& out) {
    text = qm::trimSpace(text);
    // from_chars accepts no leading plus sign, so it is removed here. The second sign test is
    // needed because "+-5" would otherwise be left as "-5" and pass.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
    }
    if (text.empty()) return false;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12px" is refused and does not read as 12. A value out of
    // range is refused too, and out keeps its old value.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// Folds only the letters A to Z, so the result does not depend on the locale.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

// The type itself is not kept: JSONNode(2.0f) and JSONNode(2) both hold "2" and compare equal.
JSONNode::JSONNode(int value) : text_(FormatInt(value)) {}
JSONNode::JSONNode(float value) : text_(FormatFloat(value)) {}
JSONNode::JSONNode(double value) : text_(FormatDouble(value)) {}
JSONNode::JSONNode(bool value) : text_(FormatBool(value)) {}

JSONNode JSONNode::Object() {
    JSONNode node;
    node.kind_ = Kind::Object;
    return node;
}

JSONNode JSONNode::Array() {
    JSONNode node;
    node.kind_ = Kind::Array;
    return node;
}

const JSONNode& JSONNode::Empty() {
    // One blank node shared by all failed reads; it is handed out as const so that no reader
    // changes it for the others.
    static const JSONNode empty;
    return empty;
}

// Compares the keys one by one, so the cost grows with the members; JSONBinaryReader keeps an
// index of its own for this reason.
int JSONNode::IndexOf(std::string_view key) const {
    if (kind_ != Kind::Object) return -1;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return static_cast<int>(i);
    return -1;
}

bool JSONNode::HasKey(std::string_view key) const { return IndexOf(key) >= 0; }

const JSONNode& JSONNode::get(std::string_view key) const {
    const int i = IndexOf(key);
    // The reference points into children_ or to the shared blank node. Adding or removing members
    // can leave it dangling.
    return i >= 0 ? children_[static_cast<std::size_t>(i)] : Empty();
}

JSONNode& JSONNode::set(std::string_view key, JSONNode value) {
    if (IsBlank()) kind_ = Kind::Object;
    if (kind_ != Kind::Object) {
        qm::Log::error("JSONNode: cannot set member \"" + std::string(key) + "\" on a node that is not an object");
        // The caller still gets a node it may write to. It is cleared on each refusal, so what was
        // written after an earlier one does not show up again.
        static JSONNode scratch;
        scratch = JSONNode();
        return scratch;
    }
    const int i = IndexOf(key);
    // Replacing keeps the member's position, and with it the order in which a record is written.
    if (i >= 0) return children_[static_cast<std::size_t>(i)] = std::move(value);
    // The key and the child must be added together: position i in one list belongs to position i
    // in the other.
    keys_.emplace_back(key);
    children_.push_back(std::move(value));
    return children_.back();
}

bool JSONNode::Remove(std::string_view key) {
    const int i = IndexOf(key);
    if (i < 0) return false;
    keys_.erase(keys_.begin() + i);
    children_.erase(children_.begin() + i);
    return true;
}

const JSONNode& JSONNode::at(int index) const {
    // Only arrays answer by position here; an object's members are reached by key or through
    // children().
    if (kind_ != Kind::Array || index < 0 || index >= Count()) return Empty();
    return children_[static_cast<std::size_t>(index)];
}

JSONNode& JSONNode::Add(JSONNode value) {
    if (IsBlank()) kind_ = Kind::Array;
    if (kind_ != Kind::Array) {
        qm::Log::error("JSONNode: cannot append to a node that is not an array");
        static JSONNode scratch;
        scratch = JSONNode();
        return scratch;
    }
    children_.push_back(std::move(value));
    return children_.back();
}

// Only records the step; nothing is looked up or created yet. The Ref keeps a pointer to this
// node, which must outlive it.
JSONNode::Ref JSONNode::operator[](std::string_view key) { return Ref(this, {std::string(key)}); }
JSONNode::Ref JSONNode::operator[](int index) { return Ref(this, {index}); }

// A 0 may be a stored 0 or text that is no integer. membersOf in HeroManage.cpp goes through
// recordStore::intOf to tell these apart.
int JSONNode::AsInt() const { return qm::parseInt32(text_).value_or(0); }

float JSONNode::AsFloat() const {
    float value = 0;
    return ParseFloat(text_, value) ? value : 0.0f;
}

double JSONNode::AsDouble() const {
    double value = 0;
    return ParseDouble(text_, value) ? value : 0.0;
}

bool JSONNode::AsBool() const {
    // Only empty text and "false" are false, so "0" counts as true.
    if (text_.empty()) return false;
    if (equalsIgnoringCase(text_, "false")) return false;
    return true;  // "true" in any case, and any other non-empty text
}

// Like the other setters it replaces the whole node, so a container loses its keys and children.
void JSONNode::SetValue(std::string text) { *this = JSONNode(std::move(text)); }
void JSONNode::SetInt(int value) { *this = JSONNode(value); }
void JSONNode::SetFloat(float value) { *this = JSONNode(value); }
void JSONNode::SetDouble(double value) { *this = JSONNode(value); }
void JSONNode::SetBool(bool value) { *this = JSONNode(value); }

// Order and spelling count: the same members in another order differ, and so do "1" and "1.0".
bool JSONNode::operator==(const JSONNode& other) const {
    return kind_ == other.kind_ && text_ == other.text_ && keys_ == other.keys_ && children_ == other.children_;
}

std::string JSONNode::FormatInt(int value) { return std::to_string(value); }
std::string JSONNode::FormatFloat(float value) { return formatShortest(value); }
std::string JSONNode::FormatDouble(double value) { return formatShortest(value); }
bool JSONNode::ParseFloat(std::string_view text, float& out) { return parseFloating(text, out); }
bool JSONNode::ParseDouble(std::string_view text, double& out) { return parseFloating(text, out); }

// --- Ref ---

JSONNode::Ref JSONNode::Ref::operator[](std::string_view key) const {
    // Extends a copy of the path, so the Ref it started from can still be used for other members.
    std::vector<Step> path = path_;
    path.emplace_back(std::string(key));
    return Ref(root_, std::move(path));
}

JSONNode::Ref JSONNode::Ref::operator[](int index) const {
    std::vector<Step> path = path_;
    path.emplace_back(index);
    return Ref(root_, std::move(path));
}

const JSONNode& JSONNode::Ref::node() const {
    const JSONNode* at = root_;
    // Once a step finds nothing, the walk stands on the blank node and the remaining steps stay
    // there, so no test is needed in between.
    for (const Step& step : path_) {
        if (const auto* key = std::get_if<std::string>(&step)) {
            at = &at->get(*key);
        } else {
            at = &at->at(std::get<int>(step));
        }
    }
    return *at;
}

bool JSONNode::Ref::Exists() const {
    // Walks by itself because node() returns a blank node both for an absent member and for a
    // present but blank one.
    const JSONNode* at = root_;
    for (const Step& step : path_) {
        if (const auto* key = std::get_if<std::string>(&step)) {
            const int i = at->IndexOf(*key);
            if (i < 0) return false;
            at = &at->children_[static_cast<std::size_t>(i)];
        } else {
            const int index = std::get<int>(step);
            if (!at->IsArray() || index < 0 || index >= at->Count()) return false;
            at = &at->children_[static_cast<std::size_t>(index)];
        }
    }
    return true;
}

JSONNode* JSONNode::Ref::make() {
    // Check the whole path before creating anything, so a refused write
    // leaves no half-built members behind. `at` is null once the path has
    // left what exists; from there on every node is new and blank.
    const JSONNode* at = root_;
    for (const Step& step : path_) {
        if (const auto* key = std::get_if<std::string>(&step)) {
            // Under a node still to be created any key will do; only array positions need checking
            // there.
            if (!at) continue;
            if (!at->IsObject() && !at->IsBlank()) {
                qm::Log::error("JSONNode: cannot write member \"" + *key + "\" of a node that is not an object");
                return nullptr;
            }
            const int i = at->IndexOf(*key);
            at = i >= 0 ? &at->children_[static_cast<std::size_t>(i)] : nullptr;
        } else {
            const int index = std::get<int>(step);
            const int count = at ? at->Count() : 0;
            if (at && !at->IsArray() && !at->IsBlank()) {
                qm::Log::error("JSONNode: cannot write element " + std::to_string(index) +
                               " of a node that is not an array");
                return nullptr;
            }
            // An index equal to the count appends. An array of two takes 0 to 2 and refuses 3, and
            // an array still to be created takes only 0.
            if (index < 0 || index > count) {
                qm::Log::error("JSONNode: cannot write element " + std::to_string(index) + " of an array of " +
                               std::to_string(count));
                return nullptr;
            }
            at = at && index < count ? &at->children_[static_cast<std::size_t>(index)] : nullptr;
        }
    }
    // The second walk repeats the steps with nothing left to refuse, so it can create as it goes.
    JSONNode* node = root_;
    for (const Step& step : path_) {
        if (const auto* key = std::get_if<std::string>(&step)) {
            if (node->IsBlank()) node->kind_ = Kind::Object;
            const int i = node->IndexOf(*key);
            if (i >= 0) {
                node = &node->children_[static_cast<std::size_t>(i)];
            } else {
                node = &node->set(*key, JSONNode());
            }
        } else {
            const int index = std::get<int>(step);
            if (node->IsBlank()) node->kind_ = Kind::Array;
            if (index == node->Count()) node = &node->Add(JSONNode());
            else node = &node->children_[static_cast<std::size_t>(index)];
        }
    }
    return node;
}

JSONNode::Ref& JSONNode::Ref::operator=(JSONNode value) {
    // After a refused path, make has logged the reason and the value is dropped.
    if (JSONNode* target = make()) *target = std::move(value);
    return *this;
}

// Copies the value between the two places. The default assignment would instead point this Ref at
// the other path and write nothing.
JSONNode::Ref& JSONNode::Ref::operator=(const Ref& other) {
    JSONNode copy = other.node();  // copy first: the two paths may overlap
    return *this = std::move(copy);
}

void JSONNode::Ref::Add(JSONNode value) {
    JSONNode* target = make();
    if (!target) return;
    // A path that did not exist now ends in a blank node, which this call turns into an array. If
    // it ends in an object or a text, make succeeds but the node's own Add logs and drops the
    // value.
    target->Add(std::move(value));
}
