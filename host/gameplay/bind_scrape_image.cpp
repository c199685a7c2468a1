// Script bindings of the scratch card.
#include "engine/lua/Lua.h"
#include "engine/ui/bind_ui_types.h"
#include "engine/ui/bind_ui_values.h"
#include "host/gameplay/ScrapeImage.h"

namespace lumen {

// Each entry ties a script name to a pointer to a ScrapeImage member, so a removed C++ member
// stops the build, while the quoted names are what scripts look up and a change there shows only
// at run time.
void BindScrapeImage(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    // Every Doc, and the Callback signature of a property, belongs to the entry just before it in
    // the chain.
    b.Class<ScrapeImage>("ScrapeImage")
        .Method("OnPointerDown", &ScrapeImage::OnPointerDown, V{"data"})
        .Doc("Starts scratching under the pointer and calls onStart; the UI calls it.")
        .Method("OnPointerUp", &ScrapeImage::OnPointerUp, V{"data"})
        .Doc("Stops scratching; the UI calls it when the pointer goes up.")
        .Method("Reset", &ScrapeImage::Reset)
        .Doc("Restores the full cover from the sprite, clears the count and switches scratching on.")
        .Property("onStart", &ScrapeImage::onStart)
        .Callback<void()>()
        .Doc("Called with no arguments when the pointer goes down on the image.")
        .Property("onFinish", &ScrapeImage::onFinish)
        .Callback<void()>()
        .Doc("Called once with no arguments when percent is uncovered; scratching then stops.");
}

}  // namespace lumen
