// Script bindings of the custom UI graphics.
#include "engine/lua/Lua.h"
#include "engine/lua/LuaUITypes.h"
#include "host/ui/HyperlinkText.h"
#include "host/ui/UIGraphicsBindings.h"
#include "host/ui/UILineRenderer.h"

namespace lumen {

namespace {

void BindUIGraphics(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    using L = UILineRenderer;

    b.Class<HyperlinkText>("HyperlinkText")
        .Base<engine::ui::Text>()
        .Method("SetVerticesDirty", &HyperlinkText::SetVerticesDirty)
        .Method("OnPointerClick", &HyperlinkText::OnPointerClick, V{"eventData"})
        .Property("onHrefClick", &HyperlinkText::onHrefClick);

    b.Enum<JoinType>("JoinType", {{"Bevel", JoinType::Bevel}, {"Miter", JoinType::Miter}});
    b.Enum<PositionType>("PositionType", {{"Relative", PositionType::Relative}, {"Absolute", PositionType::Absolute}});
    b.Enum<SegmentType>("SegmentType",
                        {{"Start", SegmentType::Start}, {"Middle", SegmentType::Middle}, {"End", SegmentType::End}});

    b.Class<L>("UILineRenderer")
        .Base<engine::ui::MaskableGraphic>()
        .Method("AddVector2Point", &L::AddVector2Point, V{"pos"})
        .Method("AddTransformPoint", &L::AddTransformPoint, V{"trans"})
        .Method("InsertVector2PointAt", &L::InsertVector2PointAt, V{"index", "pos"})
        .Method("RemovePointAt", &L::RemovePointAt, V{"index"})
        .Method("ClearPoints", &L::ClearPoints)
        .Property("LineWidth", [](const L& l) { return l.lineWidth; }, [](L& l, float v) { l.lineWidth = v; })
        .Property("LineList", [](const L& l) { return l.lineList; }, [](L& l, bool v) { l.lineList = v; })
        .Property("LineCaps", [](const L& l) { return l.lineCaps; }, [](L& l, bool v) { l.lineCaps = v; })
        .Property("LineJoin", [](const L& l) { return l.lineJoin; }, [](L& l, JoinType v) { l.lineJoin = v; })
        .Property("Space", [](const L& l) { return l.posType; }, [](L& l, PositionType v) { l.posType = v; })
        .Property("MainTexture", &L::Texture, &L::SetMainTexture)
        .Property("Texture", &L::Texture, &L::SetTexture)
        .Property("UVRect", [](const L& l) { return l.UVRect(); }, [](L& l, engine::Rect r) { l.SetUVRect(r); })
        .ReadOnly("mainTexture", [](const L& l) { return const_cast<engine::Texture2D*>(l.mainTexture()); });
}

}  // namespace

void RegisterUIGraphicsBindings() { engine::lua::LuaBindings::Add("HostUIGraphics", &BindUIGraphics); }

}  // namespace lumen
