// ui: UILineRenderer, a UI graphic that draws a thick line through its points: one connected
// line, or a separate segment per pair of points; with optional square caps and bevel or miter
// joins. Point edits show at the next rebuild of the mesh.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/asset/Texture2D.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/MaskableGraphic.h"
#include "host/ui/UILineTypes.h"

namespace lumen {

class UILineRenderer : public engine::ui::MaskableGraphic {
public:
    static void Describe(engine::TypeBuilder<UILineRenderer>& t);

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
