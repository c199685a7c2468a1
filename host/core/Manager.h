// core: the base of every manager: a component on the main object, registered on the facade by
// its simple type name.
#pragma once
#include "engine/core/Behaviour.h"
#include "host/core/IManager.h"

namespace lumen {

class AppFacade;

class Manager : public engine::Behaviour, public IManager {
public:
    Manager();
    void Initialize() override {}

    AppFacade* facade;
};

}  // namespace lumen
