// native: what a component implements to take native messages addressed to its scene object.
#pragma once
#include <string>

namespace engine::native {

class NativeReceiver {
public:
    virtual ~NativeReceiver() = default;
    // Called on the main thread when a message for this object is drained. Answers whether this
    // component takes messages for `method`; one that does not lets the next receiver try.
    virtual bool OnNativeMessage(const std::string& method, const std::string& message) = 0;
};

}  // namespace engine::native
