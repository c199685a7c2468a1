// mvc: the usual base of a command: override Execute, reach the facade through the notifier.
#pragma once
#include "engine/mvc/ICommand.h"
#include "engine/mvc/Notifier.h"

namespace engine::mvc {

class SimpleCommand : public ICommand, public Notifier {
public:
    void Execute(const INotification& notification) override {}
};

}  // namespace engine::mvc
