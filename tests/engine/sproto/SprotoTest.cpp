// The sproto codec against bytes worked out by hand from the wire format: every field type,
// arrays, nesting, tag skips, inline and data-part integers, zero-packing with its 0xFF runs,
// request/response dispatch, schema errors, malformed input, and a round trip from Lua.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <lua.hpp>

#include "engine/sproto/LuaSproto.h"
#include "engine/sproto/RpcHost.h"
#include "engine/sproto/Sproto.h"
#include "engine/sproto/SprotoError.h"
#include "engine/sproto/ZeroPack.h"

namespace engine::sproto {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Value.
// Without it a failed comparison of two Values would not print them through ToString.
void PrintTo(const Value& v, std::ostream* os) { *os << v.ToString(); }
}  // namespace engine::sproto

namespace {

using engine::sproto::RpcHost;
using engine::sproto::Sproto;
using engine::sproto::SprotoError;
using engine::sproto::Value;
using engine::sproto::ZeroPack;

// Turns bytes into text so that a failed comparison shows a readable difference. A blank goes in
// front of each byte but the first, so empty input gives an empty string.
std::string Hex(std::string_view bytes) {
    static const char* DIGITS = "0123456789ABCDEF";
    std::string out;
    // Reading each byte as unsigned keeps the index below in range: 0xFC gives 15 and 12, printed
    // as "FC", while a signed char would shift to a negative index.
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += DIGITS[c >> 4];
        out += DIGITS[c & 15];
    }
    return out;
}

// Takes ints so that numbers such as 0xFF and letters such as 'A' can stand in one list without
// narrowing errors. Zero bytes are kept, which a string built from a plain C literal would lose at
// the first one.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out.push_back(char(uint8_t(b)));
    return out;
}

// The schema of these cases; the message fuzzer parses the same file, and its seeds are messages of it.
std::string SchemaText() {
    const char* source = std::getenv("LUMEN_SOURCE_DIR");  // set by ctest
    // Without the variable the path is taken from the working directory, so the program can also
    // be started by hand from the top of the source tree.
    const std::filesystem::path path = std::filesystem::path(source ? source : ".") / "tests/data/sproto/messages.sproto";
    // Binary mode hands the parser the bytes as they are on disk, with no translation of line
    // ends.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened and an empty one both end up here as empty text. ADD_FAILURE
    // marks the test as failed but does not stop it, so the empty text is still returned to the
    // parser.
    if (text.str().empty()) ADD_FAILURE() << "cannot read " << path;
    return text.str();
}

Value Str(const char* s) { return Value::String(s); }
Value Int(int64_t v) { return Value::Integer(v); }
// Builds an integer array without choosing a width; the encoder picks 4 or 8 bytes per element
// from the values.
Value Ints(std::initializer_list<int64_t> v) {
    std::vector<Value> items;
    for (int64_t n : v) items.push_back(Value::Integer(n));
    return Value::Array(items);
}

// One message and its exact encoding, used in both directions: the message must encode to the
// bytes, and the bytes must decode to an equal message. That requires a message to hold only
// fields its type has, since unknown names are dropped.
struct WireCase {
    const char* name;
    // The name of a type in the schema file, so renaming a type there breaks the cases that use
    // it.
    const char* type;
    Value message;
    // The whole message from its field count on, with all numbers in little-endian order and no
    // zero-packing.
    std::string bytes;
};

class SprotoTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so the schema is parsed again before every
    // test body. Holding it by shared pointer to const lets the tests read it but not change it.
    std::shared_ptr<const Sproto> sp = Sproto::Parse(SchemaText());
};

