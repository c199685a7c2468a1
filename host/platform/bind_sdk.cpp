// Script bindings of the native SDK bridge.
#include <string>
#include <vector>

#include "engine/lua/Lua.h"
#include "host/platform/SDKBindings.h"
#include "host/platform/SDKClient.h"

namespace lumen {

namespace {

void BindSDK(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    b.Class<SDKClient>("SDKClient")
        .Base<engine::Behaviour>()
        .Static("GetInstance", &SDKClient::GetInstance)
        .Method("Login", &SDKClient::Login, V{"param"})
        .Method("Logout", &SDKClient::Logout)
        .Method("Bind", &SDKClient::Bind, V{"param"})
        .Method("Upload", &SDKClient::Upload, V{"param"})
        .Method("ShowHelp", &SDKClient::ShowHelp)
        .Method("GenerateOrder", &SDKClient::GenerateOrder, V{"url", "param"})
        .Method("Purchase", &SDKClient::Purchase, V{"param"})
        .Method("SetData", &SDKClient::SetData, V{"param", "type"})
        .Method("CopyTextToClipboard", &SDKClient::CopyTextToClipboard, V{"text"})
        .Method("Verify", &SDKClient::Verify, V{"url", "param"})
        .Method("PlayAD", &SDKClient::PlayAD, V{"type", "key"});
}

}  // namespace

void RegisterSDKBindings() { engine::lua::LuaBindings::Add("SDK", &BindSDK); }

}  // namespace lumen
