// Time, number conversions, random numbers, text helpers and reachability.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/NetworkReachability.h"
#include "engine/core/Random.h"
#include "host/util/UtilValue.h"

namespace {

using lumen::AnyValue;
namespace Util = lumen::Util;
using namespace std::chrono;

// The instant is held in the clock's own duration. The nanosecond case converts implicitly, so it
// compiles only where the system clock ticks in nanoseconds or finer.
struct TimeCase {
    system_clock::duration sinceEpoch;
    int64_t milliseconds;
};

class UtilGetTimeTest : public ::testing::TestWithParam<TimeCase> {};

// The fraction is dropped, not rounded: 999,900 microseconds are 999.9 ms and give 999.
TEST_P(UtilGetTimeTest, MillisecondsSinceTheEpochTruncated) {
    EXPECT_EQ(Util::GetTime(system_clock::time_point(GetParam().sinceEpoch)), GetParam().milliseconds);
}

// The negative cases separate truncation from flooring: -1,500 microseconds are -1.5 ms and give
// -1, where flooring would give -2.
INSTANTIATE_TEST_SUITE_P(Instants, UtilGetTimeTest,
                         ::testing::Values(TimeCase{microseconds(0), 0}, TimeCase{microseconds(999'900), 999},
                                           TimeCase{microseconds(1'000), 1}, TimeCase{nanoseconds(999'999), 0},
                                           // 2024-01-01 00:00:00 UTC
                                           TimeCase{seconds(1'704'067'200), 1'704'067'200'000},
                                           TimeCase{seconds(1'704'067'200) + microseconds(123'456), 1'704'067'200'123},
                                           // Before 1970 the value is negative and truncated towards zero.
                                           TimeCase{-microseconds(1'500), -1}, TimeCase{-microseconds(500), 0}));

// The exact time cannot be known in advance, so it is enclosed between two readings cut to
// milliseconds in the same way. All three may be equal when they fall into one millisecond.
TEST(UtilTimeTest, TheCurrentTimeLiesBetweenTwoReadingsOfTheClock) {
    const int64_t before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const int64_t now = Util::GetTime();
    const int64_t after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

// Int and Long are checked against the same expected number, so a case belongs here only if its
// result fits 32 bits.
struct IntegerCase {
    AnyValue value;
    int64_t expected;
};

class UtilIntTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(UtilIntTest, ConvertsLikeTheScriptsExpect) {
    EXPECT_EQ(Util::Int(GetParam().value), GetParam().expected);
    EXPECT_EQ(Util::Long(GetParam().value), GetParam().expected);
}

// An absent value counts as 0 and a bool as 0 or 1. Numbers are rounded, so -0.7 gives -1, and
// texts may have white space around them. The last two cases show that the range is checked after
// rounding: -2147483648.5 rounds to the even -2147483648, which still fits.
INSTANTIATE_TEST_SUITE_P(Values, UtilIntTest,
                         ::testing::Values(IntegerCase{std::monostate{}, 0}, IntegerCase{true, 1}, IntegerCase{false, 0},
                                           IntegerCase{int64_t{-42}, -42},
                                           // Halves go to the even neighbour.
                                           IntegerCase{2.5, 2}, IntegerCase{3.5, 4}, IntegerCase{-2.5, -2},
                                           IntegerCase{-3.5, -4}, IntegerCase{0.5, 0}, IntegerCase{2.4999, 2},
                                           IntegerCase{2.5001, 3}, IntegerCase{-0.7, -1},
                                           IntegerCase{std::string(" 17 "), 17}, IntegerCase{std::string("-8"), -8},
                                           IntegerCase{std::string("+8"), 8}, IntegerCase{std::string("\t007\r\n"), 7},
                                           IntegerCase{-2147483648.5, -2147483648LL},
                                           IntegerCase{2147483647.4, 2147483647}));

// A text must be a whole decimal number with at most one sign directly before the digits. "1.5"
// raises, although the number 2.5 would be rounded.
TEST(UtilConvertTest, IntAndLongRejectTextsThatAreNoIntegers) {
    for (const char* text : {"", " ", "abc", "12abc", "1.5", "1e3", "- 5", "+-5", "0x10", "1 000"}) {
        EXPECT_THROW(Util::Int(std::string(text)), std::invalid_argument) << text;
        EXPECT_THROW(Util::Long(std::string(text)), std::invalid_argument) << text;
    }
}

// Values that are numbers but too large raise out_of_range, which keeps them apart from the
// invalid_argument of unreadable texts.
TEST(UtilConvertTest, IntAndLongRejectValuesOutOfTheirRange) {
    // Fits 64 bits but not 32.
    for (const AnyValue& value : {AnyValue(int64_t{3'000'000'000}), AnyValue(2147483647.5), AnyValue(-2147483649.0),
                                  AnyValue(std::string("2147483648"))}) {
        // 2147483647.5 lies halfway and goes to the even neighbour 2147483648, one more than 32
        // bits can hold. Long takes the same value without trouble.
        EXPECT_THROW(Util::Int(value), std::out_of_range);
        EXPECT_NO_THROW(Util::Long(value));
    }
    // The lowest 64-bit number has no positive counterpart, so it must be read with its sign. The
    // same digits without the minus are rejected below.
    EXPECT_EQ(Util::Long(std::string("-9223372036854775808")), std::numeric_limits<int64_t>::min());
    // These fit neither type. NaN and infinity are treated as out of range too, not as invalid
    // arguments.
    for (const AnyValue& value :
         {AnyValue(9.3e18), AnyValue(std::numeric_limits<double>::quiet_NaN()),
          AnyValue(std::numeric_limits<double>::infinity()), AnyValue(std::string("9223372036854775808"))}) {
        EXPECT_THROW(Util::Int(value), std::out_of_range);
        EXPECT_THROW(Util::Long(value), std::out_of_range);
    }
}

// The expected value is a float literal and is compared exactly, so the result must be the very
// float nearest to the two-decimal number.
struct FloatCase {
    AnyValue value;
    float expected;
};

class UtilFloatTest : public ::testing::TestWithParam<FloatCase> {};

// 0.125 and 0.375 are exact in binary and so are true halves: 12.5 hundredths go to 12 and 37.5 go
// to 38.
TEST_P(UtilFloatTest, RoundsToTwoDecimalsWithHalvesToEven) { EXPECT_EQ(Util::Float(GetParam().value), GetParam().expected); }

// Texts may use an exponent, a leading plus or no digit before the point. "1e-60" simply rounds to
// 0, and a value as large as 3e20 passes through the rounding unchanged.
INSTANTIATE_TEST_SUITE_P(Values, UtilFloatTest,
                         ::testing::Values(FloatCase{0.125, 0.12f}, FloatCase{0.375, 0.38f}, FloatCase{1.236, 1.24f},
                                           FloatCase{-1.236, -1.24f}, FloatCase{1.0 / 3.0, 0.33f},
                                           FloatCase{std::string(" 1.236 "), 1.24f},
                                           FloatCase{std::string("-2.5e-1"), -0.25f}, FloatCase{std::string("+.5"), 0.5f},
                                           FloatCase{std::string("1e-60"), 0.0f}, FloatCase{true, 1.0f},
                                           FloatCase{std::monostate{}, 0.0f}, FloatCase{int64_t{7}, 7.0f},
                                           FloatCase{3e20, 3e20f}));

// The whole text must be a number, with a point and not a comma for the decimals.
TEST(UtilConvertTest, FloatRejectsTextsThatAreNoNumbersAndValuesBeyondAFloat) {
    for (const char* text : {"", "abc", "1.5x", "1,5", "--1"})
        EXPECT_THROW(Util::Float(std::string(text)), std::invalid_argument) << text;
    // The largest float is about 3.4028e38, so 1e39 raises instead of becoming infinity, while
    // 3.4e38 below still passes.
    EXPECT_THROW(Util::Float(1e39), std::out_of_range);
    EXPECT_THROW(Util::Float(std::string("-1e39")), std::out_of_range);
    EXPECT_EQ(Util::Float(3.4e38), 3.4e38f);
}

// The upper bound is excluded, except that two equal bounds answer that bound.
TEST(UtilRandomTest, IntegersStayBelowTheUpperBound) {
    engine::Random::InitState(11);
    EXPECT_EQ(Util::RandomInt(5, 5), 5);
    EXPECT_EQ(Util::Range(5, 5), 5);
    std::set<int> seen;
    // With 500 draws from a fixed seed both 0 and 1 turn up, and a 2 in the set would mean that
    // the upper bound is included.
    for (int i = 0; i < 500; ++i) seen.insert(Util::RandomInt(0, 2));
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

// The seed is set again before the second run, so the lists match only if both functions draw from
// the shared generator in the same way.
TEST(UtilRandomTest, RangeDrawsTheSameNumbersAsRandomInt) {
    engine::Random::InitState(3);
    std::vector<int> first, second;
    for (int i = 0; i < 20; ++i) first.push_back(Util::RandomInt(-50, 50));
    engine::Random::InitState(3);
    for (int i = 0; i < 20; ++i) second.push_back(Util::Range(-50, 50));
    EXPECT_EQ(first, second);
}

TEST(UtilRandomTest, FloatsIncludeBothBounds) {
    // This seed's first draw is the top of the range (found by search for the standard library's
    // mt19937 and uniform distribution); a half-open draw could never give it.
    engine::Random::InitState(16'536'550);
    // Compared exactly, because the point is that the upper bound itself can come out.
    EXPECT_EQ(Util::Random(0.0f, 1.0f), 1.0f);
    engine::Random::InitState(5);
    // A plain range check over many draws, here with a negative lower bound.
    for (int i = 0; i < 500; ++i) {
        const float r = Util::Random(-2.0f, 2.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 2.0f);
    }
}

struct TextCase {
    std::string input;
    std::string expected;
};

class UtilUidTest : public ::testing::TestWithParam<TextCase> {};

// A text without an underscore comes back whole, and one that ends in an underscore gives an empty
// text.
TEST_P(UtilUidTest, KeepsThePartBehindTheLastUnderscore) { EXPECT_EQ(Util::Uid(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Texts, UtilUidTest,
                         ::testing::Values(TextCase{"shop_item_305", "305"}, TextCase{"305", "305"}, TextCase{"item_", ""},
                                           TextCase{"_9", "9"}, TextCase{"", ""}));

// `left` picks PadLeft or PadRight. `le` is the total length wanted, not the number of characters
// to add.
struct PadCase {
    bool left;
    std::string s;
    std::string pa;
    int le;
    std::string expected;
};

class UtilPadTest : public ::testing::TestWithParam<PadCase> {};

// "7" padded to 3 gets two pad characters. A text that is already long enough comes back
// unchanged, and so does any text when the length is negative.
TEST_P(UtilPadTest, PadsWithTheFirstCharacterAndNeverCuts) {
    const PadCase& c = GetParam();
    EXPECT_EQ(c.left ? Util::PadLeft(c.s, c.pa, c.le) : Util::PadRight(c.s, c.pa, c.le), c.expected);
}

// "\xC3\xA9" is two bytes but one character, so reaching 3 takes two zeros, where counting bytes
// would add only one. In the last case the first pad character takes three bytes, which are
// repeated together, and the "!" behind it is not used.
INSTANTIATE_TEST_SUITE_P(Texts, UtilPadTest,
                         ::testing::Values(PadCase{true, "7", "0", 3, "007"}, PadCase{false, "7", "-+", 3, "7--"},
                                           PadCase{true, "12345", "0", 3, "12345"}, PadCase{false, "abc", "x", 3, "abc"},
                                           PadCase{true, "", " ", 2, "  "}, PadCase{true, "5", "0", -1, "5"},
                                           // Lengths count characters: "é" is one, and a two-byte pad is used whole.
                                           PadCase{true, "\xC3\xA9", "0", 3, "00\xC3\xA9"},
                                           PadCase{false, "a", "\xE2\x82\xAC!", 3, "a\xE2\x82\xAC\xE2\x82\xAC"}));

// The second text is longer than 3 and needs no padding, yet it raises as well: the pad text is
// checked whether or not it would be used.
TEST(UtilPadErrorTest, AnEmptyPadTextRaises) {
    EXPECT_THROW(Util::PadLeft("7", "", 3), std::invalid_argument);
    EXPECT_THROW(Util::PadRight("long text", "", 3), std::invalid_argument);
}

class UtilNetworkTest : public ::testing::Test {
protected:
    // The override is shared by the whole process. Clearing it here, which also happens after a
    // failed test, keeps it from reaching the tests that follow.
    void TearDown() override { engine::Network::SetReachabilityOverride(std::nullopt); }
};

// Runs through the three reachability values with an override, so the result does not depend on
// the machine's own connection.
TEST_F(UtilNetworkTest, AvailableByAnyRouteWifiOnlyOnTheLocalNetwork) {
    using engine::NetworkReachability;
    struct Case {
        NetworkReachability reach;
        bool available;
        bool wifi;
    };
    for (const Case& c : {Case{NetworkReachability::NotReachable, false, false},
                          Case{NetworkReachability::ReachableViaCarrierDataNetwork, true, false},
                          Case{NetworkReachability::ReachableViaLocalAreaNetwork, true, true}}) {
        engine::Network::SetReachabilityOverride(c.reach);
        EXPECT_EQ(Util::NetAvailable(), c.available) << static_cast<int>(c.reach);
        EXPECT_EQ(Util::IsWifi(), c.wifi) << static_cast<int>(c.reach);
    }
}

TEST_F(UtilNetworkTest, ClearingTheOverrideAsksTheSystemAgain) {
    // Read before any override is set, as the reference for the last check. The machine's
    // connection must not change while the test runs.
    const auto real = engine::Network::reachability();
    // A desktop never reports a carrier link.
    EXPECT_NE(real, engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // Chosen to differ from the real state, as otherwise the checks below would pass even if the
    // override had no effect.
    const auto other = real == engine::NetworkReachability::NotReachable
                           ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                           : engine::NetworkReachability::NotReachable;
    engine::Network::SetReachabilityOverride(other);
    EXPECT_EQ(engine::Network::reachability(), other);
    engine::Network::SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(engine::Network::reachability(), real);
}

}  // namespace
