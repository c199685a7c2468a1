// Script bindings of the host's UI classes.
#include "engine/lua/Lua.h"
#include "host/ui/LayerManager.h"
#include "host/ui/UIBindings.h"

namespace lumen {

namespace {

void BindHostUI(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    b.Class<LayerManager>("LayerManager")
        .Base<Manager>()
        .Method("SetScale", &LayerManager::SetScale, V{"value"})
        .ReadOnly("ScreenSize", &LayerManager::ScreenSize)
        .ReadOnly("UIRoot", &LayerManager::UIRoot)
        .ReadOnly("UIBackground", &LayerManager::UIBackground)
        .ReadOnly("UIModule", &LayerManager::UIModule)
        .ReadOnly("UIWindow", &LayerManager::UIWindow)
        .ReadOnly("UIPopup", &LayerManager::UIPopup)
        .ReadOnly("UIEffect", &LayerManager::UIEffect);
}

}  // namespace

void RegisterUIBindings() { engine::lua::LuaBindings::Add("HostUI", &BindHostUI); }

}  // namespace lumen
