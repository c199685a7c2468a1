// platform: the platform services as scripts see them (TDClient). RegisterPlatformBindings adds
// them to the binding list.
#pragma once

namespace lumen {

void RegisterPlatformBindings();

}  // namespace lumen
