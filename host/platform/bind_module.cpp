// platform: the module's descriptor: the native bridge, analytics and the socket for scripts.
#include <memory>

#include "engine/core/Module.h"
#include "engine/lua/LuaAny.h"
#include "engine/lua/LuaModule.h"
#include "host/platform/ByteBuffer.h"

namespace lumen {

void BindPlatform(engine::lua::LuaBinder& b);  // bind_platform.cpp
void BindSDK(engine::lua::LuaBinder& b);       // bind_sdk.cpp

extern const engine::Module PLATFORM_MODULE{
    "host/platform", [](engine::lua::LuaModule& m) {
        // The message buffer NetworkManager hands to "network.onmessage" travels as std::any.
        m.Register([] { engine::lua::LuaAny::RegisterType<std::shared_ptr<ByteBuffer>>(); })
            .Bind(&BindPlatform)
            .Bind(&BindSDK);
    }};

}  // namespace lumen
