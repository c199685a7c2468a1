// platform: the platform services as scripts see them (TDClient, ByteBuffer, NetworkManager).
// RegisterPlatformBindings adds them to the binding list.
#pragma once

namespace lumen {

void RegisterPlatformBindings();

}  // namespace lumen
