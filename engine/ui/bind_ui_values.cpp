// Script bindings of the UI toolkit's value types.
#include "engine/ui/bind_ui_values.h"

#include <fmt/format.h>

#include "engine/lua/Lua.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine::lua {

// The script form of RectOffset is defined by the LuaStack specialisation in bind_ui_values.h;
// this function adds the class around it and then the enumerations.
void BindUIValues(LuaBinder& b) {
    using ui::RectOffset;
    // Scripts hold a RectOffset as a plain table and each lambda gets a converted copy, so
    // changing a table does not alter any C++ object until the table is passed back. The sums are
    // computed on each read: left 4 and right 6 give a horizontal of 10, returned as a double to
    // match Lua's number type. Lua calls __eq only for two distinct tables, and since missing
    // fields convert to 0, a table that lacks top equals one whose top is 0.
    b.Value<RectOffset>("Engine.RectOffset")
        .Doc("Four whole-number insets (left, right, top, bottom), such as padding.")
        .FieldDoc("left", "The inset from the left edge, in pixels.")
        .FieldDoc("right", "The inset from the right edge, in pixels.")
        .FieldDoc("top", "The inset from the top edge, in pixels.")
        .FieldDoc("bottom", "The inset from the bottom edge, in pixels.")
        .Static("New", [] { return RectOffset{}; })
        .Doc("Makes insets from left, right, top and bottom; all 0 when left out.")
        .Static("New",
                [](int32_t l, int32_t r, int32_t t, int32_t bo) {
                    // The braces fill the fields by position, so this order must match both the
                    // field order of RectOffset and the name list below. New(1, 2, 3, 4) gives
                    // left 1, right 2, top 3 and bottom 4.
                    return RectOffset{l, r, t, bo};
                },
                {"left", "right", "top", "bottom"})
        .ReadOnly("horizontal", [](RectOffset o) { return static_cast<double>(o.horizontal()); })
        .Doc("The sum of the left and right insets.")
        .ReadOnly("vertical", [](RectOffset o) { return static_cast<double>(o.vertical()); })
        .Doc("The sum of the top and bottom insets.")
        .Meta("__eq", [](RectOffset a, RectOffset c) { return a == c; })
        .Doc("True when all four insets are equal.")
        .Meta("__tostring",
              [](RectOffset o) { return fmt::format("RectOffset (l:{} r:{} t:{} b:{})", o.left, o.right, o.top, o.bottom); })
        .Doc("The insets as text, such as RectOffset (l:0 r:0 t:0 b:0).");

    // The enumerations of the controls' fields, by name (templates give their numbers).
    using ui::InputField;
    using ui::ScrollRect;
    using ui::Selectable;
    // Scripts use the names and templates the numbers, so the two break separately: renaming an
    // entry affects scripts, while renumbering the C++ enumerators changes the meaning of existing
    // templates.
    b.Enum<Selectable::Transition>("Engine.UI.SelectableTransition", {{"None", Selectable::Transition::None},
                                                                      {"ColorTint", Selectable::Transition::ColorTint}});
    // Nested C++ enumerations like this one get a flat script name prefixed with their control's
    // name, which keeps them apart within Engine.UI.
    b.Enum<ScrollRect::MovementType>("Engine.UI.ScrollRectMovementType",
                                     {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                                      {"Elastic", ScrollRect::MovementType::Elastic},
                                      {"Clamped", ScrollRect::MovementType::Clamped}});
    b.Enum<InputField::LineType>("Engine.UI.InputFieldLineType",
                                 {{"SingleLine", InputField::LineType::SingleLine},
                                  {"MultiLineSubmit", InputField::LineType::MultiLineSubmit},
                                  {"MultiLineNewline", InputField::LineType::MultiLineNewline}});
    // The list is written by hand, so a content type added in C++ needs an entry here before
    // scripts can name it.
    b.Enum<InputField::ContentType>("Engine.UI.InputFieldContentType",
                                    {{"Standard", InputField::ContentType::Standard},
                                     {"IntegerNumber", InputField::ContentType::IntegerNumber},
                                     {"DecimalNumber", InputField::ContentType::DecimalNumber},
                                     {"Alphanumeric", InputField::ContentType::Alphanumeric},
                                     {"Password", InputField::ContentType::Password}});
}

}  // namespace engine::lua
