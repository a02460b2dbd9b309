#pragma once
// The value tree the player records are built from: objects (members in the
// order they were first added), arrays and leaves. A leaf keeps only text;
// its number and boolean views are computed from the text on every read.
//
// Reading never changes a tree: a member or element that is not there reads
// as an empty stand-alone leaf (every view 0 or false, text empty). Writing
// through a missing member appends it at the end of the object's order, so a
// record is built by assigning members one after another:
//
//     JSONNode tree;                       // blank: becomes an object on first write
//     tree["coin"] = 120;
//     tree["heroList"][0]["0"] = 40011;    // creates the array and its first object
//     int coin = tree["coin"].AsInt();     // reads only
//
// On a non-const node, operator[] gives a JSONNode::Ref: a path from the node
// that is looked up on every use, read-only for reading and creating the path
// for writing. A Ref must not outlive the node it starts from.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class JSONNode {
public:
    enum class Kind { Leaf, Array, Object };
    class Ref;

    // An empty leaf: the blank node. It turns into an object or an array on the
    // first write through a key or an index.
    JSONNode() = default;
    // Leaves.
    JSONNode(std::string text) : text_(std::move(text)) {}
    JSONNode(const char* text) : text_(text) {}
    JSONNode(int value);
    JSONNode(float value);
    JSONNode(double value);
    JSONNode(bool value);

    static JSONNode Object();
    static JSONNode Array();

    Kind kind() const { return kind_; }
    bool IsObject() const { return kind_ == Kind::Object; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsLeaf() const { return kind_ == Kind::Leaf; }

    // Members of an object or elements of an array; 0 for a leaf.
    int Count() const { return static_cast<int>(children_.size()); }

    // --- object ---
    bool HasKey(std::string_view key) const;
    // The member, or the shared empty leaf when absent (or not an object).
    const JSONNode& get(std::string_view key) const;
    // Replaces the member in its place or appends it. A blank node becomes an
    // object first; on any other non-object nothing changes (error logged).
    JSONNode& set(std::string_view key, JSONNode value);
    // Keys in member order (empty when not an object).
    const std::vector<std::string>& Keys() const { return keys_; }
    bool Remove(std::string_view key);

    // --- array ---
    // The element, or the shared empty leaf when out of range (or not an array).
    const JSONNode& at(int index) const;
    // Appends. A blank node becomes an array first; on any other non-array
    // nothing changes (error logged) and the returned node is a scratch one.
    JSONNode& Add(JSONNode value);

    // Elements of an array or member nodes of an object, in order.
    const std::vector<JSONNode>& children() const { return children_; }

    const JSONNode& operator[](std::string_view key) const { return get(key); }
    const JSONNode& operator[](int index) const { return at(index); }
    Ref operator[](std::string_view key);
    Ref operator[](int index);

    // --- leaf ---
    // The text of a leaf; empty for objects and arrays.
    const std::string& Value() const { return text_; }
    // Typed views, from the text on each read.
    int AsInt() const;        // signed 32-bit decimal, else 0
    float AsFloat() const;    // 32-bit float, else 0
    double AsDouble() const;  // 64-bit float, else 0
    bool AsBool() const;      // "true"/"false" in any case; other non-empty → true; empty → false

    // Make this node a leaf holding the value's text.
    void SetValue(std::string text);
    void SetInt(int value);
    void SetFloat(float value);
    void SetDouble(double value);
    void SetBool(bool value);

    bool operator==(const JSONNode& other) const;

    // The texts typed values are written as: "-12", shortest round-trip
    // decimal for floats and doubles ("." always; "inf", "-inf", "nan" for
    // the special values), "true"/"false".
    static std::string FormatInt(int value);
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);
    static std::string FormatBool(bool value) { return value ? "true" : "false"; }
    // The views' parsers, exposed for the binary writer: a full match after
    // trimming white space (and one leading "+" for floats) or nothing.
    // "inf", "infinity" and "nan" in any case are accepted, so a special value
    // written as text reads back as itself.
    static bool ParseFloat(std::string_view text, float& out);
    static bool ParseDouble(std::string_view text, double& out);

private:
    friend class JSONBinaryReader;

    Kind kind_ = Kind::Leaf;
    std::string text_;
    std::vector<JSONNode> children_;
    std::vector<std::string> keys_;  // parallel to children_ for objects

    bool IsBlank() const { return kind_ == Kind::Leaf && text_.empty(); }
    int IndexOf(std::string_view key) const;
    static const JSONNode& Empty();
};

// A path from a node through keys and indices, resolved on each use.
class JSONNode::Ref {
public:
    Ref operator[](std::string_view key) const;
    Ref operator[](int index) const;

    // Reading: the node at the path, or the shared empty leaf. Never adds.
    const JSONNode& node() const;
    operator const JSONNode&() const { return node(); }
    bool Exists() const;
    Kind kind() const { return node().kind(); }
    bool IsObject() const { return node().IsObject(); }
    bool IsArray() const { return node().IsArray(); }
    bool IsLeaf() const { return node().IsLeaf(); }
    int Count() const { return node().Count(); }
    bool HasKey(std::string_view key) const { return node().HasKey(key); }
    const std::vector<std::string>& Keys() const { return node().Keys(); }
    const std::string& Value() const { return node().Value(); }
    int AsInt() const { return node().AsInt(); }
    float AsFloat() const { return node().AsFloat(); }
    double AsDouble() const { return node().AsDouble(); }
    bool AsBool() const { return node().AsBool(); }

    // Writing: creates the path (objects for keys, arrays for indices; an
    // index equal to the count appends) and replaces the node at its end.
    // A path that runs into a leaf with text, a container of the other kind,
    // or an index beyond the end is refused with an error line, and the tree
    // is left as it was.
    Ref& operator=(JSONNode value);
    Ref& operator=(const Ref& other);  // copies the other path's node
    Ref& operator=(const std::string& text) { return *this = JSONNode(text); }
    Ref& operator=(const char* text) { return *this = JSONNode(text); }
    Ref& operator=(int value) { return *this = JSONNode(value); }
    Ref& operator=(float value) { return *this = JSONNode(value); }
    Ref& operator=(double value) { return *this = JSONNode(value); }
    Ref& operator=(bool value) { return *this = JSONNode(value); }
    // Appends to the array at the path (creating it when missing).
    void Add(JSONNode value);
    // The node at the path, created when missing; nullptr when refused.
    JSONNode* make();

    Ref(const Ref&) = default;

private:
    friend class JSONNode;
    using Step = std::variant<std::string, int>;
    Ref(JSONNode* root, std::vector<Step> path) : root_(root), path_(std::move(path)) {}

    JSONNode* root_;
    std::vector<Step> path_;
};
