// core: numbers read from and written to text in the invariant form ("-12", "1.5", "1E+15").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace lumen {

class NumberText {
public:
    enum class Status { Ok, Invalid, OutOfRange };

    NumberText() = delete;

    // Optional sign and decimal digits, white space allowed around; nothing else.
    static Status ParseInteger(std::string_view text, int64_t& out);
    // Optional sign, digits with an optional '.', optional exponent, white space allowed around.
    static Status ParseFloat(std::string_view text, float& out);
    // The shortest text that reads back as the same double, written the way the settings and
    // scripts expect a number: fixed below 1E+15 and down to 0.0001, scientific outside.
    static std::string ToShortestText(double value);
};

}  // namespace lumen
