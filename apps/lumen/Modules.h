// lumen: every module's start-up registration (component types, resource loaders) in one place.
#pragma once

namespace lumen::player {

void RegisterAllModules();

}  // namespace lumen::player
