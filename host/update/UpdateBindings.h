// update: the update pipeline's manager as scripts see it. RegisterUpdateBindings adds it to the
// binding list.
#pragma once

namespace lumen {

void RegisterUpdateBindings();

}  // namespace lumen
