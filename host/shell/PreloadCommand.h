// shell: the second start-up command: the progress view and its mediator, then every manager;
// the last one, the pipeline manager, starts the resource update as it is created.
#pragma once
#include "engine/mvc/SimpleCommand.h"

namespace lumen {

class PreloadCommand : public engine::mvc::SimpleCommand {
public:
    void Execute(const engine::mvc::INotification& notification) override;
};

}  // namespace lumen
