// ui: a colour ramp over the parameter range 0..1, made of colour keys and alpha keys (at most
// eight of each, as authoring tools offer), blended between keys or held at each key.
// Templates write it as {"colorKeys": [{"color": ..., "time": t}], "alphaKeys": [{"alpha": a,
// "time": t}], "mode": 0}.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/FieldCodec.h"

namespace engine::ui {

struct GradientColorKey {
    Color color;  // alpha ignored: alpha comes from the alpha keys
    float time = 0;
    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
public:
    static constexpr size_t MAX_KEYS = 8;

    Gradient() = default;
    // Keys are kept sorted by time (times clamped to 0..1). More than MAX_KEYS of either kind
    // throws std::invalid_argument and keeps the old keys.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return mColorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return mAlphaKeys; }
    GradientMode mode() const { return mMode; }
    void SetMode(GradientMode m) { mMode = m; }

    // The colour at `time`, clamped to 0..1 (a time that is not a number reads as 0). Without
    // colour keys the colour is white, without alpha keys the alpha is 1.
    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> mColorKeys;
    std::vector<GradientAlphaKey> mAlphaKeys;
    GradientMode mMode = GradientMode::Blend;
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldCodec<ui::Gradient> {
    static nlohmann::json Save(const ui::Gradient& g, SaveContext& ctx);
    static void Load(ui::Gradient& g, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace engine
