/*
 * Holds a colour ramp as two independent key lists, samples it at a time, and converts it to and
 * from JSON. SetKeys clamps and sorts the keys, and Evaluate relies on that order when it walks
 * each list through the shared Sample template. Loading goes through SetKeys too, so keys from a
 * template follow the same rules as keys set in code.
 */
#include "engine/ui/Gradient.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::ui {

namespace {

// NaN needs its own test because std::clamp would let it through, and a NaN key time would break
// the ordering the sort depends on.
float Clamp01(float t) { return std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f); }

// The value of sorted keys at t: held before the first and after the last key; between two
// keys blended, or in Fixed mode the later key's value.
template <class Key, class Get>
auto Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get) {
    // The list must not be empty, which Evaluate checks before each call.
    if (t <= keys.front().time) return get(keys.front());
    for (size_t k = 1; k < keys.size(); ++k) {
        const Key& b = keys[k];
        // Stops at the first key at or after t. Two keys at 0.5 therefore make a hard step:
        // exactly 0.5 takes the earlier one, anything just above starts from the later one.
        if (t > b.time) continue;
        const Key& a = keys[k - 1];
        if (mode == GradientMode::Fixed) return get(b);
        float span = b.time - a.time;
        float f = span > 0 ? (t - a.time) / span : 1.0f;
        // With values 0 at time 0.2 and 1 at 0.6, t = 0.3 gives f = 0.25 and so 0.25; Fixed mode
        // would already have returned 1.
        return get(a) + (get(b) - get(a)) * f;
    }
    return get(keys.back());
}

// Gives a colour the same arithmetic as a float, so one Sample serves both lists, and leaves out
// the colour key's own alpha.
struct Rgb {
    float r, g, b;
    Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
};

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    if (colorKeys.size() > MAX_KEYS || alphaKeys.size() > MAX_KEYS)
        throw std::invalid_argument("a gradient has at most 8 colour keys and 8 alpha keys");
    for (auto& k : colorKeys) k.time = Clamp01(k.time);
    for (auto& k : alphaKeys) k.time = Clamp01(k.time);
    // The sort is stable because the order of keys with equal times decides which side of a step
    // each one colours.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    mColorKeys = std::move(colorKeys);
    mAlphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    float t = Clamp01(time);
    Rgb rgb{1, 1, 1};
    if (!mColorKeys.empty())
        rgb = Sample(mColorKeys, t, mMode, [](const GradientColorKey& k) { return Rgb{k.color.r, k.color.g, k.color.b}; });
    float a = 1;
    if (!mAlphaKeys.empty()) a = Sample(mAlphaKeys, t, mMode, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, a};
}

}  // namespace engine::ui

namespace engine {

nlohmann::json FieldCodec<ui::Gradient>::Save(const ui::Gradient& g, SaveContext& ctx) {
    nlohmann::json colors = nlohmann::json::array(), alphas = nlohmann::json::array();
    for (const auto& k : g.colorKeys())
        colors.push_back({{"color", FieldCodec<Color>::Save(k.color, ctx)}, {"time", k.time}});
    for (const auto& k : g.alphaKeys()) alphas.push_back({{"alpha", k.alpha}, {"time", k.time}});
    return {{"colorKeys", colors}, {"alphaKeys", alphas}, {"mode", static_cast<int>(g.mode())}};
}

void FieldCodec<ui::Gradient>::Load(ui::Gradient& g, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ThrowFieldError("a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}", j);
    // A missing list yields null and ends up as no keys, not as the keys g had before. The pointer
    // refers into j, so nothing is copied.
    auto list = [&](const char* key) -> const nlohmann::json* {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_array() || it->size() > ui::Gradient::MAX_KEYS) ThrowFieldError("a list of at most 8 keys", *it);
        return &*it;
    };
    auto time = [&](const nlohmann::json& k) {
        float t = 0;
        if (auto it = k.find("time"); it != k.end()) FieldCodec<float>::Load(t, *it, ctx);
        return t;
    };
    std::vector<ui::GradientColorKey> colors;
    std::vector<ui::GradientAlphaKey> alphas;
    if (const auto* c = list("colorKeys"))
        for (const auto& k : *c) {
            if (!k.is_object() || !k.contains("color")) ThrowFieldError("a colour key {\"color\": ..., \"time\": t}", k);
            ui::GradientColorKey key;
            FieldCodec<Color>::Load(key.color, k["color"], ctx);
            key.time = time(k);
            colors.push_back(key);
        }
    if (const auto* a = list("alphaKeys"))
        for (const auto& k : *a) {
            if (!k.is_object() || !k.contains("alpha")) ThrowFieldError("an alpha key {\"alpha\": a, \"time\": t}", k);
            ui::GradientAlphaKey key;
            FieldCodec<float>::Load(key.alpha, k["alpha"], ctx);
            key.time = time(k);
            alphas.push_back(key);
        }
    ui::GradientMode mode = ui::GradientMode::Blend;
    if (auto it = j.find("mode"); it != j.end()) {
        // The integer test comes first, so get<int> is not tried on a string or an object.
        if (!it->is_number_integer() || (it->get<int>() != 0 && it->get<int>() != 1))
            ThrowFieldError("mode 0 (blend) or 1 (fixed)", *it);
        mode = static_cast<ui::GradientMode>(it->get<int>());
    }
    // g is changed only here, after everything has been read, so an exception from a bad field
    // leaves the old gradient whole. A missing mode resets it to Blend.
    g.SetKeys(std::move(colors), std::move(alphas));
    g.SetMode(mode);
}

}  // namespace engine
