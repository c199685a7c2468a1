// Script bindings of the UI toolkit's graphics and text under Engine.UI.
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::lua {

// Registers the classes from base to derived: Graphic, then MaskableGraphic, then the three
// concrete graphics. A new graphic belongs after the class it names as Base.
void BindUIGraphics(LuaBinder& b) {
    using V = std::vector<std::string>;
    using namespace ui;

    // Colour and raycast changes go through setters rather than straight to the fields, while
    // rectTransform and canvas can be read but not replaced. The name lists follow the C++
    // parameter order, one name for each parameter.
    b.Class<Graphic>("Engine.UI.Graphic")
        .Base<Behaviour>()
        .Property("color", &Graphic::color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
        .ReadOnly("rectTransform", &Graphic::rectTransform)
        .ReadOnly("canvas", &Graphic::canvas)
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
        .Method("SetMaterialDirty", &Graphic::SetMaterialDirty)
        .Method("SetAllDirty", &Graphic::SetAllDirty)
        .Method("CrossFadeAlpha", &Graphic::CrossFadeAlpha, V{"alpha", "duration", "ignoreTimeScale"})
        .Method("CrossFadeColor", &Graphic::CrossFadeColor, V{"targetColor", "duration", "ignoreTimeScale", "useAlpha"});
    // Adds no members of its own. It is registered so that Image, RawImage and Text can name it as
    // Base and reach Graphic's members through it.
    b.Class<MaskableGraphic>("Engine.UI.MaskableGraphic").Base<Graphic>();

    // Registered before Image, whose type property uses this enum. The names are listed by hand,
    // so a new enumerator stays unknown to scripts until it gets an entry here.
    b.Enum<Image::Type>("Engine.UI.ImageType", {{"Simple", Image::Type::Simple},
                                                 {"Sliced", Image::Type::Sliced},
                                                 {"Tiled", Image::Type::Tiled},
                                                 {"Filled", Image::Type::Filled}});
    // Each property is a getter and setter pair, so a write from a script runs the same Image code
    // as a write from C++. SetNativeSize is a plain call without arguments.
    b.Class<Image>("Engine.UI.Image")
        .Base<MaskableGraphic>()
        .Property("sprite", &Image::sprite, &Image::SetSprite)
        .Property("type", &Image::type, &Image::SetType)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
        .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
        .Method("SetNativeSize", &Image::SetNativeSize);

    // Takes a texture and a uvRect where Image takes a sprite; the two classes are siblings under
    // MaskableGraphic, so neither offers the other's properties.
    b.Class<RawImage>("Engine.UI.RawImage")
        .Base<MaskableGraphic>()
        .Property("texture", &RawImage::texture, &RawImage::SetTexture)
        .Property("uvRect", &RawImage::uvRect, &RawImage::SetUVRect)
        .Method("SetNativeSize", &RawImage::SetNativeSize);

    // The text lambdas return and accept whole strings, so scripts hold no reference into the
    // component. preferredWidth and preferredHeight have no setter: scripts can read them, for
    // example to size a container, but not impose them.
    b.Class<Text>("Engine.UI.Text")
        .Base<MaskableGraphic>()
        .Property("text", [](const Text& t) { return t.text(); }, [](Text& t, const std::string& s) { t.SetText(s); })
        .Property("font", &Text::font, &Text::SetFont)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .ReadOnly("preferredWidth", &Text::preferredWidth)
        .ReadOnly("preferredHeight", &Text::preferredHeight);
}

}  // namespace engine::lua
