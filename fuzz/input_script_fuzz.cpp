// --input files: the timed pointer, text and gyroscope steps the player replays.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto script = engine::input::InputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
        (void)script.steps().size();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
