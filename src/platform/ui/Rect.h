#pragma once
// An axis-aligned rectangle: x, y is the bottom-left corner (y goes up, as
// everywhere in the interface), width and height its extent.
#include <algorithm>

#include "platform/Math.h"

namespace qm::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect fromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool empty() const { return !(width > 0) || !(height > 0); }

    // Edges count as inside, so a point on the border between two
    // neighbouring buttons hits the later (upper) one.
    bool contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    bool overlaps(const Rect& o) const {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    // The common part; empty (zero size) when they do not meet.
    Rect intersect(const Rect& o) const {
        const Vector2 lo = glm::max(min(), o.min());
        const Vector2 hi = glm::max(lo, glm::min(max(), o.max()));
        return fromMinMax(lo, hi);
    }
    Rect scaled(float s) const { return {x * s, y * s, width * s, height * s}; }

    bool operator==(const Rect&) const = default;
};

} // namespace qm::ui
