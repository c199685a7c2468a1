// sproto schemas, as text and in their compiled form; a schema that parses must survive the
// round trip through its compiled form.
#include <cstdint>
#include <exception>
#include <string_view>

#include "engine/sproto/Sproto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        auto sp = engine::sproto::Sproto::Parse(bytes);
        auto again = engine::sproto::Sproto::FromBinary(sp->ToBinary());
        if (again->Types().size() != sp->Types().size()) __builtin_trap();
    } catch (const std::exception&) {
    }
    try {
        auto sp = engine::sproto::Sproto::FromBinary(bytes);
        (void)sp->ToBinary();
    } catch (const std::exception&) {
    }
    return 0;
}
