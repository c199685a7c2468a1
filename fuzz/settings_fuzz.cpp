// The settings file (Setting.xml) of the application package.
#include <cstdint>
#include <exception>
#include <string>

#include "FuzzDir.h"
#include "FuzzEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "host/core/AppConst.h"
#include "host/shell/Main.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Settings are static and outlive a run, so each input starts from the initial values;
    // otherwise a result could depend on the inputs before it.
    lumen::AppConst::ResetToInitialValues();
    lumen::Main main;
    try {
        // The explicit size keeps zero bytes in the input, which need not have a terminator.
        main.ReadSetting(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
    }
    return 0;
}
