// ui: insets from the four edges of a rectangle, in whole units (a list's or a scratch card's
// padding). Templates write it as [left, right, top, bottom] or as an object with those keys.
#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

namespace engine::ui {

struct RectOffset {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    constexpr RectOffset() = default;
    constexpr RectOffset(int32_t l, int32_t r, int32_t t, int32_t b) : left(l), right(r), top(t), bottom(b) {}
    constexpr bool operator==(const RectOffset&) const = default;
    // Summed in 64 bits so insets near the limits cannot wrap.
    constexpr int64_t horizontal() const { return static_cast<int64_t>(left) + right; }
    constexpr int64_t vertical() const { return static_cast<int64_t>(top) + bottom; }
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldCodec<ui::RectOffset> {
    static nlohmann::json Save(const ui::RectOffset& o, SaveContext&) { return {o.left, o.right, o.top, o.bottom}; }
    static void Load(ui::RectOffset& o, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
