#include "host/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace lumen {
namespace {

// Below this many significant digits a number is never switched to scientific form for its size.
constexpr int MIN_FIXED_DIGITS = 15;
// Exponents at or below this one are written in scientific form (0.0001 stays fixed).
constexpr int SMALLEST_FIXED_EXPONENT = -4;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Tells underflow from overflow for a text that from_chars found out of a float's range.
bool IsTiny(std::string_view text) {
    double wide = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), wide, std::chars_format::general);
    if (ec == std::errc()) return std::fabs(wide) < 1.0;
    // Out of a double's range as well: only a negative exponent makes it that small.
    return text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
}

// std::from_chars takes '-' but not '+'; a '+' is dropped here unless a second sign follows.
bool DropPlus(std::string_view& text) {
    if (text.empty() || text.front() != '+') return true;
    text.remove_prefix(1);
    return !text.empty() && text.front() != '-' && text.front() != '+';
}

}  // namespace

NumberText::Status NumberText::ParseInteger(std::string_view text, int64_t& out) {
    text = TrimSpace(text);
    if (!DropPlus(text)) return Status::Invalid;
    const char* end = text.data() + text.size();
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (ec == std::errc::result_out_of_range && ptr == end) return Status::OutOfRange;
    if (ec != std::errc() || ptr != end) return Status::Invalid;
    out = value;
    return Status::Ok;
}

NumberText::Status NumberText::ParseFloat(std::string_view text, float& out) {
    text = TrimSpace(text);
    if (!DropPlus(text)) return Status::Invalid;
    const char* end = text.data() + text.size();
    float value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range && ptr == end) {
        // A value too small for a float is zero, not an error; only overflow is out of range.
        if (!IsTiny(text)) return Status::OutOfRange;
        out = text.front() == '-' ? -0.0f : 0.0f;
        return Status::Ok;
    }
    if (ec != std::errc() || ptr != end) return Status::Invalid;
    out = value;
    return Status::Ok;
}

std::string NumberText::ToShortestText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // The shortest round-trip digits come from to_chars; only the layout is ours.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<size_t>(end - buffer));
    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

    const int count = static_cast<int>(digits.size());
    std::string out = negative ? "-" : "";
    if (exponent >= std::max(count, MIN_FIXED_DIGITS) || exponent < SMALLEST_FIXED_EXPONENT) {
        out += digits[0];
        // Appended piece by piece: GCC 12 misreads `"text" + std::string` as an overlapping copy.
        if (count > 1) out.append(".").append(digits, 1);
        out += exponent < 0 ? "E-" : "E+";
        const std::string power = std::to_string(std::abs(exponent));
        if (power.size() < 2) out += '0';
        out += power;
    } else if (exponent < 0) {
        out.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    } else if (count <= exponent + 1) {
        out.append(digits).append(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
        const size_t point = static_cast<size_t>(exponent + 1);
        out.append(digits, 0, point).append(".").append(digits, point);
    }
    return out;
}

}  // namespace lumen
