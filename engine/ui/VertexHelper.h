// ui: the mesh a graphic builds (vertices and triangles in its local coordinates), and the
// vertex type mesh effects work on.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine::ui {

struct UIVertex {
    Vector3 position;
    Color color = Color::white();
    Vector2 uv0;
    static UIVertex simpleVert() { return {}; }
};

class VertexHelper {
public:
    void Clear() {
        mVertices.clear();
        mIndices.clear();
    }
    int currentVertCount() const { return static_cast<int>(mVertices.size()); }
    int currentIndexCount() const { return static_cast<int>(mIndices.size()); }

    void AddVert(Vector3 position, const Color& color, Vector2 uv0) { mVertices.push_back({position, color, uv0}); }
    void AddVert(const UIVertex& v) { mVertices.push_back(v); }
    void AddTriangle(int a, int b, int c) {
        mIndices.push_back(static_cast<uint32_t>(a));
        mIndices.push_back(static_cast<uint32_t>(b));
        mIndices.push_back(static_cast<uint32_t>(c));
    }
    // Four corners in order around the quad: two triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    // Triangles, three vertices each, as a stream (GetUIVertexStream's form).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    void PopulateUIVertex(UIVertex& vertex, int index) const { vertex = mVertices.at(index); }
    void SetUIVertex(const UIVertex& vertex, int index) { mVertices.at(index) = vertex; }
    // The vertices of every triangle in order, three per triangle.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    const std::vector<UIVertex>& vertices() const { return mVertices; }
    const std::vector<uint32_t>& indices() const { return mIndices; }

private:
    std::vector<UIVertex> mVertices;
    std::vector<uint32_t> mIndices;
};

}  // namespace engine::ui
