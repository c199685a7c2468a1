/*
 * Writes native values as text in two forms: bare for matching and substitution, and quoted for
 * the log, where the number 2 and the text "2" must look different.
 */
#include "engine/native/NativeValue.h"

#include <nlohmann/json.hpp>

namespace engine::native {

std::string PlainText(const NativeValue& value) {
    if (const auto* n = std::get_if<int32_t>(&value)) return std::to_string(*n);
    return std::get<std::string>(value);
}

std::string ArgsText(const NativeArgs& args) {
    std::string out;
    for (const NativeValue& v : args) {
        // An empty text still adds its two quotes, so `out` is empty only before the first value.
        if (!out.empty()) out += ", ";
        if (const auto* n = std::get_if<int32_t>(&v))
            out += std::to_string(*n);
        else
            out += nlohmann::json(std::get<std::string>(v)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return out;
}

}  // namespace engine::native
