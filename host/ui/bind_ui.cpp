// Script bindings of the host's UI classes.
#include "engine/lua/Lua.h"
#include "host/ui/LayerManager.h"

namespace lumen {

// Scripts get the layer manager's scale setter and a set of getters.
void BindHostUI(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    // The layer getters are listed from back to front, UIBackground to UIEffect, and their Docs
    // describe that same order. They are ReadOnly, so a script can use a layer but can't put
    // another in its place. SetScale takes values between its two ends as a blend: at 0.5 the
    // canvas scaler weighs width and height equally.
    b.Class<LayerManager>("LayerManager")
        .Doc("Builds the five UI layers under the root canvas \"UIRoot\" and fits it to the screen.")
        .Base<Manager>()
        .Method("SetScale", &LayerManager::SetScale, V{"value"})
        .Doc("Sets the root canvas scaler's match: 0 follows the reference width, 1 the height.")
        .ReadOnly("ScreenSize", &LayerManager::ScreenSize)
        .Doc("The root canvas's size in UI units, read when the layers were built.")
        .ReadOnly("UIRoot", &LayerManager::UIRoot)
        .Doc("The transform of the root canvas \"UIRoot\"; nil before Initialize finds it.")
        .ReadOnly("UIBackground", &LayerManager::UIBackground)
        .Doc("The bottom layer \"UIBackground\", for backgrounds.")
        .ReadOnly("UIModule", &LayerManager::UIModule)
        .Doc("The layer \"UIModule\" above the background, for the main screens.")
        .ReadOnly("UIWindow", &LayerManager::UIWindow)
        .Doc("The layer \"UIWindow\" above the screens, for windows.")
        .ReadOnly("UIPopup", &LayerManager::UIPopup)
        .Doc("The layer \"UIPopup\" above the windows, for popups.")
        .ReadOnly("UIEffect", &LayerManager::UIEffect)
        .Doc("The top layer \"UIEffect\", for effects drawn over everything.");
}

}  // namespace lumen
