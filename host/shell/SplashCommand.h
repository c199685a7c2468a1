// shell: the first start-up command: the UI root and its layers, then "Preload".
#pragma once
#include "engine/mvc/SimpleCommand.h"

namespace lumen {

class SplashCommand : public engine::mvc::SimpleCommand {
public:
    void Execute(const engine::mvc::INotification& notification) override;
};

}  // namespace lumen
