/*
 * Turns the values of one JSON object into typed fields, logging what doesn't fit under the
 * object's own prefix. Typed reads fetch the value through get, check its kind and assign the
 * caller's field only once the value is accepted, so a field's starting value serves as its
 * default. The calls share a set of keys already asked for, which changes even though the methods
 * are const. warnUnread compares the object with that set, so it belongs after the last read.
 */
#include "platform/TemplateSettings.h"

#include <cmath>
#include <cstdio>

#include "platform/Log.h"

namespace qm {

namespace {

// Returns 0 to 15, or -1 for a character that is not a hex digit, which makes parseColor reject
// the whole text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The standard sRGB curve for a channel in 0..1: a short straight piece near black, a power curve
// above it.
float srgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Accepts only an array of exactly count numbers. The size is checked before anything is written,
// but a wrong element later on leaves out partly filled, so callers pass a scratch array.
bool numbers(const nlohmann::json& v, size_t count, float* out) {
    if (!v.is_array() || v.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

} // namespace

// Keeps a reference to the JSON, not a copy, so the parsed object must outlive this reader.
TemplateSettings::TemplateSettings(const nlohmann::json& object, std::string where)
    : object_(object), where_(std::move(where)) {}

// Doesn't mark the key as read: a key that is only tested here is still reported by warnUnread.
bool TemplateSettings::has(std::string_view key) const {
    return object_.is_object() && object_.contains(key);
}

const nlohmann::json* TemplateSettings::get(std::string_view key) const {
    if (!has(key)) return nullptr;
    // Marked before the caller checks the kind, so a bad value gives one error and no "unknown
    // key" warning as well.
    read_.emplace(key);
    return &object_.find(key).value();
}

const nlohmann::json& TemplateSettings::json() const {
    if (object_.is_object())
        for (auto it = object_.begin(); it != object_.end(); ++it) read_.insert(it.key());
    return object_;
}

void TemplateSettings::error(std::string_view message) const { Log::error(where_ + ": " + std::string(message)); }
void TemplateSettings::warning(std::string_view message) const { Log::warning(where_ + ": " + std::string(message)); }

void TemplateSettings::wrongKind(std::string_view key, std::string_view expected) const {
    error("'" + std::string(key) + "' should be " + std::string(expected));
}

bool TemplateSettings::read(std::string_view key, float& field) const {
    const nlohmann::json* v = get(key);
    if (!v) return false;
    if (!v->is_number()) {
        wrongKind(key, "a number");
        return false;
    }
    field = v->get<float>();
    return true;
}

bool TemplateSettings::read(std::string_view key, int& field) const {
    const nlohmann::json* v = get(key);
    if (!v) return false;
    if (v->is_number_integer()) {
        const long long n = v->get<long long>();
        if (n >= -2147483647LL - 1 && n <= 2147483647LL) {
            field = static_cast<int>(n);
            return true;
        }
    }
    // 3.0 is a whole number too; 2.5 is not.
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // The range is tested before the cast because converting a double that doesn't fit an int
        // is undefined.
        if (std::floor(d) == d && std::abs(d) < 2147483647.0) {
            field = static_cast<int>(d);
            return true;
        }
    }
    wrongKind(key, "a whole number");
    return false;
}

namespace {

// Up to 15 significant digits without trailing zeros: 0.5 prints as 0.5 and 3e9 as 3000000000.
std::string numberText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

} // namespace

bool TemplateSettings::readClamped(std::string_view key, int& field, int lo, int hi) const {
    const nlohmann::json* v = get(key);
    if (!v) return false;
    // Whole numbers beyond the int range are still whole numbers: cut them too.
    if (v->is_number() && std::floor(v->get<double>()) == v->get<double>()) {
        // Compared as a double, so nothing has to fit an int first: with limits 0 and 1000, 3e9
        // becomes 1000 and the call returns true. A fraction such as 2.5 skips this block and is
        // refused by read below, even when it lies outside the limits.
        const double d = v->get<double>();
        if (d < lo || d > hi) {
            const int cut = d < lo ? lo : hi;
            warning("'" + std::string(key) + "' is " + numberText(d) + ", " + (d < lo ? "below" : "above") +
                    " the limit " + std::to_string(cut) + "; cut to " + std::to_string(cut));
            field = cut;
            return true;
        }
    }
    int n = field;
    if (!read(key, n)) return false;
    field = n;
    return true;
}

bool TemplateSettings::readClamped(std::string_view key, float& field, float lo, float hi) const {
    float f = field;
    if (!read(key, f)) return false;
    if (f < lo || f > hi) {
        const float cut = f < lo ? lo : hi;
        // The value is fetched again as a double so the log shows it as written: 0.1 would print
        // as 0.100000001490116 after passing through a float.
        warning("'" + std::string(key) + "' is " + numberText(get(key)->get<double>()) + ", " +
                (f < lo ? "below" : "above") + " the limit " + numberText(cut) + "; cut to " + numberText(cut));
        f = cut;
    }
    field = f;
    return true;
}

bool TemplateSettings::read(std::string_view key, bool& field) const {
    const nlohmann::json* v = get(key);
    if (!v) return false;
    if (!v->is_boolean()) {
        wrongKind(key, "true or false");
        return false;
    }
    field = v->get<bool>();
    return true;
}

bool TemplateSettings::read(std::string_view key, std::string& field) const {
    const nlohmann::json* v = get(key);
    if (!v) return false;
    if (!v->is_string()) {
        wrongKind(key, "a text");
        return false;
    }
    field = v->get<std::string>();
    return true;
}

template <glm::length_t N>
bool TemplateSettings::readVector(std::string_view key, glm::vec<N, float>& field, std::string_view shape) const {
    const nlohmann::json* v = get(key);
    if (!v) return false;
    // Filled apart from field, so [1, "a", 3] leaves the vector untouched instead of changing only
    // x.
    float f[N];
    if (!numbers(*v, N, f)) {
        wrongKind(key, shape);
        return false;
    }
    for (glm::length_t i = 0; i < N; ++i) field[i] = f[i];
    return true;
}

bool TemplateSettings::read(std::string_view key, Vector2& field) const { return readVector(key, field, "[x, y]"); }

bool TemplateSettings::read(std::string_view key, Vector3& field) const {
    return readVector(key, field, "[x, y, z]");
}

bool TemplateSettings::parseColor(const nlohmann::json& v, Vector4& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Only 7 or 9 characters pass, so the loop below always finds whole digit pairs and s[i +
        // 1] stays inside the text.
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        // Alpha is coverage, not light, so it skips the curve. In "#e0c05080" red e0 is 14 * 16 +
        // 0 = 224, 224 / 255 = 0.878, about 0.745 linear; alpha 80 is 128 / 255 = 0.502 and stays
        // so.
        out = {srgbToLinear(c[0]), srgbToLinear(c[1]), srgbToLinear(c[2]), c[3]};
        return true;
    }
    float f[4] = {0, 0, 0, 1};
    // A three-element array fails the first call on size alone, before any write, so f[3] keeps
    // its 1 and the colour is opaque.
    if (numbers(v, 4, f) || numbers(v, 3, f)) {
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return false;
}

bool TemplateSettings::readColor(std::string_view key, Vector4& field) const {
    const nlohmann::json* v = get(key);
    if (!v) return false;
    Vector4 c;
    if (!parseColor(*v, c)) {
        wrongKind(key, "a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
        return false;
    }
    field = c;
    return true;
}

bool TemplateSettings::readRange(std::string_view key, float& min, float& max) const {
    const nlohmann::json* v = get(key);
    if (!v) return false;
    float f[2];
    if (v->is_number()) {
        min = max = v->get<float>();
        return true;
    }
    if (!numbers(*v, 2, f)) {
        wrongKind(key, "a number or [min, max]");
        return false;
    }
    // The pair may come in either order: [0.8, 0.4] gives min 0.4 and max 0.8.
    min = std::min(f[0], f[1]);
    max = std::max(f[0], f[1]);
    return true;
}

// Looks at this object's own keys only; nested objects need a reader of their own. Logs nothing
// after json(), which marks every key.
void TemplateSettings::warnUnread() const {
    if (!object_.is_object()) return;
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!read_.contains(it.key())) warning("unknown key '" + it.key() + "' ignored");
}

} // namespace qm
