/*
 * Looks a manager up by name on the AppFacade singleton.
 */
#include "host/script/LuaHelper.h"

#include "host/core/AppFacade.h"

namespace lumen {

Manager* LuaHelper::GetManager(const std::string& name) { return AppFacade::Instance()->GetManagerNamed(name); }

}  // namespace lumen