// A message is a 16-bit count of field words, the words, and then the data part. An even word
// other than 0 is an inline value, (n + 1) * 2; 0 means that the value is in the data part behind
// a 32-bit length; an odd word skips tags. For Alice the words are 0 for the name, 28 for age 13
// and 2 for false, followed by length 5 and the letters.
TEST_F(SprotoTest, MessagesOfEveryFieldTypeMatchTheirHandWorkedBytes) {
    // The boolean is set to false on purpose: it must travel as the word 2 and come back as false,
    // not be treated as an absent field.
    const Value alice = Value::Struct({{"name", Str("Alice")}, {"age", Int(13)}, {"marital", Value::Boolean(false)}});
    // Bob has no marital field, so his header needs the skip word 1 between age and children. Each
    // child takes 15 bytes (2 for the count, 4 for two words, 4 for the length, 5 letters), so the
    // array block is 2 * (4 + 15) = 38 bytes, or 0x26.
    const Value bob =
        Value::Struct({{"name", Str("Bob")},
                       {"age", Int(40)},
                       {"children", Value::Array({Value::Struct({{"name", Str("Alice")}, {"age", Int(13)}}),
                                                  Value::Struct({{"name", Str("Carol")}, {"age", Int(5)}})})}});
    // Several rows sit on a boundary. 0x7FFE gives (32766 + 1) * 2 = 0xFFFE, the largest even
    // word, so 0x7FFF moves to the data part. Number arrays begin with one byte for the element
    // width: five 32-bit integers take 1 + 5 * 4 = 21 bytes, and three 64-bit ones take 1 + 3 * 8
    // = 25. Fixed point with two decimals turns 1.23 into 123 and then the word 248, or 0xF8. An
    // empty array is a block of length 0 without a width byte.
    const WireCase cases[] = {
        {"struct with string, inline integer and boolean", "Person", alice,
         Bytes({0x03, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x02, 0x00, 0x05, 0x00, 0x00, 0x00, 'A', 'l', 'i', 'c', 'e'})},
        {"skipped tag and an array of structs", "Person", bob,
         Bytes({0x04, 0x00, 0x00, 0x00, 0x52, 0x00, 0x01, 0x00, 0x00, 0x00,  //
                0x03, 0x00, 0x00, 0x00, 'B',  'o',  'b',                     //
                0x26, 0x00, 0x00, 0x00,                                      //
                0x0F, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x1C, 0x00,  //
                0x05, 0x00, 0x00, 0x00, 'A',  'l',  'i',  'c',  'e',         //
                0x0F, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x0C, 0x00,  //
                0x05, 0x00, 0x00, 0x00, 'C',  'a',  'r',  'o',  'l'})},
        {"true inline", "Person", Value::Struct({{"marital", Value::Boolean(true)}}),
         Bytes({0x02, 0x00, 0x03, 0x00, 0x04, 0x00})},
        {"largest inline integer", "Person", Value::Struct({{"age", Int(0x7FFE)}}),
         Bytes({0x02, 0x00, 0x01, 0x00, 0xFE, 0xFF})},
        {"first integer in the data part", "Person", Value::Struct({{"age", Int(0x7FFF)}}),
         Bytes({0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0x00})},
        {"negative integer", "Person", Value::Struct({{"age", Int(-1)}}),
         Bytes({0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"32-bit integer array", "Data", Value::Struct({{"numbers", Ints({1, 2, 3, 4, 5})}}),
         Bytes({0x01, 0x00, 0x00, 0x00, 0x15, 0x00, 0x00, 0x00, 0x04,  //
                1,    0,    0,    0,    2,    0,    0,    0,    3,    0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0})},
        {"64-bit integer array", "Data",
         Value::Struct({{"numbers", Ints({(int64_t(1) << 32) + 1, (int64_t(1) << 32) + 2, (int64_t(1) << 32) + 3})}}),
         Bytes({0x01, 0x00, 0x00, 0x00, 0x19, 0x00, 0x00, 0x00, 0x08,  //
                1,    0,    0,    0,    1,    0,    0,    0,    2,    0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0})},
        {"empty array", "Data", Value::Struct({{"numbers", Value::Array()}}),
         Bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})},
        {"boolean array", "Data",
         Value::Struct({{"bools", Value::Array({Value::Boolean(false), Value::Boolean(true), Value::Boolean(false)})}}),
         Bytes({0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00})},
        {"32- and 64-bit integers", "Data", Value::Struct({{"number", Int(100000)}, {"bignumber", Int(-10000000000)}}),
         Bytes({0x03, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,  //
                0x04, 0x00, 0x00, 0x00, 0xA0, 0x86, 0x01, 0x00,  //
                0x08, 0x00, 0x00, 0x00, 0x00, 0x1C, 0xF4, 0xAB, 0xFD, 0xFF, 0xFF, 0xFF})},
        {"double and double array", "Data",
         Value::Struct({{"double", Value::Real(0.01171875)},
                        {"doubles", Value::Array({Value::Real(0.01171875), Value::Real(23), Value::Real(4)})}}),
         Bytes({0x03, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00,                          //
                0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x88, 0x3F,  //
                0x19, 0x00, 0x00, 0x00, 0x08,                                            //
                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x88, 0x3F,                          //
                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x37, 0x40,                          //
                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x40})},
        {"fixed point inline", "Data", Value::Struct({{"fpn", Value::Real(1.23)}}),
         Bytes({0x02, 0x00, 0x0B, 0x00, 0xF8, 0x00})},
        {"fixed point in the data part", "Data", Value::Struct({{"fpn", Value::Real(-0.5)}}),
         Bytes({0x02, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0xCE, 0xFF, 0xFF, 0xFF})},
        {"fixed point array", "Data", Value::Struct({{"fpns", Value::Array({Value::Real(0.5), Value::Real(-2)})}}),
         Bytes({0x02, 0x00, 0x13, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x04, 0x05, 0, 0, 0, 0xEC, 0xFF, 0xFF, 0xFF})},
        {"string array", "Data", Value::Struct({{"strings", Value::Array({Str("a"), Str("")})}}),
         Bytes({0x02, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 'a', 0, 0, 0, 0})},
        {"binary with zero bytes", "Data", Value::Struct({{"blob", Value::String(std::string("\0\xFF\0", 3))}}),
         Bytes({0x02, 0x00, 0x11, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00})},
        {"empty struct", "Data", Value::Struct(), Bytes({0x00, 0x00})},
        {"keyed array and a nested struct", "Book",
         Value::Struct({{"people", Value::Array({Value::Struct({{"name", Str("A")}})})},
                        {"best", Value::Struct({{"count", Int(2)}})}}),
         Bytes({0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,       //
                0x0D, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00,       //
                0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 'A',  //
                0x06, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x06, 0x00})},
    };
    for (const WireCase& c : cases) {
        EXPECT_EQ(Hex(sp->Encode(c.type, c.message)), Hex(c.bytes)) << c.name;
        size_t used = 0;
        // Decodes the hand-worked bytes and not the encoder's output, so matching mistakes in
        // encoder and decoder cannot cancel out.
        const Value back = sp->Decode(c.type, c.bytes, &used);
        EXPECT_EQ(back, c.message) << c.name << ": " << back.ToString();
        // The count must cover the complete message, because callers use it to find what follows.
        EXPECT_EQ(used, c.bytes.size()) << c.name;
    }
}

