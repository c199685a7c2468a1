// Script bindings of the custom UI graphics.
#include "engine/lua/Lua.h"
#include "engine/ui/bind_ui_types.h"
#include "host/ui/HyperlinkText.h"
#include "host/ui/UIGradient.h"
#include "host/ui/UILineRenderer.h"

namespace lumen {

// Binds the link text, the enums and the line renderer. The enumerators are listed by hand, so one
// added in C++ stays unknown to scripts until it gets an entry here.
void BindUIGraphics(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    using L = UILineRenderer;

    // The Callback entry gives the signature of the script function held by onHrefClick: one
    // string, named href, and no result.
    b.Class<HyperlinkText>("HyperlinkText")
        .Method("SetVerticesDirty", &HyperlinkText::SetVerticesDirty)
        .Doc("Marks the mesh for rebuilding and rebuilds the shown text and the links from text.")
        .Method("OnPointerClick", &HyperlinkText::OnPointerClick, V{"eventData"})
        .Doc("Calls onHrefClick with the href of the link under the click, if any.")
        .Property("onHrefClick", &HyperlinkText::onHrefClick)
        .Callback<void(const std::string&)>({"href"})
        .Doc("Called with the clicked link's href text; nil calls nothing.");

    // The type of the LineJoin property below.
    b.Enum<JoinType>("JoinType", {{"Bevel", JoinType::Bevel}, {"Miter", JoinType::Miter}});
    // Scripts use this through the property called Space; the C++ field and the template key are
    // both posType.
    b.Enum<PositionType>("PositionType", {{"Relative", PositionType::Relative}, {"Absolute", PositionType::Absolute}});
    // In C++ this is a parameter of the renderer's private quad builders; none of the members
    // bound below takes or returns it.
    b.Enum<SegmentType>("SegmentType",
                        {{"Start", SegmentType::Start}, {"Middle", SegmentType::Middle}, {"End", SegmentType::End}});
    // The enum is nested in UIGradient, but scripts see it under the flat name UIGradientType.
    b.Enum<UIGradient::Type>("UIGradientType",
                             {{"Vertical", UIGradient::Type::Vertical}, {"Horizontal", UIGradient::Type::Horizontal}});

    // LineWidth, LineList, LineCaps, LineJoin and Space write their fields directly and mark
    // nothing for rebuilding, so a change shows when something else causes a rebuild. Texture and
    // UVRect go through setters that do ask for one: setting LineWidth to 5 and then a different
    // Texture shows both. MainTexture and Texture share a getter and differ only in the setter.
    // Lower-case mainTexture is a third property: with no texture set, Texture is nil while
    // mainTexture gives the white one. Its const_cast is there because the C++ getter returns a
    // pointer to const.
    b.Class<L>("UILineRenderer")
        .Method("AddVector2Point", &L::AddVector2Point, V{"pos"})
        .Doc("Appends a fixed point; it shows at the next rebuild of the mesh.")
        .Method("AddTransformPoint", &L::AddTransformPoint, V{"trans"})
        .Doc("Appends a point that follows the transform's position at every rebuild.")
        .Method("InsertVector2PointAt", &L::InsertVector2PointAt, V{"index", "pos"})
        .Doc("Inserts a fixed point at the 0-based index; refused unless 0 <= index <= count.")
        .Method("RemovePointAt", &L::RemovePointAt, V{"index"})
        .Doc("Removes the point at the 0-based index; refused unless 0 <= index < count.")
        .Method("ClearPoints", &L::ClearPoints)
        .Doc("Removes every point.")
        .Property(
            "LineWidth", [](const L& l) { return l.lineWidth; }, [](L& l, float v) { l.lineWidth = v; })
        .Doc("Thickness of the line in UI units; 2 by default.")
        .Property(
            "LineList", [](const L& l) { return l.lineList; }, [](L& l, bool v) { l.lineList = v; })
        .Doc("False draws one line through all points; true a separate segment per pair of points.")
        .Property(
            "LineCaps", [](const L& l) { return l.lineCaps; }, [](L& l, bool v) { l.lineCaps = v; })
        .Doc("True adds square caps at the line's ends (at both ends of every segment in pairs).")
        .Property(
            "LineJoin", [](const L& l) { return l.lineJoin; }, [](L& l, JoinType v) { l.lineJoin = v; })
        .Doc("How segments meet: JoinType.Bevel or JoinType.Miter.")
        .Property(
            "Space", [](const L& l) { return l.posType; }, [](L& l, PositionType v) { l.posType = v; })
        .Doc("How points are read: PositionType.Relative or Absolute, against the renderer's position.")
        .Property("MainTexture", &L::Texture, &L::SetMainTexture)
        .Doc("The texture drawn along the line; setting it only stores it, with no redraw.")
        .Property("Texture", &L::Texture, &L::SetTexture)
        .Doc("The texture drawn along the line; setting a different one redraws the line.")
        .Property(
            "UVRect", [](const L& l) { return l.UVRect(); }, [](L& l, engine::Rect r) { l.SetUVRect(r); })
        .Doc("The texture's UV rectangle; setting a different one redraws the line.")
        .ReadOnly("mainTexture", [](const L& l) { return const_cast<engine::Texture2D*>(l.mainTexture()); })
        .Doc("The texture drawn: Texture, or the white texture when there is none.");
}

}  // namespace lumen
