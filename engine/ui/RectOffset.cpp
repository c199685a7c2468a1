/*
 * Reads insets from JSON, given as an array by position or as an object by key, with one field
 * order serving both. Another shape is reported as a field error.
 */
#include "engine/ui/RectOffset.h"

#include <array>

namespace engine {

void FieldCodec<ui::RectOffset>::Load(ui::RectOffset& o, const nlohmann::json& j, LoadContext& ctx) {
    static constexpr std::array<const char*, 4> keys{"left", "right", "top", "bottom"};
    std::array<int32_t*, 4> out{&o.left, &o.right, &o.top, &o.bottom};
    // Values are gathered in a temporary and copied out last, so an error thrown midway leaves `o`
    // unchanged.
    ui::RectOffset v;
    std::array<int32_t*, 4> into{&v.left, &v.right, &v.top, &v.bottom};
    if (j.is_array()) {
        if (j.size() != 4) ThrowFieldError("[left, right, top, bottom]", j);
        for (size_t k = 0; k < 4; ++k) FieldCodec<int32_t>::Load(*into[k], j[k], ctx);
    } else if (j.is_object()) {
        // Keys left out stay 0, as a new offset has them.
        for (size_t k = 0; k < 4; ++k)
            if (auto it = j.find(keys[k]); it != j.end()) FieldCodec<int32_t>::Load(*into[k], *it, ctx);
    } else {
        ThrowFieldError("[left, right, top, bottom]", j);
    }
    for (size_t k = 0; k < 4; ++k) *out[k] = *into[k];
}

}  // namespace engine
