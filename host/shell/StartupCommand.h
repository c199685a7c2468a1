// shell: the command run when the update pipeline has finished: hands the game to the scripts
// and removes the progress view.
#pragma once
#include "engine/mvc/SimpleCommand.h"

namespace lumen {

class StartupCommand : public engine::mvc::SimpleCommand {
public:
    void Execute(const engine::mvc::INotification& notification) override;
};

}  // namespace lumen