// Covers what the C++ interface refuses, ignores and tolerates. It is stricter than the Lua one
// about text: the string "13" is an error for an integer field here, while a script may pass "10".
TEST_F(SprotoTest, ScriptNumbersAndDecodingRules) {
    // Whole reals go as integers (script numbers are reals); fractions do not.
    EXPECT_EQ(sp->Encode("Person", Value::Struct({{"age", Value::Real(13)}})),
              sp->Encode("Person", Value::Struct({{"age", Int(13)}})));
    EXPECT_THROW(sp->Encode("Person", Value::Struct({{"age", Value::Real(1.5)}})), SprotoError);
    EXPECT_THROW(sp->Encode("Person", Value::Struct({{"age", Str("13")}})), SprotoError);
    EXPECT_THROW(sp->Encode("Person", Value::Struct({{"name", Int(1)}})), SprotoError);
    EXPECT_THROW(sp->Encode("Person", Value::Struct({{"children", Int(1)}})), SprotoError);
    // The outermost value has to be a struct; a bare integer has no fields to match against the
    // type.
    EXPECT_THROW(sp->Encode("Person", Int(1)), SprotoError);
    // An unknown type is an error, unlike an unknown field name, which is dropped.
    EXPECT_THROW(sp->Encode("Nobody", Value::Struct()), SprotoError);
    // Names the type does not have are left out.
    EXPECT_EQ(sp->Encode("Person", Value::Struct({{"nickname", Str("x")}})), Bytes({0, 0}));

    // A reader with an older schema skips the tags it does not know, and trailing bytes are
    // not its business.
    auto old = Sproto::Parse(".Person { age 1 : integer }");
    // Each field here tests a different skip in the older reader: name lies in the data part and
    // must be stepped over by its length, while marital is inline and takes no data.
    const std::string bytes =
        sp->Encode("Person", Value::Struct({{"name", Str("Al")}, {"age", Int(3)}, {"marital", Value::Boolean(true)}}));
    size_t used = 0;
    EXPECT_EQ(old->Decode("Person", bytes + "trailing", &used), Value::Struct({{"age", Int(3)}}));
    // The count stops where the message ends, so the 8 bytes of "trailing" are not included,
    // although the reader knows only one of the three fields.
    EXPECT_EQ(used, bytes.size());

    // Every cut of a message is an error, never a read past its end.
    const std::string bob = sp->Encode(
        "Person", Value::Struct({{"name", Str("Bob")}, {"children", Value::Array({Value::Struct({{"name", Str("Al")}})})}}));
    // The loop stops one short of the full length, since the uncut message is valid. The cut at 0
    // must fail too: empty input is not an empty struct, which takes the two bytes of a zero field
    // count.
    for (size_t n = 0; n < bob.size(); ++n) EXPECT_THROW(sp->Decode("Person", bob.substr(0, n)), SprotoError) << n;

    // Malformed blocks.
    EXPECT_THROW(sp->Decode("Person", Bytes({0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0, 0, 0, 1, 2, 3})), SprotoError);
    // The word 2 is an inline 0, and only numbers and booleans may be inline.
    EXPECT_THROW(sp->Decode("Person", Bytes({0x01, 0x00, 0x02, 0x00})), SprotoError) << "inline value for a string";
    // The block's first byte gives an element width of 5, where integers have 4 or 8.
    EXPECT_THROW(sp->Decode("Data", Bytes({0x01, 0x00, 0x00, 0x00, 0x03, 0, 0, 0, 0x05, 1, 2})), SprotoError);
    // The width 4 is valid, but after it the block has 3 bytes left, which is no whole element.
    EXPECT_THROW(sp->Decode("Data", Bytes({0x01, 0x00, 0x00, 0x00, 0x04, 0, 0, 0, 0x04, 1, 2, 3})), SprotoError);

    // A struct inside another fills its block exactly, as peers require; only the outermost
    // may be followed by bytes of something else.
    const struct {
        const char* name;
        const char* type;
        // The longer form has one extra byte in the inner struct, and the lengths around it are
        // raised to match: in the array case 0x0A becomes 0x0B and 0x06 becomes 0x07. The blocks
        // therefore still fit the message, and the unused byte is the only ground for refusing it.
        std::string exact, longer;
    } nestedBlocks[] = {
        {"struct field", "Book",  // best = {count = 2}
         Bytes({0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x06, 0, 0, 0, 0x02, 0x00, 0x01, 0x00, 0x06, 0x00}),
         Bytes({0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0, 0, 0, 0x02, 0x00, 0x01, 0x00, 0x06, 0x00, 0xFF})},
        {"array element", "Person",  // children = {{age = 13}}
         Bytes({0x02, 0x00, 0x05, 0x00, 0x00, 0x00, 0x0A, 0, 0, 0, 0x06, 0, 0, 0, 0x02, 0x00, 0x01, 0x00, 0x1C, 0x00}),
         Bytes(
             {0x02, 0x00, 0x05, 0x00, 0x00, 0x00, 0x0B, 0, 0, 0, 0x07, 0, 0, 0, 0x02, 0x00, 0x01, 0x00, 0x1C, 0x00, 0x00})},
        {"keyed array element", "Book",  // people = {A = {name = "A"}}
         Bytes({0x01, 0x00, 0x00, 0x00, 0x0D, 0, 0, 0, 0x09, 0, 0, 0, 0x01, 0x00, 0x00, 0x00, 0x01, 0, 0, 0, 'A'}),
         Bytes({0x01, 0x00, 0x00, 0x00, 0x0E, 0, 0, 0, 0x0A, 0, 0, 0, 0x01, 0x00, 0x00, 0x00, 0x01, 0, 0, 0, 'A', 0x00})},
    };
    for (const auto& c : nestedBlocks) {
        size_t usedExact = 0;
        // The added text checks the other half of the rule: bytes after the outermost struct are
        // accepted and left out of the count.
        EXPECT_NO_THROW(sp->Decode(c.type, c.exact + "after", &usedExact)) << c.name;
        EXPECT_EQ(usedExact, c.exact.size()) << c.name;
        EXPECT_THROW(sp->Decode(c.type, c.longer), SprotoError) << c.name;
    }

    // Nesting is bounded both ways.
    Value deep = Value::Struct();
    // Each pass wraps the value in one more Person, which gives 151 levels, well past the limit.
    // Building the value is not limited; the encoder is what must refuse it.
    for (int i = 0; i < 150; ++i) deep = Value::Struct({{"children", Value::Array({deep})}});
    EXPECT_THROW(sp->Encode("Person", deep), SprotoError);
    // The innermost Person is an empty struct, a field count of 0 in two bytes. The bytes are put
    // together by hand because the encoder will not produce nesting this deep.
    std::string nested = Bytes({0, 0});
    for (int i = 0; i < 150; ++i) {
        std::string element;
        // Writes the length as four bytes with the lowest first: the initial size of 2 becomes 02
        // 00 00 00.
        for (int s : {0, 8, 16, 24}) element.push_back(char(uint8_t(nested.size() >> s)));
        element += nested;
        std::string array;
        // The length of the array block covers the element's own length as well as its body, so it
        // must be taken after the element is complete. For the first pass that is 4 + 2 = 6.
        for (int s : {0, 8, 16, 24}) array.push_back(char(uint8_t(element.size() >> s)));
        // The header has two words: 5 skips tags 0 to 2, and 0 places tag 3, children, in the data
        // part. A level adds 14 bytes: 6 of header and two lengths of 4.
        nested = Bytes({0x02, 0x00, 0x05, 0x00, 0x00, 0x00}) + array + element;
    }
    // All lengths in these bytes are correct, so the depth is the only reason to refuse them.
    EXPECT_THROW(sp->Decode("Person", nested), SprotoError);
}

