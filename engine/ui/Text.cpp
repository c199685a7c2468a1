/*
 * Turns a string and its style settings into a mesh of glyph quads. The setters store a value and
 * mark the graphic dirty; the mesh is built later, when OnPopulateMesh passes the text to
 * PopulateText, which lays it out under GenerationSettings and copies the quads. PopulateText also
 * records the atlas state and pixel scale it used. NeedsRebuild compares these with the current
 * ones, so a mesh can go stale without a setter having run.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void Text::SetText(const std::string& value) {
    if (value == mText) return;
    mText = value;
    SetVerticesDirty();
}
void Text::SetFont(Font* f) {
    if (mFont.Get() == f) return;
    mFont = f;
    SetAllDirty();
}
void Text::SetFontSize(int size) {
    size = std::clamp(size, 1, 300);
    if (size == mFontSize) return;
    mFontSize = size;
    SetVerticesDirty();
}
void Text::SetAlignment(TextAnchor a) {
    mAlignment = static_cast<TextAnchor>(std::clamp(static_cast<int>(a), 0, 8));
    SetVerticesDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    mHorizontalOverflow = static_cast<HorizontalWrapMode>(std::clamp(static_cast<int>(m), 0, 1));
    SetVerticesDirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    mVerticalOverflow = static_cast<VerticalWrapMode>(std::clamp(static_cast<int>(m), 0, 1));
    SetVerticesDirty();
}
void Text::SetLineSpacing(float v) {
    mLineSpacing = v;
    SetVerticesDirty();
}
void Text::SetSupportRichText(bool v) {
    mRichText = v;
    SetVerticesDirty();
}

float Text::pixelsPerUnit() const {
    // The canvas scale only: tweened local scales would otherwise ask for a new glyph size on
    // every frame.
    Canvas* c = canvas();
    float f = c ? c->rootCanvas()->scaleFactor() : 1.0f;
    return std::clamp(f, 0.05f, 16.0f);
}

render::TextSettings Text::GenerationSettings() const {
    render::TextSettings s;
    s.font = mFont.Get();
    s.fontSize = mFontSize;
    s.pixelsPerUnit = pixelsPerUnit();
    s.alignment = mAlignment;
    s.wrap = mHorizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = mVerticalOverflow == VerticalWrapMode::Truncate;
    s.lineSpacing = mLineSpacing;
    s.richText = mRichText;
    s.color = mColor;
    s.extents = GetPixelAdjustedRect();
    return s;
}

float Text::preferredWidth() const { return render::TextLayout::PreferredSize(mText, GenerationSettings()).x; }

float Text::preferredHeight() const {
    auto s = GenerationSettings();
    // With truncation on, lines below the current rectangle would be dropped and the height would
    // come out too small.
    s.truncate = false;
    return render::TextLayout::Layout(mText, s).preferredHeight;
}

render::TextureView Text::mainTextureView() const {
    auto s = GenerationSettings();
    // Font size 14 at scale 1.5 asks for 21 pixels; size 1 at scale 0.05 rounds to 0 and is raised
    // to 1.
    int px = std::max(1, static_cast<int>(std::lround(s.fontSize * s.pixelsPerUnit)));
    return render::GlyphAtlas::Get(s.font, px).texture();
}

bool Text::NeedsRebuild() const {
    // The epoch must be compared before the next line follows mBuiltAtlas: it is a plain pointer,
    // used only while the epoch is still the one recorded at the build.
    if (!mBuiltAtlas || mBuiltEpoch != render::GlyphAtlas::epoch()) return true;
    return mBuiltAtlas->generation() != mBuiltGeneration || pixelsPerUnit() != mBuiltPixelsPerUnit;
}

void Text::OnPopulateMesh(VertexHelper& vh) { PopulateText(mText, vh); }

render::TextLayoutResult Text::PopulateText(const std::string& marked, VertexHelper& vh) {
    vh.Clear();
    auto settings = GenerationSettings();
    auto layout = render::TextLayout::Layout(marked, settings);
    mBuiltAtlas = layout.atlas;
    // Read after Layout, so that a change of epoch during the layout doesn't make this new mesh
    // look stale.
    mBuiltEpoch = render::GlyphAtlas::epoch();
    mBuiltGeneration = layout.atlasGeneration;
    mBuiltPixelsPerUnit = settings.pixelsPerUnit;
    for (const auto& q : layout.quads) {
        std::array<UIVertex, 4> quad;
        for (int k = 0; k < 4; ++k) quad[k] = {Vector3{q.corners[k].x, q.corners[k].y, 0}, q.color, q.uvs[k]};
        vh.AddUIVertexQuad(quad);
    }
    return layout;
}

}  // namespace engine::ui
