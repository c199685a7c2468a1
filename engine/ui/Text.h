// ui: a text label: font (FreeType; DejaVu Sans by default), size, colour, alignment, wrapping
// and rich-text colour tags. The mesh has four vertices per character of the marked-up text,
// tag characters included as quads of no area, so vertex 4*i belongs to character i.
#pragma once
#include <string>

#include "engine/asset/Font.h"
#include "engine/core/Ref.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine::ui {

using render::TextAnchor;

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public MaskableGraphic {
public:
    static void Describe(auto& t) {
        using X = Text;
        t.Doc("A text label with font, size, alignment, wrapping and rich-text colour tags.").Base(As<MaskableGraphic>);
        t.Property("text", &X::text, &X::SetText, "The text shown; colour tags in it apply when supportRichText is on.")
            .Property("font", &X::font, &X::SetFont, "The font; nil uses the default font, DejaVu Sans.")
            .Property("fontSize", &X::fontSize, &X::SetFontSize, "The letter size in canvas units, clamped to 1..300.")
            .Property("alignment", &X::alignment, &X::SetAlignment,
                      "Where the text sits in the rectangle: 0 to 8, from UpperLeft row by row to LowerRight.")
            .Property("horizontalOverflow", &X::horizontalOverflow, &X::SetHorizontalOverflow,
                      "0 wraps lines at the rectangle's width, 1 lets them run past it.", Face::TemplateOnly)
            .Property("verticalOverflow", &X::verticalOverflow, &X::SetVerticalOverflow,
                      "0 drops the lines below the rectangle, 1 lets them run past it.", Face::TemplateOnly)
            .Property("lineSpacing", &X::lineSpacing, &X::SetLineSpacing,
                      "The distance between lines as a multiple of the normal spacing.")
            .Property("supportRichText", &X::supportRichText, &X::SetSupportRichText,
                      "True reads colour tags in the text instead of showing them.");
    }
    Text() = default;

    const std::string& text() const { return mText; }
    virtual void SetText(const std::string& value);
    // The font set; null means the default font (DejaVu Sans).
    Font* font() const { return mFont.Get(); }
    void SetFont(Font* f);
    int fontSize() const { return mFontSize; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return mAlignment; }
    // These take a value out of range (a number from a template or a script) as the nearest one.
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return mHorizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return mVerticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);
    float lineSpacing() const { return mLineSpacing; }
    void SetLineSpacing(float v);
    bool supportRichText() const { return mRichText; }
    void SetSupportRichText(bool v);

    // Size the text needs unwrapped, in the label's units.
    float preferredWidth() const;
    float preferredHeight() const;
    // Glyphs are rasterised at this many pixels per unit (the canvas scale), for crisp text.
    float pixelsPerUnit() const;
    // The glyph atlas of the font at the drawn size.
    render::TextureView mainTextureView() const override;
    // The settings the layout uses for the current rectangle.
    render::TextSettings GenerationSettings() const;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool NeedsRebuild() const override;
    // Lays out `marked` (in place of the text) into the mesh with this label's settings, four
    // vertices per quad of the layout, and answers the layout: for subclasses that show a text
    // derived from `text` and need to know where its characters went.
    render::TextLayoutResult PopulateText(const std::string& marked, VertexHelper& vh);

    std::string mText;
    Ref<Font> mFont;
    int mFontSize = 14;
    TextAnchor mAlignment = TextAnchor::UpperLeft;
    HorizontalWrapMode mHorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode mVerticalOverflow = VerticalWrapMode::Truncate;
    float mLineSpacing = 1;
    bool mRichText = true;

private:
    const render::GlyphAtlas* mBuiltAtlas = nullptr;
    uint64_t mBuiltEpoch = 0;
    uint64_t mBuiltGeneration = 0;
    float mBuiltPixelsPerUnit = 0;
};

}  // namespace engine::ui
