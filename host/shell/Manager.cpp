/*
 * Gives each manager the process facade at construction; Instance() throws if it has another type.
 */
#include "host/shell/Manager.h"

#include "host/shell/AppFacade.h"

namespace lumen {

Manager::Manager() : facade(AppFacade::Instance()) {}

}  // namespace lumen
