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

template <>
struct LuaStack<ScrollbarEvent> : LuaCopyStack<ScrollbarEvent> {};
template <>
struct LuaStack<ScrollRectEvent> : LuaCopyStack<ScrollRectEvent> {};

void BindUIScrolling(LuaBinder& b) {
    using namespace ui;

    BindUIEvent<ScrollbarEvent, Scrollbar, float>(b, "Engine.UI.ScrollbarEvent",
                                                  "The value event of a scrollbar; its listeners get the new value.");
    b.Class<Scrollbar>("Engine.UI.Scrollbar")
        .Doc("A bar whose handle shows a position and a visible share.")
        .Base<Selectable>()
        .Property("value", &Scrollbar::value, [](Scrollbar& s, float v) { s.SetValueWithoutNotify(v); })
        .Doc("The handle's position, 0 to 1; setting it does not raise onValueChanged.")
        .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
        .Doc("The handle's share of the bar, 0 to 1.")
        .Property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::SetNumberOfSteps)
        .Doc("The number of positions the value snaps to; 0 or 1 for a smooth value.")
        .Property("handleRect", &Scrollbar::handleRect, &Scrollbar::SetHandleRect)
        .Doc("The handle's rectangle; nil for none.")
        .ReadOnly("onValueChanged", UIEventOf<ScrollbarEvent, Scrollbar>(&Scrollbar::onValueChanged))
        .Doc("The event raised with the new value when dragging or pressing moves it.");

    BindUIEvent<ScrollRectEvent, ScrollRect, Vector2>(
        b, "Engine.UI.ScrollRectEvent", "The movement event of a scroll view; listeners get its normalised position.");
    b.Class<ScrollRect>("Engine.UI.ScrollRect")
        .Doc("A scroll view whose content moves inside a viewport by dragging.")
        .Base<Behaviour>()
        .Property("content", &ScrollRect::content, &ScrollRect::SetContent)
        .Doc("The rectangle that scrolls.")
        .Property("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport)
        .Doc("The visible window; nil uses the scroll view's own rectangle.")
        .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::SetHorizontal)
        .Doc("True lets the content move sideways.")
        .Property("vertical", &ScrollRect::vertical, &ScrollRect::SetVertical)
        .Doc("True lets the content move up and down.")
        .Property("inertia", &ScrollRect::inertia, &ScrollRect::SetInertia)
        .Doc("True keeps the content moving after a release, slowing down.")
        .Property("elasticity", &ScrollRect::elasticity, &ScrollRect::SetElasticity)
        .Doc("Seconds that content pulled past an edge takes to spring back.")
        .Property("decelerationRate", &ScrollRect::decelerationRate, &ScrollRect::SetDecelerationRate)
        .Doc("The share of the inertia velocity kept after one second, 0 to 1.")
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Doc("The horizontal scroll position: 0 the left end, 1 the right end.")
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .Doc("The vertical scroll position: 0 the bottom end, 1 the top end.")
        .Property(
            "normalizedPosition",
            [](const ScrollRect& s) {
                return Vector2{s.horizontalNormalizedPosition(), s.verticalNormalizedPosition()};
            },
            [](ScrollRect& s, Vector2 v) { s.SetNormalizedPosition(v); })
        .Doc("Both scroll positions as a Vector2; 0 left or bottom, 1 right or top.")
        .Property("horizontalScrollbar", &ScrollRect::horizontalScrollbar, &ScrollRect::SetHorizontalScrollbar)
        .Doc("The scrollbar tied to the horizontal position; nil for none.")
        .Property("verticalScrollbar", &ScrollRect::verticalScrollbar, &ScrollRect::SetVerticalScrollbar)
        .Doc("The scrollbar tied to the vertical position; nil for none.")
        .ReadOnly("dragging", &ScrollRect::dragging)
        .Doc("True while the content is being dragged.")
        .Method("StopMovement", &ScrollRect::StopMovement)
        .Doc("Stops the inertia movement at once.")
        .ReadOnly("onValueChanged", UIEventOf<ScrollRectEvent, ScrollRect>(&ScrollRect::onValueChanged))
        .Doc("The event raised with the normalised position on every movement.");
}

}  // namespace engine::lua
