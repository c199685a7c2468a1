#include "host/util/UtilValue.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "engine/core/CallBudget.h"
#include "engine/core/NetworkReachability.h"
#include "engine/core/Random.h"
#include "host/core/NumberText.h"

namespace lumen {
namespace {

// Halves go to the even neighbour, as the scripts' numbers have always been rounded.
double RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    // 2.5 gives 2 and 3.5 gives 4; -2.5 has the floor -3, which is odd, so it gives -2. fmod keeps
    // the sign and yields -1 there, hence the test against 0 and not 1. NaN comes out as NaN.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

[[noreturn]] void ThrowOutOfRange(const char* member, const std::string& shown, const char* target) {
    throw std::out_of_range(std::string(member) + ": " + shown + " is out of range for " + target);
}

[[noreturn]] void ThrowNotANumber(const char* member, const std::string& text) {
    throw std::invalid_argument(std::string(member) + ": \"" + text + "\" is not a number");
}

template <typename T>
T ToInteger(const AnyValue& o, const char* member, const char* target) {
    constexpr T LOWEST = std::numeric_limits<T>::min();
    constexpr T HIGHEST = std::numeric_limits<T>::max();
    // -2^(n-1) is exact in a double and so is its negation, the first value past the top.
    constexpr double LOW = static_cast<double>(LOWEST);
    // For 64 bits the highest integer itself would round up to 2^63 as a double, so the upper
    // limit is excluded with `<` instead of included.
    constexpr double PAST_HIGH = -LOW;

    if (std::holds_alternative<std::monostate>(o)) return 0;
    if (const bool* flag = std::get_if<bool>(&o)) return *flag ? 1 : 0;
    if (const int64_t* whole = std::get_if<int64_t>(&o)) {
        // This matters for the 32-bit type only: 3000000000 is refused by Int and accepted by
        // Long.
        if (*whole < LOWEST || *whole > HIGHEST) ThrowOutOfRange(member, std::to_string(*whole), target);
        return static_cast<T>(*whole);
    }
    if (const double* number = std::get_if<double>(&o)) {
        const double rounded = RoundHalfEven(*number);
        // The check follows the rounding: 2147483647.4 becomes 2147483647 and fits Int,
        // 2147483647.5 becomes 2147483648 and does not. The negated form also catches NaN, and it
        // must precede the cast, which is undefined for values outside the type.
        if (!(rounded >= LOW && rounded < PAST_HIGH)) ThrowOutOfRange(member, NumberText::ToShortestText(*number), target);
        return static_cast<T>(rounded);
    }
    const std::string& text = std::get<std::string>(o);
    int64_t parsed = 0;
    switch (NumberText::ParseInteger(text, parsed)) {
        case NumberText::Status::Ok: break;
        case NumberText::Status::OutOfRange: ThrowOutOfRange(member, "\"" + text + "\"", target);
        case NumberText::Status::Invalid: ThrowNotANumber(member, text);
    }
    // Text is parsed as 64 bits, so a narrower type needs its own check. The two error cases above
    // need no break, because their helpers throw.
    if (parsed < LOWEST || parsed > HIGHEST) ThrowOutOfRange(member, "\"" + text + "\"", target);
    return static_cast<T>(parsed);
}

float ToSingle(const AnyValue& o) {
    // Doubles from here up round to infinity as floats: FLT_MAX plus half of its last step.
    constexpr double FLOAT_OVERFLOW = 0x1.ffffffp127;

    if (std::holds_alternative<std::monostate>(o)) return 0.0f;
    if (const bool* flag = std::get_if<bool>(&o)) return *flag ? 1.0f : 0.0f;
    if (const int64_t* whole = std::get_if<int64_t>(&o)) return static_cast<float>(*whole);
    if (const double* number = std::get_if<double>(&o)) {
        // Infinity and NaN are passed on; a finite value such as 1e39 is refused rather than
        // turned into infinity.
        if (std::isfinite(*number) && std::fabs(*number) >= FLOAT_OVERFLOW)
            ThrowOutOfRange("Float", NumberText::ToShortestText(*number), "a float");
        return static_cast<float>(*number);
    }
    const std::string& text = std::get<std::string>(o);
    float parsed = 0.0f;
    switch (NumberText::ParseFloat(text, parsed)) {
        case NumberText::Status::Ok: return parsed;
        case NumberText::Status::OutOfRange: ThrowOutOfRange("Float", "\"" + text + "\"", "a float");
        case NumberText::Status::Invalid: ThrowNotANumber("Float", text);
    }
    return parsed;
}

// Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a two-byte letter
// counts once. A combining mark counts as a character of its own.
size_t CountCharacters(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// The first UTF-8 sequence of text (lead byte and its continuation bytes).
std::string_view FirstCharacter(std::string_view text) {
    size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
    return text.substr(0, length);
}

// Lengths count characters, not bytes, so a multi-byte pad or text lines up like an ASCII one.
// The whole result is held to what the calling script may still hold before any of it is made.
std::string Padding(const char* call, const std::string& s, const std::string& pa, int le) {
    if (pa.empty()) throw std::invalid_argument(std::string(call) + ": the pad text is empty");
    const size_t have = CountCharacters(s);
    if (le <= 0 || static_cast<size_t>(le) <= have) return {};
    const std::string_view fill = FirstCharacter(pa);
    const size_t count = static_cast<size_t>(le) - have;
    engine::CallBudget::Check(call, s.size() + count * fill.size());
    std::string out;
    out.reserve(count * fill.size());
    for (size_t i = 0; i < count; ++i) out += fill;
    return out;
}

}  // namespace

int64_t Util::GetTime() { return GetTime(std::chrono::system_clock::now()); }

int64_t Util::GetTime(std::chrono::system_clock::time_point now) {
    // Counted in 100-nanosecond ticks first, so the answer matches clocks of that resolution.
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    // floor rounds towards the past; the cast below then cuts the fraction of a millisecond:
    // 15,999 ticks are 1.5999 ms and give 1.
    const Ticks ticks = std::chrono::floor<Ticks>(now.time_since_epoch());
    const double milliseconds = static_cast<double>(ticks.count()) / 10'000.0;
    return static_cast<int64_t>(milliseconds);
}

int32_t Util::Int(const AnyValue& o) { return ToInteger<int32_t>(o, "Int", "a 32-bit integer"); }

int64_t Util::Long(const AnyValue& o) { return ToInteger<int64_t>(o, "Long", "a 64-bit integer"); }

float Util::Float(const AnyValue& o) {
    // Two decimals the way a double is rounded to digits: scale, round half to even, scale back;
    // past 1E+16 a double has no decimals left to round.
    constexpr double NO_DECIMALS_LEFT = 1e16;
    const double wide = ToSingle(o);
    if (!(std::fabs(wide) < NO_DECIMALS_LEFT)) return static_cast<float>(wide);
    // 0.125 becomes 12.5, then 12 and 0.12; 0.375 becomes 37.5, then 38 and 0.38.
    return static_cast<float>(RoundHalfEven(wide * 100.0) / 100.0);
}

int Util::RandomInt(int min, int max) { return engine::Random::Range(min, max); }

int Util::Range(int _min, int _max) { return RandomInt(_min, _max); }

float Util::Random(float min, float max) { return engine::Random::Range(min, max); }

// "a_b_7" gives "7", and a text ending in "_" gives an empty one.
std::string Util::Uid(const std::string& uid) {
    const size_t last = uid.rfind('_');
    return last == std::string::npos ? uid : uid.substr(last + 1);
}

std::string Util::PadLeft(const std::string& _s, const std::string& _pa, int _le) {
    return Padding("Util.PadLeft", _s, _pa, _le) + _s;
}

std::string Util::PadRight(const std::string& _s, const std::string& _pa, int _le) {
    return _s + Padding("Util.PadRight", _s, _pa, _le);
}

bool Util::NetAvailable() { return engine::Network::reachability() != engine::NetworkReachability::NotReachable; }

bool Util::IsWifi() { return engine::Network::reachability() == engine::NetworkReachability::ReachableViaLocalAreaNetwork; }

}  // namespace lumen
