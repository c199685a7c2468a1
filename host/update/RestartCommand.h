// update: marks the end of a restart; it unregisters itself, so it runs once per restart.
#pragma once
#include "engine/mvc/SimpleCommand.h"

namespace lumen {

class RestartCommand : public engine::mvc::SimpleCommand {
public:
    void Execute(const engine::mvc::INotification& notification) override;
};

}  // namespace lumen
