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

// The names in each V list follow the order of the C++ parameters, so reordering a method's
// parameters means reordering its list too.
void BindUIGraphics(LuaBinder& b) {
    using V = LuaParamNames;
    using namespace ui;

    // The two CrossFade methods take a duration and ignoreTimeScale, but the tint applies at once,
    // so a script that wants a gradual fade has to step the value itself over several frames. The
    // dirty methods only mark work for the next draw, and calling them several times in a frame is
    // fine.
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

    // The enumeration is nested in Image, but scripts see it under the flat name ImageType.
    b.Enum<Image::Type>("Engine.UI.ImageType", {{"Simple", Image::Type::Simple},
                                                {"Sliced", Image::Type::Sliced},
                                                {"Tiled", Image::Type::Tiled},
                                                {"Filled", Image::Type::Filled}});
    // With a sprite of 64 by 32 pixels the rectangle is sized from 64 and 32.
    b.Class<Image>("Engine.UI.Image")
        .Method("SetNativeSize", &Image::SetNativeSize)
        .Doc("Sizes the rectangle to the sprite's pixel size; nothing without a sprite.");

    // The UV rectangle scales the result: a texture of 256 by 128 pixels shown with a UV size of
    // 0.5 by 1 gives 128 by 128.
    b.Class<RawImage>("Engine.UI.RawImage")
        .Method("SetNativeSize", &RawImage::SetNativeSize)
        .Doc("Sizes the rectangle to the texture's pixels times the UV rectangle's size.");

    // Both sizes are measurements without a setter. Reading them does not resize the rectangle; a
    // script that wants it to fit must apply them itself.
    b.Class<Text>("Engine.UI.Text")
        .ReadOnly("preferredWidth", &Text::preferredWidth)
        .Doc("The width the text needs without wrapping, in canvas units.")
        .ReadOnly("preferredHeight", &Text::preferredHeight)
        .Doc("The height the text needs in full, in canvas units.");
}

}  // namespace engine::lua
