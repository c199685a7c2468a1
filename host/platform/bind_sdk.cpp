// Script bindings of the native SDK bridge.
#include <string>
#include <vector>

#include "engine/lua/Lua.h"
#include "host/platform/SDKClient.h"

namespace lumen {

// Adds one class to the binder. Its requests go out through ordinary calls, while the outcomes
// come back separately through sdkmanager.onmessage, so a script must match an answer by its kind
// and not expect it from the call itself.
void BindSDK(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    // No constructor is bound: GetInstance is the way in, and the other members are called on the
    // object it answers. The quoted names are what scripts call, so renaming one breaks its
    // callers even though the C++ still builds. SetData takes a type number that goes no further,
    // so anything the native side must tell apart has to be in the data text.
    b.Class<SDKClient>("SDKClient")
        .Doc("The bridge to the app's native side; outcomes reach sdkmanager.onmessage(kind, payload).")
        .Base<engine::Behaviour>()
        .Static("GetInstance", &SDKClient::GetInstance)
        .Doc("The one bridge, made on first use on an object \"SDKClient\" kept across scenes.")
        .Method("Login", &SDKClient::Login, V{"param"})
        .Doc("Asks the native side to log in with the numeric parameter.")
        .Method("Logout", &SDKClient::Logout)
        .Doc("Asks the native side to log out.")
        .Method("Bind", &SDKClient::Bind, V{"param"})
        .Doc("Asks the native side to bind the account with the numeric parameter.")
        .Method("Upload", &SDKClient::Upload, V{"param"})
        .Doc("Hands the text to the native side's data upload.")
        .Method("ShowHelp", &SDKClient::ShowHelp)
        .Doc("Asks the native side to show its help page.")
        .Method("GenerateOrder", &SDKClient::GenerateOrder, V{"url", "param"})
        .Doc("Posts \"userid,serverid,uid,platformid,channel,orderid\" to the URL; answers GENERATE_ORDER.")
        .Method("Purchase", &SDKClient::Purchase, V{"param"})
        .Doc("Starts a store purchase on the native side with the parameter text.")
        .Method("SetData", &SDKClient::SetData, V{"param", "type"})
        .Doc("Hands the data text to the native side; the type number is not passed on.")
        .Method("CopyTextToClipboard", &SDKClient::CopyTextToClipboard, V{"text"})
        .Doc("Asks the native side to copy the text to the clipboard.")
        .Method("Verify", &SDKClient::Verify, V{"url", "param"})
        .Doc("Posts the purchase data (a JSON object) to the URL; answers VERIFY_SUCCEED or VERIFY_FAILED.")
        .Method("PlayAD", &SDKClient::PlayAD, V{"type", "key"})
        .Doc("Asks the native side to play an advert of the type with the key.");
}

}  // namespace lumen