// Packing works on words of 8 bytes. A tag byte has bit i set when byte i is not zero, and only
// those bytes follow. In the first case bytes 0, 4 and 6 of the first word are set, which gives
// 0x51. The tag 0xFF instead opens a block of words copied as they are, and the byte after it
// holds their number less one.
TEST_F(SprotoTest, ZeroPacking) {
    struct Case {
        std::string unpacked, packed;
    };
    // Thirty bytes of 0x8A fill four words once padded, so the block starts FF 03 and ends with
    // two zero bytes that are copied along. The last rows show a short word padded to 8 bytes, and
    // empty input, which packs to nothing.
    const Case cases[] = {
        {Bytes({0x08, 0, 0, 0, 0x03, 0, 0x02, 0, 0x19, 0, 0, 0, 0xAA, 0x01, 0, 0}),
         Bytes({0x51, 0x08, 0x03, 0x02, 0x31, 0x19, 0xAA, 0x01})},
        {std::string(30, char(0x8A)), Bytes({0xFF, 0x03}) + std::string(30, char(0x8A)) + Bytes({0, 0})},
        // Six non-zero bytes join a running block, but start none of their own.
        {std::string(8, char(1)) + Bytes({1, 2, 3, 4, 5, 6, 0, 0}),
         Bytes({0xFF, 0x01}) + std::string(8, char(1)) + Bytes({1, 2, 3, 4, 5, 6, 0, 0})},
        {Bytes({1, 2, 3, 4, 5, 6, 0, 0}), Bytes({0x3F, 1, 2, 3, 4, 5, 6})},
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0}), Bytes({0x00})},
        {Bytes({0x65}), Bytes({0x01, 0x65})},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(ZeroPack::Pack(c.unpacked)), Hex(c.packed));
        std::string padded = c.unpacked;
        // Packing does not record the original length, so unpacking returns whole words. The size
        // is rounded up to match: 30 becomes 32, and 0 stays 0.
        padded.resize((padded.size() + 7) / 8 * 8, '\0');
        EXPECT_EQ(Hex(ZeroPack::Unpack(c.packed)), Hex(padded));
    }
    // One block carries at most 256 words.
    const std::string run(257 * 8, 'x');
    const std::string packed = ZeroPack::Pack(run);
    // The count byte 255 stands for 256 words, the most that one byte can announce.
    EXPECT_EQ(Hex(packed.substr(0, 2)), "FF FF");
    // The second block starts after the 2 leading bytes and 2048 copied ones. Its count byte 0
    // stands for the one word that is left.
    EXPECT_EQ(Hex(packed.substr(2 + 256 * 8, 2)), "FF 00");
    EXPECT_EQ(ZeroPack::Unpack(packed), run);
    // A packed message.
    EXPECT_EQ(Hex(sp->PEncode(
                  "Person", Value::Struct({{"name", Str("Alice")}, {"age", Int(13)}, {"marital", Value::Boolean(false)}}))),
              "51 03 1C 02 F1 05 41 6C 69 63 01 65");
    // The 12 packed bytes unpack to 24, while the message takes 17, so this also shows that the
    // decoder ignores the padding.
    EXPECT_EQ(sp->PDecode("Person", Bytes({0x51, 0x03, 0x1C, 0x02, 0xF1, 0x05, 0x41, 0x6C, 0x69, 0x63, 0x01, 0x65})),
              Value::Struct({{"name", Str("Alice")}, {"age", Int(13)}, {"marital", Value::Boolean(false)}}));
    // Random bytes of every density come back, padded.
    std::mt19937 rng(3);
    // The seed is fixed, so a failing round fails again in the next run.
    for (int round = 0; round < 200; ++round) {
        std::string data(rng() % 300, '\0');
        // The density runs from 0, all zero bytes, to 8, none at all. The high values make long
        // runs of full words and so exercise the 0xFF blocks.
        const unsigned density = rng() % 9;
        // Adding 1 keeps the chosen bytes from 1 to 255, so a zero comes only from the density
        // test.
        for (char& c : data) c = rng() % 8 < density ? char(1 + rng() % 255) : 0;
        std::string back = ZeroPack::Unpack(ZeroPack::Pack(data));
        ASSERT_EQ(back.size(), (data.size() + 7) / 8 * 8);
        // The padding is cut off before comparing, because the packed form cannot tell it from
        // zeros in the data.
        back.resize(data.size());
        ASSERT_EQ(back, data);
    }
    // The tag 0xFF must be followed by a count byte.
    EXPECT_THROW(ZeroPack::Unpack(Bytes({0xFF})), SprotoError);
    // The count byte 1 announces two words, 16 bytes, but only 3 follow.
    EXPECT_THROW(ZeroPack::Unpack(Bytes({0xFF, 0x01, 1, 2, 3})), SprotoError);
    // Tag 3 has two bits set and so promises two bytes, but only one follows.
    EXPECT_THROW(ZeroPack::Unpack(Bytes({0x03, 1})), SprotoError);
}

