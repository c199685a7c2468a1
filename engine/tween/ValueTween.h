// tween: a tween of a value reached through a getter/setter pair: float, int, 2D and 3D vectors
// and colours. The getter is read once at the start; the setter gets every intermediate value.
#pragma once
#include <cmath>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

// How each value type moves from a to b at eased progress t.
template <class T>
struct Interpolate;

template <>
struct Interpolate<float> {
    static float At(float a, float b, float t, bool snap) {
        float v = a + (b - a) * t;
        return snap ? std::nearbyint(v) : v;
    }
};
template <>
struct Interpolate<int> {
    // Whole numbers at every step, halves to the even neighbour.
    static int At(int a, int b, float t, bool) {
        return static_cast<int>(std::nearbyint(a + (static_cast<double>(b) - a) * t));
    }
};
template <>
struct Interpolate<Vector2> {
    static Vector2 At(Vector2 a, Vector2 b, float t, bool snap) {
        return {Interpolate<float>::At(a.x, b.x, t, snap), Interpolate<float>::At(a.y, b.y, t, snap)};
    }
};
template <>
struct Interpolate<Vector3> {
    static Vector3 At(Vector3 a, Vector3 b, float t, bool snap) {
        return {Interpolate<float>::At(a.x, b.x, t, snap), Interpolate<float>::At(a.y, b.y, t, snap),
                Interpolate<float>::At(a.z, b.z, t, snap)};
    }
};
template <>
struct Interpolate<Color> {
    static Color At(Color a, Color b, float t, bool) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, T endValue, float duration)
        : Tween(duration), mGetter(std::move(getter)), mSetter(std::move(setter)), mEnd(endValue) {}

    // Rounds intermediate values to whole numbers (pixel-exact moves).
    ValueTween& SetSnapping(bool snapping) {
        mSnapping = snapping;
        return *this;
    }
    // Valid once the tween has started.
    T startValue() const { return mStart; }
    T endValue() const { return mEnd; }

protected:
    void Startup() override { mStart = mGetter(); }
    void Apply(float t) override { mSetter(Interpolate<T>::At(mStart, mEnd, t, mSnapping)); }

private:
    Getter mGetter;
    Setter mSetter;
    T mStart{};
    T mEnd;
    bool mSnapping = false;
};

}  // namespace engine::tween
