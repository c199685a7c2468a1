// Script bindings of the engine's value types: tables with fields and a metatable of operators.
#include <fmt/format.h>

#include "engine/lua/Lua.h"

namespace engine::lua {

// Registers the value types Vector2, Vector3, Vector4, Quaternion, Color and Rect on the given
// binder, one chain per type. Their fields get descriptions, while constructors, constants,
// derived values and operators are added as functions. A Doc call belongs to the entry before it,
// and a name registered twice is an overload, as with the two forms of __mul. The operator lambdas
// take their operands by value and answer a new value, so an operator leaves its operands as they
// were. The core module's descriptor names this function ahead of BindCore.
void BindValueTypes(LuaBinder& b) {
    // Dot and normalized are worked out in the lambdas, since the C++ Vector2 has neither; Dot of
    // (1, 2) and (3, 4) is 3 + 8 = 11. Multiplication is registered once for each order of
    // operands, so v * 2 and 2 * v both work, while division takes the vector on the left. __eq is
    // exact but __tostring rounds: (0.001, 0) prints as (0.00, 0.00) and still differs from zero.
    b.Value<Vector2>("Engine.Vector2")
        .Doc("A 2D vector value (x, y), copied on assignment.")
        .FieldDoc("x", "The horizontal component.")
        .FieldDoc("y", "The vertical component.")
        .Static("New",
                [](float x, float y) {
                    return Vector2{x, y};
                },
                {"x", "y"})
        .Doc("Makes a vector from its x and y components.")
        .StaticReadOnly("zero", [] { return Vector2::zero(); })
        .Doc("The vector (0, 0).")
        .StaticReadOnly("one", [] { return Vector2::one(); })
        .Doc("The vector (1, 1).")
        .StaticReadOnly("up",
                        [] {
                            // Built in place because the C++ Vector2 has zero() and one() but no
                            // direction constants; the same goes for right.
                            return Vector2{0, 1};
                        })
        .Doc("The vector (0, 1), pointing up.")
        .StaticReadOnly("right",
                        [] {
                            return Vector2{1, 0};
                        })
        .Doc("The vector (1, 0), pointing right.")
        .Static("Distance", &Vector2::Distance, {"a", "b"})
        .Doc("The distance between the points a and b.")
        .Static("Lerp", &Vector2::Lerp, {"a", "b", "t"})
        .Doc("The point the fraction t of the way from a to b; t is not clamped.")
        .Static("Scale", [](Vector2 a, Vector2 c) { return Vector2::Scale(a, c); }, {"a", "b"})
        .Doc("Multiplies two vectors component by component.")
        .Static("Dot", [](Vector2 a, Vector2 c) { return a.x * c.x + a.y * c.y; }, {"a", "b"})
        .Doc("The dot product of a and b.")
        .ReadOnly("magnitude", [](Vector2 v) { return v.magnitude(); })
        .Doc("The vector's length.")
        .ReadOnly("normalized",
                  [](Vector2 v) {
                      float m = v.magnitude();
                      // The bound avoids dividing by a length of zero or almost zero. (3, 4) has
                      // length 5 and gives (0.6, 0.8); (0, 0) gives (0, 0) and not NaN.
                      // Vector3::normalized uses the same bound, so both types treat tiny vectors
                      // alike.
                      return m > 1e-6f ? v / m : Vector2{};
                  })
        .Doc("The vector scaled to length 1; (0, 0) for a vector of almost no length.")
        .Method("Set",
                [](Vector2, float x, float y) {
                    // The receiver is an unnamed parameter that is not used. A bare v:Set(1, 2)
                    // therefore has no effect; the script has to keep the answer, as in v =
                    // v:Set(1, 2).
                    return Vector2{x, y};
                },
                {"x", "y"})
        .Doc("Answers a new vector (x, y); the vector it is called on is left unchanged.")
        .Meta("__add", [](Vector2 a, Vector2 c) { return a + c; })
        .Doc("Adds two vectors component by component.")
        .Meta("__sub", [](Vector2 a, Vector2 c) { return a - c; })
        .Doc("Subtracts the second vector from the first, component by component.")
        .Meta("__unm", [](Vector2 a) { return -a; })
        .Doc("The vector pointing the opposite way.")
        .Meta("__mul", [](Vector2 a, float s) { return a * s; })
        .Doc("Multiplies the vector by a number, on either side.")
        .Meta("__mul", [](float s, Vector2 a) { return a * s; })
        .Meta("__div", [](Vector2 a, float s) { return a / s; })
        .Doc("Divides the vector by a number.")
        .Meta("__eq", [](Vector2 a, Vector2 c) { return a == c; })
        .Doc("True when both components are exactly equal.")
        .Meta("__tostring", [](Vector2 v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); })
        .Doc("The vector as text with two decimals, such as (1.00, 2.00).");

