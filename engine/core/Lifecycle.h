// core: calls a component step and keeps the frame going when it throws.
#pragma once
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"

namespace engine {

template <class Fn>
void SafeStep(Component* c, const char* step, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + c->TypeName() + "." + step + ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Exception in ") + c->TypeName() + "." + step);
    }
}

}  // namespace engine
