// asset: start-up registration of the asset module: the built-in resource loader of materials
// (".mat") and the "bundle" scheme of template references
// ({"asset": "bundle:<bundle name>/<asset name>[#Type]"}, resolved in the open bundles).
#pragma once

namespace engine {

void RegisterAssetLoaders();

}  // namespace engine
