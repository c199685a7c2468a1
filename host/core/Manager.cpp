/*
 * Gives each new manager the facade that AppFacade::Instance() returns.
 */
#include "host/core/Manager.h"

#include "host/core/AppFacade.h"

namespace lumen {

Manager::Manager() : facade(AppFacade::Instance()) {}

}  // namespace lumen
