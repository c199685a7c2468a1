// util: a script value as the host's helpers take it: nil, boolean, integer, number or text.
#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace lumen {

// std::monostate stands for a missing value (nil).
using AnyValue = std::variant<std::monostate, bool, int64_t, double, std::string>;

}  // namespace lumen
