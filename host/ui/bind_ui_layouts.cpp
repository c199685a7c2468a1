// Script bindings of the virtualised lists and grids and of the scroll helpers.
#include "engine/lua/Lua.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/bind_ui_values.h"
#include "host/ui/ScrollRectAutoCenter.h"
#include "host/ui/ScrollRectStageCreate.h"
#include "host/ui/UILayout.h"
#include "host/ui/UILayoutHorizontal.h"
#include "host/ui/UILayoutHorizontalTiled.h"
#include "host/ui/UILayoutVertical.h"
#include "host/ui/UILayoutVerticalTiled.h"
#include "host/ui/UIScrollPage.h"
#include "host/ui/UIScrollbar.h"

namespace lumen {

// Binds the list layouts' common base and the scroll helpers. The handlers for drags are bound as
// ordinary methods, so a script can call them too, besides the UI.
void BindUILayouts(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    using engine::ui::PointerEventData;
    // The four concrete layouts have no block of their own here; bind_module.cpp registers them as
    // components. A script sets onCreate, onUpdate and ItemRenderer, then DataCount, and then
    // calls Refresh to keep the scroll position or Rebuild to return to the start. The index given
    // to onUpdate is 1-based, so with a DataCount of 20 it runs from 1 to 20 and can index a Lua
    // array directly.
    b.Class<UILayout>("UILayout")
        .Method("InvalidateBounds", &UILayout::InvalidateBounds)
        .Doc("Resizes the content to fit DataCount entries, cells, spacing and padding.")
        .Method("InvalidateRender", &UILayout::InvalidateRender)
        .Doc("Destroys the items and makes them anew from ItemRenderer, at once when started.")
        .Method("InvalidateData", &UILayout::InvalidateData)
        .Doc("Places every item from the first entry again and refills it, at once when started.")
        .Method("Refresh", &UILayout::Refresh)
        .Doc("Resizes the content and refills every item, keeping the scroll position.")
        .Method("Rebuild", &UILayout::Rebuild)
        .Doc("Resizes the content and places every item from the first entry, scrolled back to start.")
        .Method("Clear", &UILayout::Clear)
        .Doc("Sets DataCount to 0 and hides every item; the content keeps its size.")
        .Property("DataCount", &UILayout::DataCount, &UILayout::SetDataCount)
        .Doc("How many data entries the list shows; follow a change with Refresh or Rebuild.")
        .Property("ItemRenderer", &UILayout::ItemRenderer, &UILayout::SetItemRenderer)
        .Doc("The template every item is made from; a different one rebuilds the items.")
        .Property("onCreate", &UILayout::onCreate)
        .Callback<void(engine::GameObject*)>({"go"})
        .Doc("Called with each new item's GameObject once, when the item is made.")
        .Property("onUpdate", &UILayout::onUpdate)
        .Callback<void(engine::GameObject*, int)>({"go", "index"})
        .Doc("Called with the item's GameObject and its 1-based data index when the item fills.");

    // With 4 pages, MoveToPage(9) goes to page 4 and MoveToPage(0) to page 1; if that is already
    // the current page, nothing glides and onFinish isn't called. A script that calls OnEndDrag
    // itself has to call OnBeginDrag first, because the glide starts its sums from the position
    // stored there.
    b.Class<UIScrollPage>("UIScrollPage")
        .Method("MoveToPage", &UIScrollPage::MoveToPage, V{"page"})
        .Doc("Glides to the 1-based page, clamped to the pages there are, and calls onFinish.")
        .Method("OnBeginDrag", &UIScrollPage::OnBeginDrag, V{"eventData"})
        .Doc("Remembers where the content is as the drag begins; the UI calls it on drags.")
        .Method("OnEndDrag", &UIScrollPage::OnEndDrag, V{"eventData"})
        .Doc("Turns a page when the swipe passes nextPageThreshold, else glides back.")
        .Property("onFinish", &UIScrollPage::onFinish)
        .Callback<void(int)>({"page"})
        .Doc("Called with the new 1-based page number after the page changes.");
    // The function is set through a method and not a property, so a script can replace it but not
    // read it back. OnEndDrag ignores its eventData and looks only at the bar, so without a bar it
    // calls nothing. Drags on the bar or the scroll view reach the same function through
    // LateUpdate, not through this method.
    b.Class<UIScrollbar>("UIScrollbar")
        .Method("OnEndDrag", &UIScrollbar::OnEndDrag, V{"eventData"})
        .Doc("Calls the setCall function when the bar's value is 1 or more; the UI calls it.")
        .Method("setCall", &UIScrollbar::setCall, V{"func"})
        .Doc("Sets the function called with no arguments when a drag ends at the bar's end.");
    // The Callback entry after SetListener describes the listener's own parameter. The index it
    // receives and the one MoveContent takes are both 0-based, so one can be passed on as the
    // other without adjustment.
    b.Class<ScrollRectAutoCenter>("ScrollRectAutoCenter")
        .Method("OnEndDrag", &ScrollRectAutoCenter::OnEndDrag, V{"eventData"})
        .Doc("Centres the nearest child and calls the listener; the UI calls it when a drag ends.")
        .Method("SetListener", &ScrollRectAutoCenter::SetListener, V{"ls"})
        .Callback<void(int32_t)>({"child"})
        .Doc("Sets the function called with the 0-based sibling index of the centred child.")
        .Method("MoveContent", &ScrollRectAutoCenter::MoveContent, V{"child"})
        .Doc("Glides the content in 0.3 s so the child with this 0-based index is centred.");
    // The listener is handed the new child's GameObject itself, not an index, so the script can
    // fill in that object straight away.
    b.Class<ScrollRectStageCreate>("ScrollRectStageCreate")
        .Method("SetListener", &ScrollRectStageCreate::SetListener, V{"ls"})
        .Callback<void(engine::GameObject*)>({"go"})
        .Doc("Sets the function called with each new child's GameObject.")
        .Method("OnDrag", &ScrollRectStageCreate::OnDrag, V{"eventData"})
        .Doc("Adds one child from model when the drag nears the content's end; the UI calls it.");
}

}  // namespace lumen
