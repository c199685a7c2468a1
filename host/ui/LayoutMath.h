// ui: small sums the four list layouts share: checking a pitch, sizing the item ring, turning a
// quotient into an entry index, and anchoring a rectangle at one point.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace lumen::layoutmath {

// Empty when `pitch` is a positive finite length; otherwise the reason, for the log line.
inline std::string PitchFault(const std::string& what, double pitch) {
    if (std::isfinite(pitch) && pitch > 0) return {};
    return "the pitch (" + what + ") is " + std::to_string(pitch) + ", not a positive length";
}

// Items for a window `length` long: `perRow` items in each of ceil(length / pitch) + 1 rows;
// a count past int32 comes back as -1 for the caller to refuse.
inline int32_t RingItems(double length, double pitch, int64_t perRow) {
    double rows = std::ceil(std::max(0.0, length) / pitch) + 1;
    double items = rows * static_cast<double>(perRow);
    if (!(items <= std::numeric_limits<int32_t>::max())) return -1;
    return static_cast<int32_t>(items);
}

// A whole, non-negative quotient as an entry index (saturating; a NaN is entry 0).
inline int32_t ToIndex(double whole) {
    if (!(whole >= 0)) return 0;
    if (whole >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(whole);
}

// The number of rings of `ringEntries` entries that take entry `idx` below `count`.
inline int64_t RingsBack(int64_t idx, int64_t count, int64_t ringEntries) {
    if (ringEntries <= 0 || idx < count) return 0;
    return (idx - count) / ringEntries + 1;
}

inline void Anchor(engine::ui::RectTransform* rect, engine::Vector2 point) {
    if (!rect) return;
    rect->SetAnchorMin(point);
    rect->SetAnchorMax(point);
    rect->SetPivot(point);
}

}  // namespace lumen::layoutmath