// Runs both ends of the exchange in one process. A packet is a package header followed by the
// body, packed together. The header's type field carries the protocol tag in a request; a response
// leaves it out and is recognised by its session alone, so the client must remember which protocol
// it asked for.
TEST(SprotoRpcTest, RequestsAndResponsesByProtocolName) {
    auto sp = Sproto::Parse(SchemaText());
    // Two hosts over one schema, because the sessions waiting for an answer belong to the side
    // that sent the request.
    RpcHost client(sp), server(sp);

    const std::string request = client.Request(sp, "foobar", Value::Struct({{"what", Str("hi")}}), 7);
    // Unpacked, the header is 02 00 04 00 10 00: type 1 is the word 4 and session 7 is the word
    // 16. The body 01 00 00 00 02 00 00 00 68 69 follows directly, with no length or padding
    // between them, which is why the decoder's count of used bytes matters.
    EXPECT_EQ(Hex(request), "55 02 04 10 01 C4 02 68 69");
    RpcHost::Dispatched in = server.Dispatch(request);
    ASSERT_TRUE(in.request);
    EXPECT_EQ(in.protocol->name, "foobar");
    EXPECT_EQ(in.session, 7);
    EXPECT_EQ(in.message, Value::Struct({{"what", Str("hi")}}));

    const std::string response = server.Response(*in.protocol, 7, Value::Struct({{"ok", Value::Boolean(true)}}));
    // The header now holds the skip word 1 in place of the type, and then the session. The body is
    // 01 00 04 00, with true as the word 4.
    EXPECT_EQ(Hex(response), "55 02 01 10 01 01 04");
    // Session 7 has been waiting since the client's request; the server's work does not change the
    // client's count.
    EXPECT_EQ(client.PendingSessions(), 1u);
    RpcHost::Dispatched back = client.Dispatch(response);
    EXPECT_FALSE(back.request);
    EXPECT_EQ(back.session, 7);
    EXPECT_EQ(back.message, Value::Struct({{"ok", Value::Boolean(true)}}));
    // Dispatching the answer released the session, so the same packet is refused below.
    EXPECT_EQ(client.PendingSessions(), 0u);
    EXPECT_THROW(client.Dispatch(response), SprotoError) << "a session answers once";

    // No session: no response is expected; ud travels in the header.
    RpcHost::Dispatched ping = server.Dispatch(client.Request(sp, "ping", Value(), std::nullopt, Int(42)));
    EXPECT_EQ(ping.protocol->name, "ping");
    EXPECT_FALSE(ping.session);
    // The protocol declares no request body, so the message is nil and not an empty struct.
    EXPECT_TRUE(ping.message.IsNil());
    EXPECT_EQ(ping.ud, Int(42));

    // "response nil": the answer has no body but is still matched to its session.
    RpcHost::Dispatched bye = server.Dispatch(client.Request(sp, "bye", Value(), 8));
    RpcHost::Dispatched done = client.Dispatch(server.Response(*bye.protocol, 8, Value()));
    EXPECT_EQ(done.session, 8);
    EXPECT_TRUE(done.message.IsNil());

    EXPECT_THROW(client.Request(sp, "nothing", Value()), SprotoError);
    // The header is well formed, but no protocol has tag 99.
    EXPECT_THROW(server.Dispatch(ZeroPack::Pack(sp->Encode("package", Value::Struct({{"type", Int(99)}})))), SprotoError);
    // With neither a type nor a session the packet is neither a request nor a response.
    EXPECT_THROW(server.Dispatch(ZeroPack::Pack(sp->Encode("package", Value::Struct()))), SprotoError);
    // A host needs a header type from its schema, and the constructor is where a missing one is
    // reported.
    EXPECT_THROW(RpcHost(sp, "nopackage"), SprotoError);

    EXPECT_EQ(sp->FindProtocol(1)->name, "foobar");
    // The confirm flag is what separates "response nil" from a protocol that declares no response
    // at all.
    EXPECT_TRUE(sp->GetProtocol("bye").confirm);
    // A body declared in place becomes a type of its own, named after the protocol.
    EXPECT_EQ(sp->GetProtocol("foobar").request->name, "foobar.request");
    // This call yields the bare body, without the package header and without zero-packing.
    EXPECT_EQ(Hex(sp->RequestEncode("foobar", Value::Struct({{"what", Str("hi")}}))), "01 00 00 00 02 00 00 00 68 69");
    // No declared body means no bytes at all, unlike an empty struct, which takes two.
    EXPECT_EQ(sp->RequestEncode("ping", Value()), "");
}

