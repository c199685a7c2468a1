#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneChanges.h"
#include "engine/render/DrawList.h"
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

// What the last frame drew of one graphic, and everything that made it: the same inputs draw
// the same call again, without transforming a vertex.
struct Drawn {
    struct Inputs {
        uint64_t meshStamp;
        Matrix4x4 matrix;
        Color tint;
        float alpha;
        uint32_t hasClip;
        Rect clip;
        render::TextureView texture;
        float frameW, frameH;
    } inputs;
    bool valid = false;
    render::DrawList::RetainedRef call;  // null: it drew nothing
};

// The graphics the canvases draw, in drawing order, with the masks and groups over each: found
// once and kept until the scene changes shape (see SceneChanges), so a frame reads fields only.
struct Structure {
    struct Entry {
        Graphic* graphic;
        MaskableGraphic* maskable;  // null: not a kind that can opt out of clipping
        Canvas* sortCanvas;
        int sortingOrder;
        uint32_t masksBegin, masksEnd;    // into maskChain: indices into masks
        uint32_t groupsBegin, groupsEnd;  // into groups
        uint32_t node;                    // its transform in nodes
        Drawn drawn;
    };
    // The transforms of the drawn graphics and of everything above them, parents first. A
    // world matrix is worked out again only when the local values under it changed.
    struct Node {
        const Transform* transform;
        int32_t parent;  // index, or -1
        bool known = false, moved = false;
        Vector3 position, scale;
        Quaternion rotation;
        Matrix4x4 world;
    };
    std::vector<Node> nodes;
    const Runtime* runtime = nullptr;
    uint64_t changes = 0;
    std::vector<Entry> entries;
    std::vector<Canvas*> sortCanvases;  // and the orders they had
    std::vector<int> sortOrders;
    std::vector<RectMask2D*> masks;
    std::vector<uint32_t> maskChain;
    std::vector<CanvasGroup*> groups;
    // Per frame: each mask's rectangle.
    std::vector<Rect> maskRects;
};

Structure& Cache() {
    static Structure s;
    return s;
}

