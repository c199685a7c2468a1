// Script bindings of the engine's value types: tables with fields and a metatable of operators.
#include <fmt/format.h>

#include "engine/lua/EngineBindings.h"
#include "engine/lua/Lua.h"

namespace engine::lua {

namespace {

// Fixes two decimals for the text forms below: 3 gives 3.00 and 0.126 gives 0.13. Values that
// differ by less can print alike and still compare as different, so the text is for display and
// not for comparison.
std::string Num(float v) { return fmt::format("{:.2f}", v); }

}  // namespace

// Registers every type through the same builder calls. Lambdas take their operands by value, so an
// operator works on copies and returns a new value. Where a name is registered twice, the
// overloads differ in the number or types of their arguments.
void BindValueTypes(LuaBinder& b) {
    // Two __mul entries are needed because Lua keeps the operand order: v * 2 arrives as vector
    // then number, and 2 * v as number then vector. Dot is written out here, so (1, 2) and (3, 4)
    // give 3 + 8 = 11. Set ignores the old components and carries the new ones in its return
    // value, since it works on a copy.
    b.Value<Vector2>("Engine.Vector2")
        .Static("New", [](float x, float y) { return Vector2{x, y}; }, {"x", "y"})
        .StaticReadOnly("zero", [] { return Vector2::zero(); })
        .StaticReadOnly("one", [] { return Vector2::one(); })
        .StaticReadOnly("up", [] { return Vector2{0, 1}; })
        .StaticReadOnly("right", [] { return Vector2{1, 0}; })
        .Static("Distance", &Vector2::Distance, {"a", "b"})
        .Static("Lerp", &Vector2::Lerp, {"a", "b", "t"})
        .Static("Scale", [](Vector2 a, Vector2 c) { return Vector2::Scale(a, c); }, {"a", "b"})
        .Static("Dot", [](Vector2 a, Vector2 c) { return a.x * c.x + a.y * c.y; }, {"a", "b"})
        .ReadOnly("magnitude", [](Vector2 v) { return v.magnitude(); })
        .ReadOnly("normalized", [](Vector2 v) {
            // The length is computed once and used for both the test and the division.
            float m = v.magnitude();
            // The threshold keeps a zero or tiny vector from being divided by a length near zero;
            // such input yields Vector2{}. For (3, 4) the length is 5 and the result is (0.6,
            // 0.8).
            return m > 1e-6f ? v / m : Vector2{};
        })
        .Method("Set", [](Vector2, float x, float y) { return Vector2{x, y}; }, {"x", "y"})
        .Meta("__add", [](Vector2 a, Vector2 c) { return a + c; })
        .Meta("__sub", [](Vector2 a, Vector2 c) { return a - c; })
        .Meta("__unm", [](Vector2 a) { return -a; })
        .Meta("__mul", [](Vector2 a, float s) { return a * s; })
        .Meta("__mul", [](float s, Vector2 a) { return a * s; })
        .Meta("__div", [](Vector2 a, float s) { return a / s; })
        .Meta("__eq", [](Vector2 a, Vector2 c) { return a == c; })
        .Meta("__tostring", [](Vector2 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ")"; });

    // The two-argument New fills z with 0, so New(1, 2) is (1, 2, 0). The direction constants take
    // y as up and positive z as forward. Unlike Vector2, normalized leaves the treatment of short
    // vectors to Vector3 itself. As there, both operand orders of scaling are registered, and Set
    // builds its result from the arguments alone.
    b.Value<Vector3>("Engine.Vector3")
        .Static("New", [](float x, float y, float z) { return Vector3{x, y, z}; }, {"x", "y", "z"})
        .Static("New", [](float x, float y) { return Vector3{x, y, 0}; }, {"x", "y"})
        .StaticReadOnly("zero", [] { return Vector3::zero(); })
        .StaticReadOnly("one", [] { return Vector3::one(); })
        .StaticReadOnly("up", [] { return Vector3{0, 1, 0}; })
        .StaticReadOnly("down", [] { return Vector3{0, -1, 0}; })
        .StaticReadOnly("left", [] { return Vector3{-1, 0, 0}; })
        .StaticReadOnly("right", [] { return Vector3{1, 0, 0}; })
        .StaticReadOnly("forward", [] { return Vector3{0, 0, 1}; })
        .StaticReadOnly("back", [] { return Vector3{0, 0, -1}; })
        .Static("Distance", &Vector3::Distance, {"a", "b"})
        .Static("Dot", &Vector3::Dot, {"a", "b"})
        .Static("Cross", &Vector3::Cross, {"a", "b"})
        .Static("Lerp", &Vector3::Lerp, {"a", "b", "t"})
        .Static("Scale", [](Vector3 a, Vector3 c) { return Vector3::Scale(a, c); }, {"a", "b"})
        .ReadOnly("magnitude", [](Vector3 v) { return v.magnitude(); })
        .ReadOnly("normalized", [](Vector3 v) { return v.normalized(); })
        .Method("Set", [](Vector3, float x, float y, float z) { return Vector3{x, y, z}; }, {"x", "y", "z"})
        .Meta("__add", [](Vector3 a, Vector3 c) { return a + c; })
        .Meta("__sub", [](Vector3 a, Vector3 c) { return a - c; })
        .Meta("__unm", [](Vector3 a) { return -a; })
        .Meta("__mul", [](Vector3 a, float s) { return a * s; })
        .Meta("__mul", [](float s, Vector3 a) { return a * s; })
        .Meta("__div", [](Vector3 a, float s) { return a / s; })
        .Meta("__eq", [](Vector3 a, Vector3 c) { return a == c; })
        .Meta("__tostring",
              [](Vector3 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")"; });

    // Has no arithmetic metamethods: scripts can build, compare and print a Vector4, but adding or
    // scaling one takes work on its components.
    b.Value<Vector4>("Engine.Vector4")
        .Static("New", [](float x, float y, float z, float w) { return Vector4{x, y, z, w}; }, {"x", "y", "z", "w"})
        .StaticReadOnly("zero", [] { return Vector4{}; })
        .Meta("__eq", [](Vector4 a, Vector4 c) { return a == c; })
        .Meta("__tostring", [](Vector4 v) {
            // All four components go through Num, so 1, 2, 3, 4 prints as (1.00, 2.00, 3.00,
            // 4.00).
            return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ", " + Num(v.w) + ")";
        });

    // Euler accepts three numbers or one Vector3 of degrees. The product has two overloads chosen
    // by the right operand: a quaternion gives the combined rotation, a Vector3 gives the rotated
    // vector. The quaternion stands on the left in both, so vector * quaternion has no entry, and
    // swapping two rotations generally changes the result.
    b.Value<Quaternion>("Engine.Quaternion")
        .Static("New", [](float x, float y, float z, float w) { return Quaternion{x, y, z, w}; }, {"x", "y", "z", "w"})
        .StaticReadOnly("identity", [] { return Quaternion::identity(); })
        .Static("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); }, {"x", "y", "z"})
        .Static("Euler", [](Vector3 deg) { return Quaternion::Euler(deg); }, {"euler"})
        .Static("AngleAxis", &Quaternion::AngleAxis, {"angle", "axis"})
        .Static("Angle", &Quaternion::Angle, {"a", "b"})
        .Static("Dot", &Quaternion::Dot, {"a", "b"})
        .Static("Inverse", [](Quaternion q) { return q.Inverse(); }, {"rotation"})
        .ReadOnly("eulerAngles", [](Quaternion q) { return q.eulerAngles(); })
        .Meta("__mul", [](Quaternion a, Quaternion c) { return a * c; })
        .Meta("__mul", [](Quaternion a, Vector3 v) { return a * v; })
        .Meta("__eq", [](Quaternion a, Quaternion c) { return a == c; })
        .Meta("__tostring", [](Quaternion q) {
            // The scalar part w comes last, as in New, so the identity prints as (0.00, 0.00,
            // 0.00, 1.00).
            return "(" + Num(q.x) + ", " + Num(q.y) + ", " + Num(q.z) + ", " + Num(q.w) + ")";
        });

    // The three-argument New sets alpha to 1, so a colour given without alpha is opaque.
    // Multiplication is registered for two colours and not for a colour and a number. The C++
    // parameter for blue is bl because b is the binder.
    b.Value<Color>("Engine.Color")
        .Static("New", [](float r, float g, float bl, float a) { return Color{r, g, bl, a}; }, {"r", "g", "b", "a"})
        .Static("New", [](float r, float g, float bl) { return Color{r, g, bl, 1}; }, {"r", "g", "b"})
        .StaticReadOnly("white", [] { return Color::white(); })
        .StaticReadOnly("black", [] { return Color::black(); })
        .StaticReadOnly("red", [] { return Color::red(); })
        .StaticReadOnly("green", [] { return Color::green(); })
        .StaticReadOnly("blue", [] { return Color::blue(); })
        .StaticReadOnly("clear", [] { return Color::clear(); })
        .Meta("__mul", [](Color a, Color c) { return a * c; })
        .Meta("__eq", [](Color a, Color c) { return a == c; })
        .Meta("__tostring", [](Color c) {
            // Uses three decimals instead of Num's two: 1, 0.5, 0, 1 prints as RGBA(1.000, 0.500,
            // 0.000, 1.000).
            return "RGBA(" + fmt::format("{:.3f}, {:.3f}, {:.3f}, {:.3f}", c.r, c.g, c.b, c.a) + ")";
        });

    // New takes a position and a size, not two corners. The edges, corners, size and centre are
    // read-only views worked out by Rect, so scripts cannot move a rectangle by assigning one of
    // them. Contains takes a point and Overlaps another Rect.
    b.Value<Rect>("Engine.Rect")
        .Static("New", [](float x, float y, float w, float h) { return Rect{x, y, w, h}; }, {"x", "y", "width", "height"})
        .ReadOnly("xMin", &Rect::xMin)
        .ReadOnly("yMin", &Rect::yMin)
        .ReadOnly("xMax", &Rect::xMax)
        .ReadOnly("yMax", &Rect::yMax)
        .ReadOnly("min", &Rect::min)
        .ReadOnly("max", &Rect::max)
        .ReadOnly("size", &Rect::size)
        .ReadOnly("center", &Rect::center)
        .Method("Contains", [](Rect r, Vector2 p) { return r.Contains(p); }, {"point"})
        .Method("Overlaps", [](Rect r, Rect o) { return r.Overlaps(o); }, {"other"})
        .Meta("__eq", [](Rect a, Rect c) { return a == c; })
        .Meta("__tostring", [](Rect r) {
            // Prints position and size, the same four numbers that New takes: (x:1.00, y:2.00,
            // width:3.00, height:4.00).
            return "(x:" + Num(r.x) + ", y:" + Num(r.y) + ", width:" + Num(r.width) + ", height:" + Num(r.height) + ")";
        });
}

}  // namespace engine::lua