// Covers how the parser finds type names, where tags end, and what it says about bad schemas. The
// schema defines B twice, inside A and at the top, so each lookup shows which of them is meant
// from where it is written.
TEST(SprotoSchemaTest, NestedNamesKeysAndErrors) {
    auto sp = Sproto::Parse(R"(
        .A {
            .B { x 0 : integer }
            b 0 : B
            ab 1 : A.B
            c 2 : C
        }
        .C { d 0 : *A.B(x) }
        .B { y 0 : string }
        q 5 { request B }
    )");
    EXPECT_EQ(sp->GetType("A").FieldByName("b")->subtype->name, "A.B") << "the innermost definition wins";
    EXPECT_EQ(sp->GetType("A").FieldByName("ab")->subtype->name, "A.B");
    EXPECT_EQ(sp->GetType("C").FieldByName("d")->key, 0);
    // A protocol stands outside every type, so its B is the one at the top.
    EXPECT_EQ(sp->GetProtocol("q").request->name, "B");
    // The last allowed tag, tried for a field and a protocol; the list below refuses 32767 for
    // both.
    EXPECT_EQ(Sproto::Parse(".A { x 32766 : integer }\np 32766 {}")->GetProtocol("p").tag, 32766);

    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad cases[] = {
        {".A { x 0 : Missing }", "undefined type Missing"},
        {".A { x 0 : integer\n y 0 : string }", "line 2: tag 0 is used twice"},
        {".A { x 0 : integer\n x 1 : string }", "line 2: field x is defined twice"},
        {".A {}\n.A {}", "line 2: type A is defined twice"},
        {".A { x : integer }", "a tag expected"},
        {".A { x 0 integer }", "':' expected"},
        {".A { x 0 : integer ", "end of text"},
        {".A { x 40000 : integer }", "larger than"},
        // Tags live in 16-bit words as (tag + 1) * 2: 32766 is the last a peer takes.
        {".A { x 32767 : integer }", "number larger than 32766"},
        {"p 32767 {}", "number larger than 32766"},
        {"p 65536 {}", "number larger than 32766"},
        {".A { k 0 : integer }\n.B { a 0 : *A(nokey) }", "no key field nokey"},
        {".A { k 0 : integer }\n.B { a 0 : A(k) }", "only an array"},
        {".A { k 0 : integer\n v 1 : integer\n w 2 : integer }\n.B { a 0 : *A() }", "exactly two fields"},
        {".A { k 0 : integer(x) }", "a number expected"},
        {".integer { }", "bad type name"},
        {"p 1 { request Missing }", "undefined type Missing in protocol p"},
        {"p 1 {}\np 2 {}", "protocol p is defined twice"},
        {"p 1 {}\nq 1 {}", "protocol tag 1 is used twice"},
        {"p 1 { request nil }", "undefined type nil"},
        {".A { x 0 : string } $", "unexpected character"},
    };
    for (const Bad& c : cases) {
        try {
            Sproto::Parse(c.text);
            // Reached only when Parse returns without throwing. The failure is recorded and the
            // loop goes on, so one run reports all the texts that were wrongly accepted.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const SprotoError& e) {
            // Prints the schema together with the message received, since the cases have no names.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << " -> " << e.what();
        }
    }
}

