/*
 * Turns the canvas hierarchy into a flat list, back to front, and draws that list on the CPU
 * rasterizer. DrawList sorts the canvases that have an order of their own and walks each one's
 * objects depth first, noting group alpha and clip rectangle on the way. Draw places the canvases
 * before it takes the list, rebuilds the listed meshes, then moves their vertices into pixels and
 * tints them. The items hold plain pointers to scene objects, so a list is good only while those
 * objects live.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/Rasterizer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Other nested canvases get no group: their graphics are drawn in line with the group of the
// canvas around them.
bool OwnsSortGroup(const Canvas* c) { return c->isRootCanvas() || c->overrideSorting(); }

}  // namespace

std::vector<UIRenderer::Item> UIRenderer::DrawList() {
    std::vector<Canvas*> groups;
    for (Canvas* c : Canvas::AllCanvases())
        if (OwnsSortGroup(c)) groups.push_back(c);
    // The sort must be stable, or canvases with equal orders would lose the order in which
    // AllCanvases gives them.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    std::vector<Item> out;
    int depth = 0;
    for (Canvas* group : groups) {
        int order = group->sortingOrder();
        // Parent before children and siblings in order, so later objects cover earlier ones. An
        // inactive object ends the walk for its whole subtree.
        std::function<void(GameObject*)> visit = [&](GameObject* go) {
            if (!go->activeInHierarchy()) return;
            for (auto& comp : go->components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || g->IsDestroyed() || !g->enabled() || !g->rectTransform()) continue;
                std::optional<Rect> clip;
                auto* mg = dynamic_cast<MaskableGraphic*>(g);
                // A maskable graphic that has turned masking off gets no clip; one that is not a
                // MaskableGraphic is still clipped.
                if (!mg || mg->maskable()) clip = RectMask2D::ClipFor(go);
                out.push_back({g, group, order, depth++, CanvasGroup::AlphaFor(go), clip});
            }
            for (Transform* child : go->transform()->children()) {
                GameObject* cg = child->gameObject();
                // A nested canvas with its own order is drawn as a group of its own.
                if (Canvas* nested = cg->GetComponent<Canvas>(); nested && nested->isActiveAndEnabled() && nested->overrideSorting())
                    continue;
                visit(cg);
            }
        };
        visit(group->gameObject());
    }
    return out;
}

void UIRenderer::Draw(render::Rasterizer& target) {
    Canvas::ForceUpdateCanvases();
    auto items = DrawList();
    // A text's layout may grow a glyph atlas that another text built its mesh from, so a second
    // pass catches meshes that went stale in the first.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& it : items) it.graphic->Rebuild();
    std::vector<render::RenderVertex> verts;
    const float W = static_cast<float>(target.target().width()), H = static_cast<float>(target.target().height());
    for (auto& it : items) {
        Graphic* g = it.graphic;
        Color tint = g->rendererColor();
        // Group alpha, tint alpha and vertex alpha multiply: 0.5, 0.5 and 1 give 0.25. A graphic
        // whose tint alpha is 0, such as the mark of a Toggle that is off, is skipped here.
        float alpha = it.alpha * tint.a;
        if (alpha <= 0) continue;
        if (it.clip && (it.clip->width <= 0 || it.clip->height <= 0)) continue;
        const VertexHelper& mesh = g->mesh();
        if (mesh.currentIndexCount() == 0) continue;
        Matrix4x4 m = g->transform()->localToWorldMatrix();
        verts.clear();
        verts.reserve(mesh.vertices().size());
        // The bounds start inside out, so the first vertex sets all four of them.
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (const UIVertex& v : mesh.vertices()) {
            Vector3 p = m.MultiplyPoint(v.position);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * alpha};
            verts.push_back({{p.x, p.y}, v.uv0, c});
        }
        // Skips meshes wholly outside the target, and below those wholly outside their clip.
        // Touching an edge still counts as inside.
        if (maxX < 0 || maxY < 0 || minX > W || minY > H) continue;
        if (it.clip && (maxX < it.clip->xMin() || minX > it.clip->xMax() || maxY < it.clip->yMin() || minY > it.clip->yMax()))
            continue;
        target.DrawTriangles(verts.data(), verts.size(), mesh.indices().data(), mesh.indices().size(),
                             g->mainTextureView(), it.clip ? &*it.clip : nullptr);
    }
}

}  // namespace engine::ui
