// Script bindings of the UI toolkit's scroll views under Engine.UI: scrollbars and scroll
// rectangles, with their events.
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaUIEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

namespace engine::lua {

using ScrollbarEvent = LuaUIEvent<ui::Scrollbar, float>;
using ScrollRectEvent = LuaUIEvent<ui::ScrollRect, Vector2>;

// Both specialisations have to come before BindUIScrolling, which would otherwise instantiate the
// general LuaStack for these event types.
template <>
struct LuaStack<ScrollbarEvent> : LuaCopyStack<ScrollbarEvent> {};
template <>
struct LuaStack<ScrollRectEvent> : LuaCopyStack<ScrollRectEvent> {};

// Scrollbar names Selectable as its Base, which BindUIControls registers, so the two functions
// belong to one set of bindings. Scrollbar is registered before ScrollRect, whose two scrollbar
// properties refer to scrollbars.
void BindUIScrolling(LuaBinder& b) {
    using namespace ui;

    // The payload is a single float, given here as in the ScrollbarEvent alias; the two have to
    // agree.
    BindUIEvent<ScrollbarEvent, Scrollbar, float>(b, "Engine.UI.ScrollbarEvent");
    b.Class<Scrollbar>("Engine.UI.Scrollbar")
        .Base<Selectable>()
        .Property("value", &Scrollbar::value, [](Scrollbar& s, float v) { s.SetValueWithoutNotify(v); })
        .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
        .Property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::SetNumberOfSteps)
        .Property("handleRect", &Scrollbar::handleRect, &Scrollbar::SetHandleRect)
        .ReadOnly("onValueChanged", UIEventOf<ScrollbarEvent, Scrollbar>(&Scrollbar::onValueChanged));

    // Listeners of this event get a Vector2, the value type that BindValueTypes registers as
    // Engine.Vector2.
    BindUIEvent<ScrollRectEvent, ScrollRect, Vector2>(b, "Engine.UI.ScrollRectEvent");
    // A ScrollRect is a Behaviour and not a Selectable, so it has no interactable property.
    // normalizedPosition joins the two single-axis positions: with horizontal at 0.25 and vertical
    // at 1 it reads as (0.25, 1). Writing it makes one SetNormalizedPosition call instead of one
    // call for each axis. dragging can just be read, and StopMovement is the call offered for
    // ending movement.
    b.Class<ScrollRect>("Engine.UI.ScrollRect")
        .Base<Behaviour>()
        .Property("content", &ScrollRect::content, &ScrollRect::SetContent)
        .Property("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport)
        .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::SetHorizontal)
        .Property("vertical", &ScrollRect::vertical, &ScrollRect::SetVertical)
        .Property("inertia", &ScrollRect::inertia, &ScrollRect::SetInertia)
        .Property("elasticity", &ScrollRect::elasticity, &ScrollRect::SetElasticity)
        .Property("decelerationRate", &ScrollRect::decelerationRate, &ScrollRect::SetDecelerationRate)
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .Property("normalizedPosition",
                  [](const ScrollRect& s) { return Vector2{s.horizontalNormalizedPosition(), s.verticalNormalizedPosition()}; },
                  [](ScrollRect& s, Vector2 v) { s.SetNormalizedPosition(v); })
        .Property("horizontalScrollbar", &ScrollRect::horizontalScrollbar, &ScrollRect::SetHorizontalScrollbar)
        .Property("verticalScrollbar", &ScrollRect::verticalScrollbar, &ScrollRect::SetVerticalScrollbar)
        .ReadOnly("dragging", &ScrollRect::dragging)
        .Method("StopMovement", &ScrollRect::StopMovement)
        .ReadOnly("onValueChanged", UIEventOf<ScrollRectEvent, ScrollRect>(&ScrollRect::onValueChanged));
}

}  // namespace engine::lua