// The module as the scripts use it, in a bare LuaJIT state.
TEST(SprotoLuaTest, ScriptsRoundTripMessagesAndRpc) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // Must come before the script runs, because its first line requires the module by name.
    engine::sproto::PreloadSproto(L);
    // Some steps here depend on each other. The cyclic table has no end, so only the depth limit
    // stops its encoding. The respond function is called twice to make two answers for session 7,
    // and the client must refuse the second because the first used the session up. The score is
    // compared within a tolerance because 12.34 has no exact binary form, while 0.25 has one.
    const char* script = R"lua(
        local sproto = require "sproto"
        local sp = sproto.parse [[
            .Person { name 0 : string  age 1 : integer  marital 2 : boolean  children 3 : *Person }
            .Entry { key 0 : string  count 1 : integer }
            .Book { people 0 : *Person(name)  counts 1 : *Entry()  score 2 : integer(2)  ratio 3 : double }
            .package { type 0 : integer  session 1 : integer }
            foobar 1 { request { what 0 : string } response { ok 0 : boolean } }
        ]]
        local function hex(s) return (s:gsub(".", function(c) return string.format("%02X", c:byte()) end)) end

        -- the first worked example, byte for byte
        local bytes = sp:encode("Person", { name = "Alice", age = 13, marital = false })
        assert(hex(bytes) == "030000001C00020005000000416C696365", hex(bytes))
        local p, used = sp:decode("Person", bytes)
        assert(p.name == "Alice" and p.age == 13 and p.marital == false and used == #bytes)

        -- maps keyed by a field and key/value maps come back as keyed tables
        local book = sp:pdecode("Book", sp:pencode("Book", {
            people = { Bob = { name = "Bob", age = 40, children = { { name = "Al" } } }, Eve = { name = "Eve" } },
            counts = { apples = 3, pears = 70000 },
            score = 12.34, ratio = 0.25,
        }))
        assert(book.people.Bob.age == 40 and book.people.Bob.children[1].name == "Al" and book.people.Eve.name == "Eve")
        assert(book.counts.apples == 3 and book.counts.pears == 70000)
        assert(math.abs(book.score - 12.34) < 1e-9 and book.ratio == 0.25)

        -- type errors reach the script as Lua errors
        local ok, err = pcall(sp.encode, sp, "Person", { age = "old" })
        assert(not ok and err:find("field age: number expected, got string"), err)
        ok, err = pcall(sproto.parse, ".A { x 0 : Nope }")
        assert(not ok and err:find("undefined type Nope"), err)
        local cyclic = { name = "loop" }
        cyclic.children = { cyclic }
        ok, err = pcall(sp.encode, sp, "Person", cyclic)
        assert(not ok and err:find("nested deeper"), err)

        -- request/response dispatch by protocol name
        local client = sp:host "package"
        local server = sp:host "package"
        local request = client:attach(sp)
        local packet = request("foobar", { what = "hi" }, 7)
        assert(hex(packet) == "5502041001C4026869", hex(packet))
        local kind, name, args, respond = server:dispatch(packet)
        assert(kind == "REQUEST" and name == "foobar" and args.what == "hi" and type(respond) == "function")
        local kind2, session, answer = client:dispatch(respond({ ok = true }))
        assert(kind2 == "RESPONSE" and session == 7 and answer.ok == true)
        assert(not pcall(client.dispatch, client, respond({ ok = true })), "a session answers once")
        assert(sp:queryproto("foobar").tag == 1 and sp:queryproto(1).name == "foobar")
        assert(sp:exist_type("Book") and not sp:exist_type("Nope"))
        assert(sproto.unpack(sproto.pack("\1\0\0\0\0\0\0\0")) == "\1\0\0\0\0\0\0\0")
        return "ok"
    )lua";
    // If loading fails, || skips the call; in both cases the error text is on top of the stack.
    // The result is a plain 0 or 1 and not Lua's own error code.
    const int status = luaL_loadstring(L, script) || lua_pcall(L, 0, 1, 0);
    EXPECT_EQ(status, 0) << lua_tostring(L, -1);
    // EXPECT_EQ lets the test go on after a failure, and then the top of the stack is the error
    // text already reported.
    if (status == 0) {
        EXPECT_STREQ(lua_tostring(L, -1), "ok");
    }
    // The strings read above belong to the state, so it is closed only after the last use of them.
    lua_close(L);
}

}  // namespace
