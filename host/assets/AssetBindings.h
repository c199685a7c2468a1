// assets: the asset manager as scripts see it. RegisterAssetBindings adds it to the binding list.
#pragma once

namespace lumen {

void RegisterAssetBindings();

}  // namespace lumen
