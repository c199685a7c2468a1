// Script bindings of the UI toolkit's graphics and text under Engine.UI.
#include "engine/lua/LuaBinder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::lua {

void BindUIGraphics(LuaBinder& b) {
    using V = LuaParamNames;
    using namespace ui;

    b.Class<Graphic>("Engine.UI.Graphic")
        .ReadOnly("rectTransform", &Graphic::rectTransform)
        .Doc("The graphic's RectTransform.")
        .ReadOnly("canvas", &Graphic::canvas)
        .Doc("The nearest canvas on this object or above it, or nil.")
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
        .Doc("Makes the mesh rebuild before the next draw.")
        .Method("SetMaterialDirty", &Graphic::SetMaterialDirty)
        .Doc("Makes the material refresh before the next draw.")
        .Method("SetAllDirty", &Graphic::SetAllDirty)
        .Doc("Makes both the mesh and the material refresh before the next draw.")
        .Method("CrossFadeAlpha", &Graphic::CrossFadeAlpha, V{"alpha", "duration", "ignoreTimeScale"})
        .Doc("Sets the drawn alpha at once (no timed fade); color itself is kept.")
        .Method("CrossFadeColor", &Graphic::CrossFadeColor, V{"targetColor", "duration", "ignoreTimeScale", "useAlpha"})
        .Doc("Tints the drawing to the colour at once (no timed fade); color itself is kept.");
    b.Class<MaskableGraphic>("Engine.UI.MaskableGraphic")
        .Doc("A graphic that rectangle masks above it clip.")
        .Base<Graphic>();

    b.Enum<Image::Type>("Engine.UI.ImageType", {{"Simple", Image::Type::Simple},
                                                {"Sliced", Image::Type::Sliced},
                                                {"Tiled", Image::Type::Tiled},
                                                {"Filled", Image::Type::Filled}});
    b.Class<Image>("Engine.UI.Image")
        .Doc("Draws a sprite: whole, nine-sliced, tiled or filled.")
        .Base<MaskableGraphic>()
        .Property("sprite", &Image::sprite, &Image::SetSprite)
        .Doc("The sprite drawn; nil draws a plain rectangle in color.")
        .Property("type", &Image::type, &Image::SetType)
        .Doc("How the sprite fills the rectangle, an ImageType value.")
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Doc("How much of a Filled image shows, 0 to 1 (clamped).")
        .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
        .Doc("Whether a radial fill grows clockwise.")
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
        .Doc("Fill start: 0 left or bottom, 1 right or top; radial 0 bottom, 1 right, 2 top, 3 left.")
        .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
        .Doc("True keeps the sprite's proportions inside the rectangle.")
        .Method("SetNativeSize", &Image::SetNativeSize)
        .Doc("Sizes the rectangle to the sprite's pixel size; nothing without a sprite.");

    b.Class<RawImage>("Engine.UI.RawImage")
        .Doc("Draws a texture through a UV rectangle.")
        .Base<MaskableGraphic>()
        .Property("texture", &RawImage::texture, &RawImage::SetTexture)
        .Doc("The texture drawn; nil draws a plain rectangle in color.")
        .Property("uvRect", &RawImage::uvRect, &RawImage::SetUVRect)
        .Doc("The part of the texture drawn, in normalised texture coordinates 0 to 1.")
        .Method("SetNativeSize", &RawImage::SetNativeSize)
        .Doc("Sizes the rectangle to the texture's pixels times the UV rectangle's size.");

    b.Class<Text>("Engine.UI.Text")
        .Doc("A text label with font, size, alignment, wrapping and rich-text colour tags.")
        .Base<MaskableGraphic>()
        .Property(
            "text", [](const Text& t) { return t.text(); }, [](Text& t, const std::string& s) { t.SetText(s); })
        .Doc("The text shown; colour tags in it apply when supportRichText is on.")
        .Property("font", &Text::font, &Text::SetFont)
        .Doc("The font; nil uses the default font, DejaVu Sans.")
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Doc("The letter size in canvas units, clamped to 1..300.")
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Doc("Where the text sits in the rectangle: 0 to 8, from UpperLeft row by row to LowerRight.")
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Doc("The distance between lines as a multiple of the normal spacing.")
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .Doc("True reads colour tags in the text instead of showing them.")
        .ReadOnly("preferredWidth", &Text::preferredWidth)
        .Doc("The width the text needs without wrapping, in canvas units.")
        .ReadOnly("preferredHeight", &Text::preferredHeight)
        .Doc("The height the text needs in full, in canvas units.");
}

}  // namespace engine::lua
