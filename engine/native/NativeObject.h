// native: an object of the native side (the app's activity), whose instance methods are called
// by name with their arguments; results are ignored, outcomes come back as native messages.
#pragma once
#include <string>

#include "engine/native/NativeValue.h"

namespace engine::native {

class NativeObject {
public:
    virtual ~NativeObject() = default;
    virtual void Call(const std::string& method, const NativeArgs& args) = 0;
};

}  // namespace engine::native