    // Unlike Vector2, the C++ type has its own Dot, Cross and normalized, so those entries forward
    // to it and a change there reaches scripts as well. Scripts get the same operators as for
    // Vector2: multiplication by a number on either side, division by a number on the right, and
    // exact equality.
    b.Value<Vector3>("Engine.Vector3")
        .Doc("A 3D vector value (x, y, z), copied on assignment.")
        .FieldDoc("x", "The x component.")
        .FieldDoc("y", "The y component.")
        .FieldDoc("z", "The z component (depth; 0 for UI positions).")
        .Static("New",
                [](float x, float y, float z) {
                    return Vector3{x, y, z};
                },
                {"x", "y", "z"})
        .Doc("Makes a vector from x, y and z; z is 0 when left out.")
        .Static("New",
                [](float x, float y) {
                    // Gives scripts the two-argument form with z at 0, matching the default of the
                    // C++ constructor. It is an entry of its own because the lambda above has a
                    // fixed list of three parameters.
                    return Vector3{x, y, 0};
                },
                {"x", "y"})
        .StaticReadOnly("zero", [] { return Vector3::zero(); })
        .Doc("The vector (0, 0, 0).")
        .StaticReadOnly("one", [] { return Vector3::one(); })
        .Doc("The vector (1, 1, 1).")
        .StaticReadOnly("up",
                        [] {
                            // The six directions are unit vectors along the axes in opposite
                            // pairs: up and down, left and right, forward and back.
                            return Vector3{0, 1, 0};
                        })
        .Doc("The vector (0, 1, 0), pointing up.")
        .StaticReadOnly("down",
                        [] {
                            return Vector3{0, -1, 0};
                        })
        .Doc("The vector (0, -1, 0), pointing down.")
        .StaticReadOnly("left",
                        [] {
                            return Vector3{-1, 0, 0};
                        })
        .Doc("The vector (-1, 0, 0), pointing left.")
        .StaticReadOnly("right",
                        [] {
                            return Vector3{1, 0, 0};
                        })
        .Doc("The vector (1, 0, 0), pointing right.")
        .StaticReadOnly("forward",
                        [] {
                            // Fits the order used by Cross: Cross(right, up) is (1, 0, 0) with (0,
                            // 1, 0) and gives (0, 0, 1), which is forward; Cross(up, right) gives
                            // back.
                            return Vector3{0, 0, 1};
                        })
        .Doc("The vector (0, 0, 1), pointing away from the viewer.")
        .StaticReadOnly("back",
                        [] {
                            return Vector3{0, 0, -1};
                        })
        .Doc("The vector (0, 0, -1), pointing towards the viewer.")
        .Static("Distance", &Vector3::Distance, {"a", "b"})
        .Doc("The distance between the points a and b.")
        .Static("Dot", &Vector3::Dot, {"a", "b"})
        .Doc("The dot product of a and b.")
        .Static("Cross", &Vector3::Cross, {"a", "b"})
        .Doc("The cross product of a and b, at right angles to both.")
        .Static("Lerp", &Vector3::Lerp, {"a", "b", "t"})
        .Doc("The point the fraction t of the way from a to b; t is not clamped.")
        .Static("Scale", [](Vector3 a, Vector3 c) { return Vector3::Scale(a, c); }, {"a", "b"})
        .Doc("Multiplies two vectors component by component.")
        .ReadOnly("magnitude", [](Vector3 v) { return v.magnitude(); })
        .Doc("The vector's length.")
        .ReadOnly("normalized", [](Vector3 v) { return v.normalized(); })
        .Doc("The vector scaled to length 1; (0, 0, 0) for a vector of almost no length.")
        .Method("Set",
                [](Vector3, float x, float y, float z) {
                    // Takes all three components, with no shorter form as New has. As for Vector2,
                    // the receiver is ignored and the script must keep the answer.
                    return Vector3{x, y, z};
                },
                {"x", "y", "z"})
        .Doc("Answers a new vector (x, y, z); the vector it is called on is left unchanged.")
        .Meta("__add", [](Vector3 a, Vector3 c) { return a + c; })
        .Doc("Adds two vectors component by component.")
        .Meta("__sub", [](Vector3 a, Vector3 c) { return a - c; })
        .Doc("Subtracts the second vector from the first, component by component.")
        .Meta("__unm", [](Vector3 a) { return -a; })
        .Doc("The vector pointing the opposite way.")
        .Meta("__mul", [](Vector3 a, float s) { return a * s; })
        .Doc("Multiplies the vector by a number, on either side.")
        .Meta("__mul", [](float s, Vector3 a) { return a * s; })
        .Meta("__div", [](Vector3 a, float s) { return a / s; })
        .Doc("Divides the vector by a number.")
        .Meta("__eq", [](Vector3 a, Vector3 c) { return a == c; })
        .Doc("True when all three components are exactly equal.")
        .Meta("__tostring", [](Vector3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); })
        .Doc("The vector as text with two decimals, such as (1.00, 2.00, 0.00).");

    // Meant for carrying four numbers, not for arithmetic: beyond New and zero it gets equality
    // and text, and no add, subtract or multiply entries.
    b.Value<Vector4>("Engine.Vector4")
        .Doc("A four-component vector value (x, y, z, w), such as a sprite border.")
        .FieldDoc("x", "The first component (a border's left).")
        .FieldDoc("y", "The second component (a border's bottom).")
        .FieldDoc("z", "The third component (a border's right).")
        .FieldDoc("w", "The fourth component (a border's top).")
        .Static("New",
                [](float x, float y, float z, float w) {
                    // For a border the order is left, bottom, right, top, so New(4, 2, 6, 8) means
                    // 4 on the left, 2 at the bottom, 6 on the right and 8 at the top.
                    return Vector4{x, y, z, w};
                },
                {"x", "y", "z", "w"})
        .Doc("Makes a vector from x, y, z and w.")
        .StaticReadOnly("zero", [] { return Vector4{}; })
        .Doc("The vector (0, 0, 0, 0).")
        .Meta("__eq", [](Vector4 a, Vector4 c) { return a == c; })
        .Doc("True when all four components are exactly equal.")
        .Meta("__tostring", [](Vector4 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z, v.w); })
        .Doc("The vector as text with two decimals, such as (1.00, 2.00, 3.00, 4.00).");

    // A turn of 90 degrees about z has a half angle of 45 degrees, so z and w are both about
    // 0.7071 and it prints as (0.00, 0.00, 0.71, 0.71). The right operand picks the form of __mul,
    // another rotation or a Vector3, and the rotation has to stand on the left. Equality compares
    // components, so a quaternion and its negation are unequal though they turn things the same
    // way; Angle or Dot is the better test for the same rotation.
    b.Value<Quaternion>("Engine.Quaternion")
        .Doc("A rotation value (x, y, z, w); its Euler angles are in degrees.")
        .FieldDoc("x", "The x part of the rotation axis scaled by the sine of half the angle.")
        .FieldDoc("y", "The y part of the rotation axis scaled by the sine of half the angle.")
        .FieldDoc("z", "The z part of the rotation axis scaled by the sine of half the angle.")
        .FieldDoc("w", "The cosine of half the rotation angle; 1 for no rotation.")
        .Static("New",
                [](float x, float y, float z, float w) {
                    // Hands the four numbers on as they are, without scaling them to length 1. For
                    // a turn of 90 degrees about z a script calls Euler(0, 0, 90), not New with 90
                    // in it.
                    return Quaternion{x, y, z, w};
                },
                {"x", "y", "z", "w"})
        .Doc("Makes a quaternion from its raw x, y, z and w components, not from angles.")
        .StaticReadOnly("identity", [] { return Quaternion::identity(); })
        .Doc("The rotation that does not rotate.")
        .Static("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); }, {"x", "y", "z"})
        .Doc("The rotation of Euler angles in degrees, applied Z, then X, then Y.")
        .Static("Euler", [](Vector3 deg) { return Quaternion::Euler(deg); }, {"euler"})
        .Static("AngleAxis", &Quaternion::AngleAxis, {"angle", "axis"})
        .Doc("The rotation of angle degrees about axis.")
        .Static("Angle", &Quaternion::Angle, {"a", "b"})
        .Doc("The angle in degrees between two rotations.")
        .Static("Dot", &Quaternion::Dot, {"a", "b"})
        .Doc("The dot product of two quaternions; 1 or -1 means the same rotation.")
        .Static("Inverse", [](Quaternion q) { return q.Inverse(); }, {"rotation"})
        .Doc("The rotation that undoes rotation.")
        .ReadOnly("eulerAngles", [](Quaternion q) { return q.eulerAngles(); })
        .Doc("The rotation as Euler angles in degrees.")
        .Meta("__mul", [](Quaternion a, Quaternion c) { return a * c; })
        .Doc("Combines two rotations (the right one first), or rotates a Vector3.")
        .Meta("__mul", [](Quaternion a, Vector3 v) { return a * v; })
        .Meta("__eq", [](Quaternion a, Quaternion c) { return a == c; })
        .Doc("True when all four components are exactly equal.")
        .Meta("__tostring", [](Quaternion q) { return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", q.x, q.y, q.z, q.w); })
        .Doc("The components as text with two decimals, such as (0.00, 0.00, 0.00, 1.00).");

    // Multiplication takes two colours, and alpha is multiplied like the other channels: red (1,
    // 0, 0, 1) times (0.5, 0.5, 0.5, 1) gives (0.5, 0, 0, 1). There is no entry for multiplying by
    // a number, so dimming is done with a grey colour.
    b.Value<Color>("Engine.Color")
        .Doc("An RGBA colour value with channels from 0 to 1.")
        .FieldDoc("r", "Red, from 0 to 1.")
        .FieldDoc("g", "Green, from 0 to 1.")
        .FieldDoc("b", "Blue, from 0 to 1.")
        .FieldDoc("a", "Opacity, from 0 (transparent) to 1 (opaque).")
        .Static("New",
                [](float r, float g, float bl, float a) {
                    // b is the binder in this function, so the blue channel arrives as bl; the
                    // list below still gives scripts the parameter name b.
                    return Color{r, g, bl, a};
                },
                {"r", "g", "b", "a"})
        .Doc("Makes a colour from r, g, b and a, each 0 to 1; a is 1 when left out.")
        .Static("New",
                [](float r, float g, float bl) {
                    // The three-argument form sets alpha to 1, so a colour given without it is
                    // opaque and not invisible.
                    return Color{r, g, bl, 1};
                },
                {"r", "g", "b"})
        .StaticReadOnly("white", [] { return Color::white(); })
        .Doc("Opaque white (1, 1, 1, 1).")
        .StaticReadOnly("black", [] { return Color::black(); })
        .Doc("Opaque black (0, 0, 0, 1).")
        .StaticReadOnly("red", [] { return Color::red(); })
        .Doc("Opaque red (1, 0, 0, 1).")
        .StaticReadOnly("green", [] { return Color::green(); })
        .Doc("Opaque green (0, 1, 0, 1).")
        .StaticReadOnly("blue", [] { return Color::blue(); })
        .Doc("Opaque blue (0, 0, 1, 1).")
        .StaticReadOnly("clear", [] { return Color::clear(); })
        .Doc("Fully transparent black (0, 0, 0, 0).")
        .Meta("__mul", [](Color a, Color c) { return a * c; })
        .Doc("Multiplies two colours channel by channel, as a tint does.")
        .Meta("__eq", [](Color a, Color c) { return a == c; })
        .Doc("True when all four channels are exactly equal.")
        .Meta("__tostring",
              [](Color c) { return "RGBA(" + fmt::format("{:.3f}, {:.3f}, {:.3f}, {:.3f}", c.r, c.g, c.b, c.a) + ")"; })
        .Doc("The colour as text with three decimals, such as RGBA(1.000, 0.000, 0.000, 1.000).");

    // The edges are derived from the corner and the size: for x 10, y 20, width 30, height 40,
    // xMax is 10 + 30 = 40, yMax is 20 + 40 = 60 and the centre is (25, 40). The y axis points up,
    // so yMin is the bottom edge. A point at x = 40 is outside this rectangle, and a neighbour
    // that starts at x = 40 does not overlap it.
    b.Value<Rect>("Engine.Rect")
        .Doc("An axis-aligned rectangle value: the minimum corner x, y, then width and height.")
        .FieldDoc("x", "The left edge (the minimum x).")
        .FieldDoc("y", "The bottom edge (the minimum y).")
        .FieldDoc("width", "The width; the right edge is x + width.")
        .FieldDoc("height", "The height; the top edge is y + height.")
        .Static("New",
                [](float x, float y, float w, float h) {
                    // The last two numbers are a size, not the opposite corner. From the corners
                    // (10, 20) and (40, 60) a script has to subtract first and call New(10, 20,
                    // 30, 40).
                    return Rect{x, y, w, h};
                },
                {"x", "y", "width", "height"})
        .Doc("Makes a rectangle from its minimum corner x, y and its width and height.")
        .ReadOnly("xMin", &Rect::xMin)
        .Doc("The left edge, x.")
        .ReadOnly("yMin", &Rect::yMin)
        .Doc("The bottom edge, y.")
        .ReadOnly("xMax", &Rect::xMax)
        .Doc("The right edge, x + width.")
        .ReadOnly("yMax", &Rect::yMax)
        .Doc("The top edge, y + height.")
        .ReadOnly("min", &Rect::min)
        .Doc("The minimum corner (xMin, yMin) as a Vector2.")
        .ReadOnly("max", &Rect::max)
        .Doc("The maximum corner (xMax, yMax) as a Vector2.")
        .ReadOnly("size", &Rect::size)
        .Doc("The width and height as a Vector2.")
        .ReadOnly("center", &Rect::center)
        .Doc("The centre point as a Vector2.")
        .Method("Contains", [](Rect r, Vector2 p) { return r.Contains(p); }, {"point"})
        .Doc("True when the point lies inside; points on the right or top edge are outside.")
        .Method("Overlaps", [](Rect r, Rect o) { return r.Overlaps(o); }, {"other"})
        .Doc("True when the two rectangles share some area; touching edges do not count.")
        .Meta("__eq", [](Rect a, Rect c) { return a == c; })
        .Doc("True when position and size are exactly equal.")
        .Meta("__tostring",
              [](Rect r) {
                  // Rounds to two decimals for reading, so two rectangles with the same text may
                  // still be unequal under __eq.
                  return fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", r.x, r.y, r.width, r.height);
              })
        .Doc("The rectangle as text, such as (x:0.00, y:0.00, width:1.00, height:1.00).");
}

}  // namespace engine::lua
