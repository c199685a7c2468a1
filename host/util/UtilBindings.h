// util: Util and GFBehaviour as scripts see them. RegisterUtilBindings adds them to the
// binding list.
#pragma once

namespace lumen {

void RegisterUtilBindings();

}  // namespace lumen
