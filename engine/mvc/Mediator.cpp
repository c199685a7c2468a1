/*
 * Takes over the mediator's name and stores the reference to its view component.
 */
#include "engine/mvc/Mediator.h"

namespace engine::mvc {

Mediator::Mediator(std::string name, engine::Ref<engine::Object> viewComponent)
    : mMediatorName(std::move(name)), mViewComponent(viewComponent) {}

}  // namespace engine::mvc
