#include "host/ui/UIGradient.h"

#include <algorithm>
#include <cmath>

namespace lumen {

void UIGradient::ModifyMesh(engine::ui::VertexHelper& vh) {
    if (!isActiveAndEnabled() || vh.currentVertCount() == 0) return;
    vh.GetUIVertexStream(vertexList);
    if (vertexList.empty()) return;
    auto axis = [this](const engine::ui::UIVertex& v) {
        return GradientType == Type::Vertical ? v.position.y : v.position.x;
    };
    float lo = axis(vertexList.front()), hi = lo;
    for (size_t i = vertexList.size() - 1; i >= 1; --i) {
        float c = axis(vertexList[i]);
        if (c > hi)
            hi = c;
        else if (c < lo)
            lo = c;
    }
    // A flat mesh (hi = lo) has no ramp to spread over: every vertex takes the offset alone,
    // instead of the not-a-number a division by zero would give.
    float span = hi - lo;
    float scale = span > 0 ? 1.0f / span : 0.0f;
    engine::ui::UIVertex v;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        float t = (axis(v) - lo) * scale - Offset;
        engine::Color c = gradient.Evaluate(t);
        // Stored as the 8-bit colour the mesh carries.
        auto q = [](float x) { return std::round(std::clamp(x, 0.0f, 1.0f) * 255.0f) / 255.0f; };
        v.color = {q(c.r), q(c.g), q(c.b), q(c.a)};
        vh.SetUIVertex(v, i);
    }
}

}  // namespace lumen
