// gameplay: the ball machine and the spinning disk as scripts see them.
// RegisterBallMachineBindings adds them to the binding list.
#pragma once

namespace lumen {

void RegisterBallMachineBindings();

}  // namespace lumen
