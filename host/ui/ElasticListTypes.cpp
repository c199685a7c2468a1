/*
 * Registers the elastic list component under the plain name "LMElasticList", without its
 * namespace.
 */
#include "engine/core/TypeRegistry.h"
#include "host/ui/ElasticListRegistration.h"
#include "host/ui/LMElasticList.h"

namespace lumen {

void RegisterElasticListTypes() { engine::TypeRegistry::Register<LM_Game::LMElasticList>("LMElasticList"); }

}  // namespace lumen
