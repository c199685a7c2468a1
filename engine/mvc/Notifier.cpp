/*
 * Finds the facade for an object and sends through it. The bound facade wins over the process one,
 * which is looked up on each call and not stored.
 */
#include "engine/mvc/Notifier.h"

#include <stdexcept>

#include "engine/mvc/Facade.h"

namespace engine::mvc {

Facade& Notifier::facade() const {
    if (mFacade) return *mFacade;
    if (Facade* instance = Facade::GetInstanceSlot()) return *instance;
    throw std::logic_error("mvc: no facade to notify; create the application facade first");
}

void Notifier::SendNotification(const std::string& name, std::any body, const std::string& type) {
    facade().SendNotification(name, std::move(body), type);
}

}  // namespace engine::mvc