void Build(Structure& s) {
    std::unordered_map<const Graphic*, Drawn> kept;
    for (auto& e : s.entries) kept.emplace(e.graphic, std::move(e.drawn));
    s.entries.clear();
    s.sortCanvases.clear();
    s.sortOrders.clear();
    s.masks.clear();
    s.maskChain.clear();
    s.groups.clear();
    s.nodes.clear();
    std::unordered_map<const Transform*, uint32_t> nodeIndex;
    std::function<uint32_t(const Transform*)> nodeOf = [&](const Transform* t) -> uint32_t {
        if (auto it = nodeIndex.find(t); it != nodeIndex.end()) return it->second;
        const int32_t parent = t->parent() ? static_cast<int32_t>(nodeOf(t->parent())) : -1;
        const auto i = static_cast<uint32_t>(s.nodes.size());
        Structure::Node n{};
        n.transform = t;
        n.parent = parent;
        s.nodes.push_back(n);
        nodeIndex.emplace(t, i);
        return i;
    };
    std::vector<Canvas*> sorted;
    for (Canvas* c : Canvas::AllCanvases())
        if (OwnsSortGroup(c)) sorted.push_back(c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    std::unordered_map<const RectMask2D*, uint32_t> maskIndex;
    // The masks of the objects above the one visited, outermost object first, and where each
    // object's begin.
    std::vector<uint32_t> maskPath;
    std::vector<size_t> maskObjects;
    for (Canvas* group : sorted) {
        const int order = group->sortingOrder();
        s.sortCanvases.push_back(group);
        s.sortOrders.push_back(order);
        // Masks and groups above the canvas's own object count too.
        maskPath.clear();
        maskObjects.clear();
        std::vector<const GameObject*> above;
        for (const GameObject* g = group->gameObject()->ParentObject(); g; g = g->ParentObject()) above.push_back(g);
        auto addMasks = [&](const GameObject* go) {
            maskObjects.push_back(maskPath.size());
            for (RectMask2D* m : go->GetComponents<RectMask2D>()) {
                if (!m->isActiveAndEnabled()) continue;
                auto [it, fresh] = maskIndex.emplace(m, static_cast<uint32_t>(s.masks.size()));
                if (fresh) s.masks.push_back(m);
                maskPath.push_back(it->second);
            }
        };
        for (auto it = above.rbegin(); it != above.rend(); ++it) addMasks(*it);
        std::function<void(GameObject*)> visit = [&](GameObject* go) {
            if (!go->activeInHierarchy()) return;
            const size_t pathSize = maskPath.size(), objects = maskObjects.size();
            addMasks(go);
            std::vector<Graphic*> drawn;
            for (auto& comp : go->components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (g && !g->IsDestroyed() && g->enabled() && g->rectTransform()) drawn.push_back(g);
            }
            if (!drawn.empty()) {
                const auto chainBegin = static_cast<uint32_t>(s.maskChain.size());
                // Nearest object first, each object's masks in component order: the order
                // RectMask2D::ClipFor intersects them in, which rounds alike.
                for (size_t k = maskObjects.size(); k-- > 0;) {
                    const size_t end = k + 1 < maskObjects.size() ? maskObjects[k + 1] : maskPath.size();
                    s.maskChain.insert(s.maskChain.end(), maskPath.begin() + static_cast<std::ptrdiff_t>(maskObjects[k]),
                                       maskPath.begin() + static_cast<std::ptrdiff_t>(end));
                }
                const auto chainEnd = static_cast<uint32_t>(s.maskChain.size());
                // The groups that reach this object, as CanvasGroup::AlphaFor finds them.
                const auto groupsBegin = static_cast<uint32_t>(s.groups.size());
                for (const GameObject* o = go; o; o = o->ParentObject()) {
                    bool stop = false;
                    for (CanvasGroup* cg : o->GetComponents<CanvasGroup>()) {
                        if (!cg->isActiveAndEnabled()) continue;
                        s.groups.push_back(cg);
                        if (cg->ignoreParentGroups()) stop = true;
                    }
                    if (stop) break;
                }
                const auto groupsEnd = static_cast<uint32_t>(s.groups.size());
                for (Graphic* g : drawn) {
                    Structure::Entry e{
                        g,         dynamic_cast<MaskableGraphic*>(g), group, order, chainBegin, chainEnd, groupsBegin,
                        groupsEnd, nodeOf(go->transform()),           {}};
                    if (auto k = kept.find(g); k != kept.end()) e.drawn = std::move(k->second);
                    s.entries.push_back(std::move(e));
                }
            }
            for (Transform* child : go->transform()->children()) {
                GameObject* cg = child->gameObject();
                // A nested canvas with its own order is drawn as a group of its own.
                if (Canvas* nested = cg->GetComponent<Canvas>();
                    nested && nested->isActiveAndEnabled() && nested->overrideSorting())
                    continue;
                visit(cg);
            }
            maskPath.resize(pathSize);
            maskObjects.resize(objects);
        };
        visit(group->gameObject());
    }
    s.maskRects.assign(s.masks.size(), Rect{});
}

// The structure for the scene as it is now.
Structure& Current() {
    Structure& s = Cache();
    const Runtime* rt = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    bool stale = s.runtime != rt || s.changes != SceneChanges::count();
    // Orders are read again each frame: a nested canvas takes its root's, whatever set it.
    for (size_t i = 0; !stale && i < s.sortCanvases.size(); ++i)
        stale = s.sortCanvases[i]->sortingOrder() != s.sortOrders[i];
    if (stale) {
        s.runtime = rt;
        s.changes = SceneChanges::count();
        if (rt)
            Build(s);
        else
            s = Structure{};
    }
    for (size_t i = 0; i < s.masks.size(); ++i) s.maskRects[i] = s.masks[i]->canvasRect();
    return s;
}

// Brings every node's world matrix up to date: the same products localToWorldMatrix makes, for
// the transforms whose local values or parents moved.
void PlaceNodes(Structure& s) {
    for (auto& n : s.nodes) {
        const Vector3 p = n.transform->localPosition(), k = n.transform->localScale();
        const Quaternion r = n.transform->localRotation();
        const bool parentMoved = n.parent >= 0 && s.nodes[n.parent].moved;
        n.moved = !n.known || parentMoved || std::memcmp(&p, &n.position, sizeof p) != 0 ||
                  std::memcmp(&k, &n.scale, sizeof k) != 0 || std::memcmp(&r, &n.rotation, sizeof r) != 0;
        if (!n.moved) continue;
        n.known = true;
        n.position = p;
        n.scale = k;
        n.rotation = r;
        const Matrix4x4 local = Matrix4x4::TRS(p, r, k);
        n.world = n.parent >= 0 ? s.nodes[n.parent].world * local : local;
    }
}

float AlphaOf(const Structure& s, const Structure::Entry& e) {
    float a = 1;
    for (uint32_t i = e.groupsBegin; i < e.groupsEnd; ++i) a *= s.groups[i]->alpha();
    return a;
}

std::optional<Rect> ClipOf(const Structure& s, const Structure::Entry& e) {
    if ((e.maskable && !e.maskable->maskable()) || e.masksBegin == e.masksEnd) return std::nullopt;
    Rect clip = s.maskRects[s.maskChain[e.masksBegin]];
    for (uint32_t i = e.masksBegin + 1; i < e.masksEnd; ++i) {
        const Rect r = s.maskRects[s.maskChain[i]];
        float x0 = std::max(clip.xMin(), r.xMin()), y0 = std::max(clip.yMin(), r.yMin());
        float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clip;
}

}  // namespace

std::vector<UIRenderer::Item> UIRenderer::DrawList() {
    Structure& s = Current();
    std::vector<Item> out;
    out.reserve(s.entries.size());
    int depth = 0;
    for (const auto& e : s.entries)
        out.push_back({e.graphic, e.sortCanvas, e.sortingOrder, depth++, AlphaOf(s, e), ClipOf(s, e)});
    return out;
}

void UIRenderer::RebuildMeshes() {
    // A text's layout may grow a glyph atlas that another text built its mesh from, so a pass
    // that built any mesh is followed by one that catches meshes gone stale in it. A mesh effect
    // that changes the scene's shape (a script's) starts the pass again on the scene as it is.
    for (int pass = 0; pass < 3; ++pass) {
        const uint64_t before = Graphic::meshesBuilt();
        Structure& s = Current();
        const uint64_t shape = SceneChanges::count();
        for (size_t i = 0; i < s.entries.size() && SceneChanges::count() == shape; ++i) s.entries[i].graphic->Rebuild();
        if (Graphic::meshesBuilt() == before && SceneChanges::count() == shape) break;
    }
}

void UIRenderer::Draw(render::Rasterizer& target) {
    Canvas::ForceUpdateCanvases();
    RebuildMeshes();
    Structure& s = Current();
    PlaceNodes(s);
    std::vector<render::RenderVertex> verts;
    const float W = static_cast<float>(target.target().width()), H = static_cast<float>(target.target().height());
    for (auto& e : s.entries) {
        Graphic* g = e.graphic;
        const Color tint = g->rendererColor();
        const float alpha = AlphaOf(s, e) * tint.a;
        if (alpha <= 0) continue;
        const std::optional<Rect> clip = ClipOf(s, e);
        if (clip && (clip->width <= 0 || clip->height <= 0)) continue;
        const VertexHelper& mesh = g->builtMesh();
        if (mesh.currentIndexCount() == 0) continue;
        Drawn::Inputs in;
        std::memset(static_cast<void*>(&in), 0, sizeof in);  // compared bytewise, padding included
        in.meshStamp = g->meshStamp();
        in.matrix = s.nodes[e.node].world;
        in.tint = tint;
        in.alpha = alpha;
        in.hasClip = clip ? 1 : 0;
        if (clip) in.clip = *clip;
        in.texture = g->mainTextureView();
        in.frameW = W;
        in.frameH = H;
        Drawn& d = e.drawn;
        if (d.valid && std::memcmp(&d.inputs, &in, sizeof in) == 0) {
            target.DrawRetained(d.call);
            continue;
        }
        d.inputs = in;
        d.valid = true;
        d.call = nullptr;
        verts.clear();
        verts.reserve(mesh.vertices().size());
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (const UIVertex& v : mesh.vertices()) {
            Vector3 p = in.matrix.MultiplyPoint(v.position);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * alpha};
            verts.push_back({{p.x, p.y}, v.uv0, c});
        }
        if (maxX < 0 || maxY < 0 || minX > W || minY > H) continue;
        if (clip && (maxX < clip->xMin() || minX > clip->xMax() || maxY < clip->yMin() || minY > clip->yMax())) continue;
        d.call = render::DrawList::MakeTriangles(verts.data(), verts.size(), mesh.indices().data(), mesh.indices().size(),
                                                 in.texture, clip ? &*clip : nullptr);
        target.DrawRetained(d.call);
    }
}

}  // namespace engine::ui
