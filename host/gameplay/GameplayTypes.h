// gameplay: the play components that templates can describe (the ball machine and the disk).
#pragma once

namespace lumen {

void RegisterGameplayTypes();

}  // namespace lumen
