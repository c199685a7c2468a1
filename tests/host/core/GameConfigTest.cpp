// The settings store: line parsing, typed getters and the text forms of added values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/GameConfig.h"

namespace {

using lumen::GameConfig;

// The store is static and shared by the whole process. Clearing it on both sides keeps values from
// leaking in from other tests or out to them.
class GameConfigTest : public ::testing::Test {
protected:
    void SetUp() override { GameConfig::Clear(); }
    void TearDown() override { GameConfig::Clear(); }
};

TEST_F(GameConfigTest, SetParsesKeyValueLinesAndIgnoresTheRest) {
    // Lines are split at "\n", trimmed at the ends and freed of spaces, then cut at "=". So " D =
    // a b " becomes "D=ab", and the "\r" after "A = 1" disappears. "C" has no "=" and stores
    // nothing, while "=nokey" is stored under the empty key.
    GameConfig::Set("A = 1\r\nB=x=y\n\nC\n D = a b \n\tT=\tx\t\n=nokey\nE=");
    EXPECT_EQ(GameConfig::Get("A"), "1");
    EXPECT_EQ(GameConfig::Get("B"), "x");  // everything after a second "=" is dropped
    EXPECT_EQ(GameConfig::Get("C"), "");
    EXPECT_EQ(GameConfig::Get("D"), "ab");   // spaces go, even inside the value
    EXPECT_EQ(GameConfig::Get("T"), "\tx");  // tabs inside the line stay, the trailing one is trimmed
    EXPECT_EQ(GameConfig::Get(""), "nokey");
    EXPECT_EQ(GameConfig::Get("E"), "");
    EXPECT_EQ(GameConfig::Get("a"), "");  // keys are case-sensitive
}

TEST_F(GameConfigTest, LaterLinesAndAddsReplaceEarlierValues) {
    // This overload takes lines that are already split. There is no comment syntax, so "#note" is
    // an ordinary key, and its value loses its spaces like the others.
    GameConfig::Set(std::vector<std::string>{"url=http://a", "#note=kept like any other line", "url=http://b"});
    EXPECT_EQ(GameConfig::Get("url"), "http://b");
    EXPECT_EQ(GameConfig::Get("#note"), "keptlikeanyotherline");
    GameConfig::Add("url", "http://c d");
    EXPECT_EQ(GameConfig::TryGet("url"), "http://c d");  // Add keeps the value as given
}

TEST_F(GameConfigTest, AddStoresTheTextFormOfBoolsAndNumbers) {
    GameConfig::Add("flag", true);
    EXPECT_EQ(GameConfig::Get("flag"), "True");
    EXPECT_TRUE(GameConfig::GetBool("flag"));
    GameConfig::Add("flag", false);
    EXPECT_EQ(GameConfig::Get("flag"), "False");
    EXPECT_FALSE(GameConfig::GetBool("flag"));

    // A string literal is text, not a pointer turned into a bool.
    GameConfig::Add("name", "hero");
    EXPECT_EQ(GameConfig::Get("name"), "hero");

    struct Case {
        double value;
        const char* text;
    };
    // The text has the digits needed to get the same double back. Small values switch to an
    // exponent between 0.0001 and 0.00001, and exponents have at least two digits. 1e15 is written
    // with an exponent, yet 12345678901234568 stays plain.
    for (const Case& c :
         {Case{1.5, "1.5"}, Case{3, "3"}, Case{0.1, "0.1"}, Case{-2.25, "-2.25"}, Case{1.0 / 3.0, "0.3333333333333333"},
          Case{100000, "100000"}, Case{123456789012345, "123456789012345"}, Case{1e15, "1E+15"}, Case{0.0001, "0.0001"},
          Case{0.00001, "1E-05"}, Case{1.25e-7, "1.25E-07"}, Case{12345678901234567.0, "12345678901234568"}}) {
        GameConfig::Add("n", c.value);
        EXPECT_EQ(GameConfig::Get("n"), c.text) << c.value;
        // GetFloat answers in single precision, so the double is narrowed before comparing; 1.0 /
        // 3.0 would not match otherwise.
        EXPECT_DOUBLE_EQ(GameConfig::GetFloat("n"), static_cast<float>(c.value)) << c.text;
    }
}

TEST_F(GameConfigTest, GetIntParsesDecimalIntegersAndAnswersZeroOtherwise) {
    struct Case {
        const char* value;
        int expected;
    };
    // The entire text must be a number, apart from blanks around it, so "12abc" gives 0 and not
    // 12. 2147483647 is the largest 32-bit int; one more gives 0 instead of wrapping to a negative
    // number.
    for (const Case& c :
         {Case{"42", 42}, Case{"-7", -7}, Case{"+7", 7}, Case{"\t12\t", 12}, Case{"12abc", 0}, Case{"1.5", 0}, Case{"", 0},
          Case{"2147483647", 2147483647}, Case{"2147483648", 0}, Case{"99999999999999999999", 0}}) {
        GameConfig::Add("i", c.value);
        EXPECT_EQ(GameConfig::GetInt("i"), c.expected) << '"' << c.value << '"';
    }
    // A missing key reads as empty text, which is not a number either.
    EXPECT_EQ(GameConfig::GetInt("missing"), 0);
}

TEST_F(GameConfigTest, GetFloatParsesDecimalNumbersAndAnswersZeroOtherwise) {
    struct Case {
        const char* value;
        float expected;
    };
    // 1e99 is a well-formed number but too large for a float, and gives 0 rather than infinity.
    for (const Case& c : {Case{"1.5", 1.5f}, Case{" -0.25 ", -0.25f}, Case{"3", 3.0f}, Case{"2e3", 2000.0f},
                          Case{".5", 0.5f}, Case{"abc", 0.0f}, Case{"1.5x", 0.0f}, Case{"1e99", 0.0f}, Case{"", 0.0f}}) {
        GameConfig::Add("f", c.value);
        // Exact comparison works because the expected values, such as 0.25 and 1.5, have exact
        // binary forms.
        EXPECT_EQ(GameConfig::GetFloat("f"), c.expected) << '"' << c.value << '"';
    }
    EXPECT_EQ(GameConfig::GetFloat("missing"), 0.0f);
}

TEST_F(GameConfigTest, GetBoolIsFalseOnlyForEmptyAndTheNoWords) {
    struct Case {
        const char* value;
        bool expected;
    };
    // The whole value is compared, ignoring case. "no " with its trailing blank is therefore not a
    // no word and counts as true, as do "0" and "off". The blank survives only because Add keeps
    // text as given; Set would remove it.
    for (const Case& c :
         {Case{"", false}, Case{"false", false}, Case{"FALSE", false}, Case{"No", false}, Case{"NULL", false},
          Case{"nil", false}, Case{"0", true}, Case{"off", true}, Case{"True", true}, Case{"no ", true}}) {
        GameConfig::Add("b", c.value);
        EXPECT_EQ(GameConfig::GetBool("b"), c.expected) << '"' << c.value << '"';
    }
    EXPECT_FALSE(GameConfig::GetBool("missing"));
}

}  // namespace
