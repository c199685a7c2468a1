/*
 * Converts between indexed meshes and flat triangle streams, and splits quads into triangles. New
 * triangles index from the current vertex count, so meshes can be appended to one another.
 */
#include "engine/ui/VertexHelper.h"

namespace engine::ui {

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    int start = currentVertCount();
    for (const auto& v : quad) mVertices.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    // One or two leftover vertices are dropped: a stream of 7 gives two triangles.
    for (size_t i = 0; i + 2 < stream.size(); i += 3) {
        int start = currentVertCount();
        mVertices.push_back(stream[i]);
        mVertices.push_back(stream[i + 1]);
        mVertices.push_back(stream[i + 2]);
        AddTriangle(start, start + 1, start + 2);
    }
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(mIndices.size());
    // Shared corners are repeated, so a quad's 4 vertices become 6. An index without a vertex
    // throws.
    for (uint32_t i : mIndices) stream.push_back(mVertices.at(i));
}

}  // namespace engine::ui
