// platform: the native SDK bridge as scripts see it (SDKClient). RegisterSDKBindings adds it to
// the binding list.
#pragma once

namespace lumen {

void RegisterSDKBindings();

}  // namespace lumen
