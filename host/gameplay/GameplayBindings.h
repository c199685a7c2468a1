// gameplay: the path finders and their cells as scripts see them. RegisterGameplayBindings adds
// them to the binding list.
#pragma once

namespace lumen {

void RegisterGameplayBindings();

}  // namespace lumen
