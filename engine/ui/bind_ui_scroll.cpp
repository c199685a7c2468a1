// Script bindings of the UI toolkit's scroll views under Engine.UI: scrollbars and scroll
// rectangles, with their events.
#include "engine/lua/LuaBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/bind_ui_event.h"

namespace engine::lua {

using ScrollbarEvent = LuaUIEvent<ui::Scrollbar, float>;
using ScrollRectEvent = LuaUIEvent<ui::ScrollRect, Vector2>;

// As both specialisations must, this one comes before the binding calls below, which would
// otherwise instantiate the general LuaStack first.
template <>
struct LuaStack<ScrollbarEvent> : LuaCopyStack<ScrollbarEvent> {};
template <>
struct LuaStack<ScrollRectEvent> : LuaCopyStack<ScrollRectEvent> {};

// Scrollbar and ScrollRect each have their own event class, because the listeners' argument
// differs: a float for the one, a Vector2 for the other.
void BindUIScrolling(LuaBinder& b) {
    using namespace ui;

    // The pack holds one type, so the listener's parameter is shown to scripts as value.
    BindUIEvent<ScrollbarEvent, Scrollbar, float>(b, "Engine.UI.ScrollbarEvent",
                                                  "The value event of a scrollbar; its listeners get the new value.");
    b.Class<Scrollbar>("Engine.UI.Scrollbar")
        .ReadOnly("onValueChanged", UIEventOf<ScrollbarEvent, Scrollbar>(&Scrollbar::onValueChanged))
        .Doc("The event raised with the new value when dragging or pressing moves it.");

    // Both axes travel in a single Vector2, so this too counts as one argument: listeners read x
    // and y from value instead of taking two numbers.
    BindUIEvent<ScrollRectEvent, ScrollRect, Vector2>(
        b, "Engine.UI.ScrollRectEvent", "The movement event of a scroll view; listeners get its normalised position.");
    // The vertical axis runs upward, so a list read from the top starts at 1 and reaches 0 at its
    // end. To jump to the newest line at the bottom, a script sets verticalNormalizedPosition to
    // 0.
    b.Class<ScrollRect>("Engine.UI.ScrollRect")
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Doc("The horizontal scroll position: 0 the left end, 1 the right end.")
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .Doc("The vertical scroll position: 0 the bottom end, 1 the top end.")
        .Property(
            "normalizedPosition",
            [](const ScrollRect& s) {
                // Reading joins the two single-axis getters, while writing hands both axes to
                // SetNormalizedPosition in one call. Content at its left and top ends reads as (0,
                // 1).
                return Vector2{s.horizontalNormalizedPosition(), s.verticalNormalizedPosition()};
            },
            [](ScrollRect& s, Vector2 v) { s.SetNormalizedPosition(v); })
        .Doc("Both scroll positions as a Vector2; 0 left or bottom, 1 right or top.")
        .ReadOnly("dragging", &ScrollRect::dragging)
        .Doc("True while the content is being dragged.")
        .Method("StopMovement", &ScrollRect::StopMovement)
        .Doc("Stops the inertia movement at once.")
        .ReadOnly("onValueChanged", UIEventOf<ScrollRectEvent, ScrollRect>(&ScrollRect::onValueChanged))
        .Doc("The event raised with the normalised position on every movement.");
}

}  // namespace engine::lua
