// ui: the elastic list for templates ("LMElasticList") and for scripts
// (LM_Game.LMElasticList, after GameFramework.GFBehaviour).
#pragma once

namespace lumen {

void RegisterElasticListTypes();
void RegisterElasticListBindings();

}  // namespace lumen
