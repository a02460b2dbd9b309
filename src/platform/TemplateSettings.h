#pragma once
// Reading one JSON object of a template (a node, a collider, a component's
// settings) with the template rules: an absent key keeps the field's default;
// a value of the wrong kind is logged as an error naming the template, the
// object and the key, and also keeps the default; keys nobody read are
// logged as warnings (a misspelt "colour" shows up instead of being ignored).
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace qm {

class TemplateSettings {
public:
    // `where` starts every log line: "Template 'monster/soldier': Dummy3D: SphereCollider".
    TemplateSettings(const nlohmann::json& object, std::string where);

    const std::string& where() const { return where_; }
    bool has(std::string_view key) const;
    // The raw value, or nullptr when absent; counts as read.
    const nlohmann::json* get(std::string_view key) const;
    // The whole object, every key counted as read (for settings read by hand).
    const nlohmann::json& json() const;

    // Each returns true when the key was present and good.
    bool read(std::string_view key, float& field) const;
    bool read(std::string_view key, int& field) const;
    bool read(std::string_view key, bool& field) const;
    bool read(std::string_view key, std::string& field) const;
    bool read(std::string_view key, Vector2& field) const;
    bool read(std::string_view key, Vector3& field) const;
    // "#rrggbb", "#rrggbbaa" (sRGB, as colour pickers show them) or
    // [r, g, b] / [r, g, b, a] (linear, 0..1). Gives linear RGBA.
    bool readColor(std::string_view key, Vector4& field) const;
    // A number (min = max) or [min, max].
    bool readRange(std::string_view key, float& min, float& max) const;
    // A number that sizes what the game allocates or does each frame (a
    // count, a rate): one outside [lo, hi] is cut to the nearer limit with a
    // warning, so one edited template can't exhaust the device.
    bool readClamped(std::string_view key, int& field, int lo, int hi) const;
    bool readClamped(std::string_view key, float& field, float lo, float hi) const;
    // One of the named choices, by its name.
    template <class E>
    bool readChoice(std::string_view key, E& field, std::initializer_list<std::pair<std::string_view, E>> choices) const;

    // Logs "<where>: <message>" as an error.
    void error(std::string_view message) const;
    void warning(std::string_view message) const;
    // Logs a warning for every key not read so far.
    void warnUnread() const;

    // Colour text or array to linear RGBA; false when it is neither.
    static bool parseColor(const nlohmann::json& value, Vector4& out);

private:
    void wrongKind(std::string_view key, std::string_view expected) const;
    template <glm::length_t N>
    bool readVector(std::string_view key, glm::vec<N, float>& field, std::string_view shape) const;
    const nlohmann::json& object_;
    std::string where_;
    mutable std::set<std::string, std::less<>> read_;
};

template <class E>
bool TemplateSettings::readChoice(std::string_view key, E& field,
                                  std::initializer_list<std::pair<std::string_view, E>> choices) const {
    std::string text;
    if (!has(key)) return false;
    if (!read(key, text)) return false;
    for (const auto& [name, value] : choices)
        if (name == text) {
            field = value;
            return true;
        }
    std::string names;
    for (const auto& [name, value] : choices) names += (names.empty() ? "" : ", ") + std::string(name);
    error("'" + std::string(key) + "' is \"" + text + "\", not one of " + names);
    return false;
}

} // namespace qm
