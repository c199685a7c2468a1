// core: what every manager offers the start-up: one initialisation step.
#pragma once

namespace lumen {

class IManager {
public:
    virtual ~IManager() = default;
    virtual void Initialize() = 0;
};

}  // namespace lumen
