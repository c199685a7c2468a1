// native: the values a native method call carries. Whole numbers and texts stay apart, as a
// native method's signature tells them apart.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine::native {

using NativeValue = std::variant<int32_t, std::string>;
using NativeArgs = std::vector<NativeValue>;

// "2" for a whole number, the text itself for a text (reply substitution, argument matching).
std::string PlainText(const NativeValue& value);
// `2, "k"`: texts quoted with JSON escapes, so a log line shows which is which.
std::string ArgsText(const NativeArgs& args);

}  // namespace engine::native
