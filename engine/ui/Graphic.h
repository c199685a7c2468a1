// ui: the base of everything a canvas draws: a colour, a mesh built in OnPopulateMesh (rebuilt
// when marked dirty or when the rectangle changes), mesh effects on the same object, and the
// raycast-target flag that makes it receive pointer events.
#pragma once
#include "engine/asset/Texture2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/DocText.h"
#include "engine/core/Rect.h"
#include "engine/render/Rasterizer.h"
#include "engine/ui/VertexHelper.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace render {
class Camera;
}
}  // namespace engine

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("The base of everything a canvas draws: a colour, a mesh and pointer hits.").Base(As<Behaviour>);
        t.Property("color", &Graphic::color, &Graphic::SetColor,
                   "The colour the graphic is drawn in, multiplied into its texture.")
            .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget,
                      "True lets the graphic receive pointer events.");
    }

    Color color() const { return mColor; }
    virtual void SetColor(const Color& c);
    bool raycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool v) { mRaycastTarget = v; }
    // A colour the drawing multiplies in without changing `color` (control tints, toggle marks).
    Color rendererColor() const { return mRendererColor; }
    void SetRendererColor(const Color& c) { mRendererColor = c; }

    RectTransform* rectTransform() const;
    // The nearest canvas on this object or above it.
    Canvas* canvas() const;

    // Virtual so that a graphic whose mesh derives from other state (a text's marked-up output)
    // can rebuild that state whenever its vertices are invalidated, by whoever invalidates them.
    virtual void SetVerticesDirty() { mVerticesDirty = true; }
    void SetMaterialDirty() { mMaterialDirty = true; }
    void SetAllDirty() {
        mMaterialDirty = true;
        SetVerticesDirty();
    }
    bool verticesDirty() const { return mVerticesDirty; }

    // The texture the mesh samples; null draws plain colour.
    virtual const Texture2D* mainTexture() const { return nullptr; }
    // The pixels drawn with: the main texture's, or others (a text's glyph atlas).
    virtual render::TextureView mainTextureView() const { return render::TextureView::Of(mainTexture()); }
    // The rectangle the mesh is built in (the UI rectangle's).
    Rect GetPixelAdjustedRect() const;

    // The mesh in local coordinates, rebuilt first when dirty (by OnPopulateMesh, then every
    // enabled mesh effect on the object in component order).
    const VertexHelper& mesh();
    // Rebuilds now when dirty or when the rectangle changed since the last build.
    void Rebuild();
    int rebuildCount() const { return mRebuildCount; }
    // The mesh as last built, without a rebuild, and a stamp that no other build of any graphic
    // shares: equal stamps are equal meshes.
    const VertexHelper& builtMesh() const { return mMesh; }
    uint64_t meshStamp() const { return mMeshStamp; }
    // Meshes built so far by every graphic (a pass that built none left every atlas as it was).
    static uint64_t meshesBuilt();

    // True when the screen point hits this graphic (its rectangle; subclasses may refine).
    virtual bool Raycast(Vector2 screenPoint, const render::Camera* eventCamera) const;

    // Sets the colour or its alpha at once (the toolkit has no cross-fade timing of its own).
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

protected:
    Graphic() = default;
    // Fills the mesh; the base draws the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Something besides the rectangle that requires a rebuild (a font atlas that grew).
    virtual bool NeedsRebuild() const { return false; }
    void OnEnable() override { SetAllDirty(); }

    Color mColor = Color::white();
    bool mRaycastTarget = true;

private:
    Color mRendererColor = Color::white();
    bool mVerticesDirty = true;
    bool mMaterialDirty = true;
    VertexHelper mMesh;
    Rect mBuiltRect{0, 0, -1, -1};
    int mRebuildCount = 0;
    uint64_t mMeshStamp = 0;
    mutable RectTransform* mRectTransform = nullptr;  // found once: an object keeps its transform
};

}  // namespace engine::ui
