// ui: UILineRenderer, a UI graphic that draws a thick line through its points: one connected
// line, or a separate segment per pair of points; with optional square caps and bevel or miter
// joins. Point edits show at the next rebuild of the mesh.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/asset/Texture2D.h"
#include "engine/core/DocText.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/MaskableGraphic.h"
#include "host/ui/UILineTypes.h"

namespace lumen {

class UILineRenderer : public engine::ui::MaskableGraphic {
public:
    // Scripts reach these through properties of their own names (LineWidth, Texture, ...).
    static void Describe(auto& t) {
        using L = UILineRenderer;
        using engine::Face;
        t.Doc("A UI graphic that draws a thick line through points, with optional caps and joins.")
            .Base(engine::As<engine::ui::MaskableGraphic>);
        t.Property(
             "texture", [](const L& l) { return l.texture; },
             [](L& l, engine::Ref<engine::Texture2D> v) { l.SetTexture(v.Get()); },
             "The texture drawn along the line; nil draws it in plain colour.", Face::TemplateOnly)
            .Field("uvRect", &L::uvRect, "The texture's UV rectangle; the whole texture by default.", Face::TemplateOnly)
            .Field("lineWidth", &L::lineWidth, "Thickness of the line in UI units; 2 by default.", Face::TemplateOnly)
            .Field("points", &L::points, "The points the line runs through, fixed or following a transform.",
                   Face::TemplateOnly)
            .Field("lineList", &L::lineList,
                   "False draws one line through all points; true a separate segment per pair of points.",
                   Face::TemplateOnly)
            .Field("lineCaps", &L::lineCaps,
                   "True adds square caps at the line's ends (at both ends of every segment in pairs).", Face::TemplateOnly)
            .Field("lineJoin", &L::lineJoin, "How segments meet: Bevel or Miter.", Face::TemplateOnly)
            .Field("posType", &L::posType, "How points are read: Relative or Absolute, against the renderer's position.",
                   Face::TemplateOnly);
    }

    static constexpr float MinMiterJoin = 0.2617994f;  // 15 degrees
    static constexpr float MinBevelNiceJoin = 0;

    // Texture: setting a different one marks vertices and material for rebuilding; MainTexture
    // only stores it.
    engine::Texture2D* Texture() const { return texture.Get(); }
    void SetTexture(engine::Texture2D* t);
    void SetMainTexture(engine::Texture2D* t) { texture = t; }
    const engine::Rect& UVRect() const { return uvRect; }
    void SetUVRect(const engine::Rect& r);
    // The texture drawn: the set one, or the toolkit's white texture.
    const engine::Texture2D* mainTexture() const override;

    void AddVector2Point(engine::Vector2 pos);
    void AddTransformPoint(engine::Transform* trans);
    // Refused (nothing changes) unless 0 <= index <= count.
    void InsertVector2PointAt(int index, engine::Vector2 pos);
    // Refused unless 0 <= index < count.
    void RemovePointAt(int index);
    void ClearPoints() { points.clear(); }

    // The positions the mesh is built from (see PositionType); following points whose
    // transform is gone are left out.
    std::vector<engine::Vector2> GetTruePoins() const;

    engine::Ref<engine::Texture2D> texture;
    engine::Rect uvRect{0, 0, 1, 1};
    float lineWidth = 2;
    std::vector<Point> points;
    bool lineList = false;
    bool lineCaps = false;
    JoinType lineJoin = JoinType::Bevel;
    PositionType posType = PositionType::Relative;

protected:
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

private:
    using Quad = std::array<engine::ui::UIVertex, 4>;
    Quad CreateLineSegment(engine::Vector2 start, engine::Vector2 end, SegmentType type) const;
    std::optional<Quad> CreateLineCap(engine::Vector2 start, engine::Vector2 end, SegmentType type) const;
};

}  // namespace lumen
