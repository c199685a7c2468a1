// util: Util's values: time, script values to numbers, random numbers, text padding, network.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "host/util/AnyValue.h"

namespace lumen::Util {

// Milliseconds since 1970-01-01 00:00:00 UTC.
int64_t GetTime();
int64_t GetTime(std::chrono::system_clock::time_point now);

// Script values to numbers; a text that is not a number or a value out of range throws.
int32_t Int(const AnyValue& o);
int64_t Long(const AnyValue& o);
// Rounded to two decimals, halves to even.
float Float(const AnyValue& o);

// min <= result < max.
int RandomInt(int min, int max);
int Range(int _min, int _max);
// min <= result <= max.
float Random(float min, float max);

// The part behind the last "_", or all of uid.
std::string Uid(const std::string& uid);
// Pads with the first character of _pa to _le characters; never cuts.
std::string PadLeft(const std::string& _s, const std::string& _pa, int _le);
std::string PadRight(const std::string& _s, const std::string& _pa, int _le);

// Reachable by any route / through a local-area network (Wi-Fi or cable).
bool NetAvailable();
bool IsWifi();

}  // namespace lumen::Util
