// update: the update pipeline's manager and UIImageLoader as scripts see them.
// RegisterUpdateBindings adds them to the binding list.
#pragma once

namespace lumen {

void RegisterUpdateBindings();

}  // namespace lumen
