// Script bindings of the virtualised lists and grids and of the scroll helpers.
#include "engine/lua/Lua.h"
#include "engine/lua/LuaUIValues.h"
#include "engine/ui/PointerEventData.h"
#include "host/ui/ScrollRectAutoCenter.h"
#include "host/ui/ScrollRectStageCreate.h"
#include "host/ui/UILayout.h"
#include "host/ui/UILayoutBindings.h"
#include "host/ui/UILayoutHorizontal.h"
#include "host/ui/UILayoutHorizontalTiled.h"
#include "host/ui/UILayoutVertical.h"
#include "host/ui/UILayoutVerticalTiled.h"
#include "host/ui/UIScrollPage.h"
#include "host/ui/UIScrollbar.h"

namespace lumen {

namespace {

void BindUILayouts(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    using engine::ui::PointerEventData;
    b.Class<UILayout>("UILayout")
        .Base<engine::Behaviour>()
        .Method("InvalidateBounds", &UILayout::InvalidateBounds)
        .Method("InvalidateRender", &UILayout::InvalidateRender)
        .Method("InvalidateData", &UILayout::InvalidateData)
        .Method("Refresh", &UILayout::Refresh)
        .Method("Rebuild", &UILayout::Rebuild)
        .Method("Clear", &UILayout::Clear)
        .Property("DataCount", &UILayout::DataCount, &UILayout::SetDataCount)
        .Property("ItemRenderer", &UILayout::ItemRenderer, &UILayout::SetItemRenderer)
        .Property("onCreate", &UILayout::onCreate)
        .Property("onUpdate", &UILayout::onUpdate)
        .Property("padding", &UILayout::padding);
    b.Class<UILayoutVertical>("UILayoutVertical")
        .Base<UILayout>()
        .Property("spacing", &UILayoutVertical::spacing)
        .Property("cellHeight", &UILayoutVertical::cellHeight)
        .Property("istop", &UILayoutVertical::istop);
    b.Class<UILayoutHorizontal>("UILayoutHorizontal")
        .Base<UILayout>()
        .Property("spacing", &UILayoutHorizontal::spacing)
        .Property("cellWidth", &UILayoutHorizontal::cellWidth);
    b.Class<UILayoutVerticalTiled>("UILayoutVerticalTiled")
        .Base<UILayout>()
        .Property("spacing", &UILayoutVerticalTiled::spacing)
        .Property("cellWidth", &UILayoutVerticalTiled::cellWidth)
        .Property("cellHeight", &UILayoutVerticalTiled::cellHeight)
        .Property("columnLimit", &UILayoutVerticalTiled::columnLimit);
    b.Class<UILayoutHorizontalTiled>("UILayoutHorizontalTiled")
        .Base<UILayout>()
        .Property("spacing", &UILayoutHorizontalTiled::spacing)
        .Property("cellWidth", &UILayoutHorizontalTiled::cellWidth)
        .Property("cellHeight", &UILayoutHorizontalTiled::cellHeight)
        .Property("rowLimit", &UILayoutHorizontalTiled::rowLimit);

    b.Class<UIScrollPage>("UIScrollPage")
        .Base<engine::Behaviour>()
        .Method("MoveToPage", &UIScrollPage::MoveToPage, V{"page"})
        .Method("OnBeginDrag", &UIScrollPage::OnBeginDrag, V{"eventData"})
        .Method("OnEndDrag", &UIScrollPage::OnEndDrag, V{"eventData"})
        .Property("currentPage", &UIScrollPage::currentPage)
        .Property("isAbsolute", &UIScrollPage::isAbsolute)
        .Property("nextPageThreshold", &UIScrollPage::nextPageThreshold)
        .Property("offset", &UIScrollPage::offset)
        .Property("onFinish", &UIScrollPage::onFinish)
        .Property("springStrength", &UIScrollPage::springStrength);
    b.Class<UIScrollbar>("UIScrollbar")
        .Base<engine::Behaviour>()
        .Method("OnEndDrag", &UIScrollbar::OnEndDrag, V{"eventData"})
        .Method("setCall", &UIScrollbar::setCall, V{"func"})
        .Property("bar", [](const UIScrollbar& s) { return s.bar.Get(); },
                  [](UIScrollbar& s, engine::ui::Scrollbar* bar) { s.bar = bar; });
    b.Class<ScrollRectAutoCenter>("ScrollRectAutoCenter")
        .Base<engine::Behaviour>()
        .Method("OnEndDrag", &ScrollRectAutoCenter::OnEndDrag, V{"eventData"})
        .Method("SetListener", &ScrollRectAutoCenter::SetListener, V{"ls"})
        .Method("MoveContent", &ScrollRectAutoCenter::MoveContent, V{"child"})
        .Property("ishorizontal", &ScrollRectAutoCenter::ishorizontal)
        .Property("target", [](const ScrollRectAutoCenter& s) { return s.target.Get(); },
                  [](ScrollRectAutoCenter& s, engine::ui::ScrollRect* r) { s.target = r; });
    b.Class<ScrollRectStageCreate>("ScrollRectStageCreate")
        .Base<engine::Behaviour>()
        .Method("SetListener", &ScrollRectStageCreate::SetListener, V{"ls"})
        .Method("OnDrag", &ScrollRectStageCreate::OnDrag, V{"eventData"})
        .Property("maxCount", &ScrollRectStageCreate::maxCount)
        .Property("model", [](const ScrollRectStageCreate& s) { return s.model.Get(); },
                  [](ScrollRectStageCreate& s, engine::Template* m) { s.model = m; })
        .Property("target", [](const ScrollRectStageCreate& s) { return s.target.Get(); },
                  [](ScrollRectStageCreate& s, engine::ui::ScrollRect* r) { s.target = r; });
}

}  // namespace

void RegisterUILayoutBindings() { engine::lua::LuaBindings::Add("HostUILayouts", &BindUILayouts); }

}  // namespace lumen
