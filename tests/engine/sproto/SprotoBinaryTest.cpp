// Compiled schemas: the bytes sprotoparser.parse gives, worked out by hand from the layout of
// the schema as a message of its own; sproto.new over them; and the compiled forms a peer could
// send that no codec can use.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "SprotoLua.h"
#include "engine/sproto/Sproto.h"
#include "engine/sproto/SprotoError.h"

namespace {

using engine::sproto::Sproto;
using engine::sproto::SprotoError;
using engine::sproto::Value;
using sprototest::RunLua;
using sprototest::SetString;

struct CompiledCase {
    const char* name;
    const char* text;
    const char* hex;
};

// Each field is a struct of name (a data block), buildin, type, tag, array, key, map; a type is
// its name and its fields; the group is the types sorted by name and the protocols by tag.
const CompiledCase COMPILED[] = {
    {"no types at all", "", "00 00"},  // a group of no fields
    {"one string field", ".Person { name 0 : string }",
     "01 00 00 00  2E 00 00 00"             // group: 1 field (types), a block of 46 bytes
     "  2A 00 00 00"                        // type Person, 42 bytes
     "    02 00 00 00 00 00"                // name and fields, both in the data part
     "    06 00 00 00 50 65 72 73 6F 6E"    // "Person"
     "    16 00 00 00  12 00 00 00"         // fields: one struct of 18 bytes
     "      04 00 00 00 06 00 01 00 02 00"  // name, buildin 2 (string), skip type, tag 0
     "      04 00 00 00 6E 61 6D 65"},      // "name"
    {"fixed point, binary, boolean array, double", ".A { x 0 : integer(2)  y 1 : binary  z 2 : *boolean  w 3 : double }",
     "01 00 00 00  61 00 00 00  5D 00 00 00"
     "  02 00 00 00 00 00  01 00 00 00 41  4E 00 00 00"
     "  0F 00 00 00 04 00 00 00 02 00 06 00 02 00 01 00 00 00 78"        // buildin 0, type 2 (decimals), tag 0
     "  0F 00 00 00 04 00 00 00 06 00 04 00 04 00 01 00 00 00 79"        // buildin 2, type 1 (binary), tag 1
     "  11 00 00 00 05 00 00 00 04 00 01 00 06 00 04 00 01 00 00 00 7A"  // buildin 1, tag 2, array
     "  0F 00 00 00 04 00 00 00 08 00 01 00 08 00 01 00 00 00 77"},      // buildin 3, tag 3
    {"struct references, keyed array, map, protocols",
     ".M { es 0 : *E(k)  m 1 : *E()  e 2 : E }\n"
     ".E { k 0 : string  v 1 : integer }\n"
     "p 5 { request E  response M }\n"
     "q 6 { response nil }\n",
     "02 00 00 00 00 00  90 00 00 00"
     "  35 00 00 00  02 00 00 00 00 00  01 00 00 00 45  26 00 00 00"  // E is type 0
     "    0F 00 00 00 04 00 00 00 06 00 01 00 02 00 01 00 00 00 6B"
     "    0F 00 00 00 04 00 00 00 02 00 01 00 04 00 01 00 00 00 76"
     "  53 00 00 00  02 00 00 00 00 00  01 00 00 00 4D  44 00 00 00"                   // M is type 1
     "    14 00 00 00 06 00 00 00 01 00 02 00 02 00 04 00 02 00 02 00 00 00 65 73"     // type 0, array, key tag 0
     "    15 00 00 00 07 00 00 00 01 00 02 00 04 00 04 00 02 00 04 00 01 00 00 00 6D"  // ... and map
     "    0F 00 00 00 04 00 00 00 01 00 02 00 06 00 01 00 00 00 65"
     "  28 00 00 00"
     "    0F 00 00 00 04 00 00 00 0C 00 02 00 04 00 01 00 00 00 70"          // tag 5, request 0, response 1
     "    11 00 00 00 05 00 00 00 0E 00 01 00 01 00 04 00 01 00 00 00 71"},  // tag 6, two skips, confirm
    // Peers read a protocol's words by position (name, tag, request, response, confirm), so each
    // missing one before the last keeps a skip word of its own: one skip over both would put
    // confirm where the response type goes.
    {"protocols of every shape",
     ".E { k 0 : string }\n"
     "a 1 {}\n"
     "b 2 { request E }\n"
     "c 3 { response E }\n"
     "d 4 { request E  response nil }\n"
     "e 5 { response nil }\n",
     "02 00 00 00 00 00  26 00 00 00"
     "  22 00 00 00  02 00 00 00 00 00  01 00 00 00 45  13 00 00 00"
     "    0F 00 00 00 04 00 00 00 06 00 01 00 02 00 01 00 00 00 6B"
     "  5D 00 00 00"
     "    0B 00 00 00 02 00 00 00 04 00 01 00 00 00 61"                      // name, tag 1
     "    0D 00 00 00 03 00 00 00 06 00 02 00 01 00 00 00 62"                // ... request 0
     "    0F 00 00 00 04 00 00 00 08 00 01 00 02 00 01 00 00 00 63"          // ... skip, response 0
     "    11 00 00 00 05 00 00 00 0A 00 02 00 01 00 04 00 01 00 00 00 64"    // ... request 0, skip, confirm
     "    11 00 00 00 05 00 00 00 0C 00 01 00 01 00 04 00 01 00 00 00 65"},  // ... skip, skip, confirm
};

TEST(SprotoCompiledTest, ParserOutputMatchesHandWorkedBytesAndLoadsBack) {
    for (const CompiledCase& c : COMPILED) {
        const std::string error = RunLua(R"lua(
            local parser = require "sprotoparser"
            local sproto = require "sproto"
            local bin = parser.parse(text)
            assert(hex(bin) == hex(unhex(want)), "\n got  " .. hex(bin) .. "\n want " .. hex(unhex(want)))
            -- the compiled schema reads back as the same schema
            local a, b = sproto.new(bin), sproto.parse(text)
            assert(parser.parse(text) == bin, "the output is stable")
            for _, name in ipairs { "Person", "A", "M", "E" } do
                assert(a:exist_type(name) == b:exist_type(name), name)
            end
            for _, name in ipairs { "p", "q", "a", "b", "c", "d", "e" } do
                assert(a:exist_proto(name) == b:exist_proto(name), name)
                if b:exist_proto(name) then
                    local pa, pb = a:queryproto(name), b:queryproto(name)
                    assert(pa.tag == pb.tag and (pa.request == nil) == (pb.request == nil), name)
                    assert((pa.response == nil) == (pb.response == nil), name)
                end
            end
        )lua",
                                         [&](lua_State* L) {
                                             SetString(L, "text", c.text);
                                             SetString(L, "want", c.hex);
                                         });
        EXPECT_EQ(error, "") << c.name;
        const std::string bin = Sproto::Parse(c.text)->ToBinary();
        EXPECT_EQ(Sproto::FromBinary(bin)->ToBinary(), bin) << c.name;
    }
}

// A schema of every kind of field, loaded both ways, must put the same bytes on the wire.
TEST(SprotoCompiledTest, CompiledAndTextSchemasEncodeAlike) {
    EXPECT_EQ(RunLua(R"lua(
        local sproto = require "sproto"
        local parser = require "sprotoparser"
        local text = [[
            .Person { name 0 : string  age 1 : integer  marital 2 : boolean  children 3 : *Person }
            .Entry { key 0 : string  count 1 : integer }
            .Book {
                .Note { line 0 : string }
                people 0 : *Person(name)  counts 1 : *Entry()  score 2 : integer(2)  ratio 3 : double
                photo 4 : binary  notes 5 : *Note  flags 6 : *boolean  big 7 : *integer(3)  last 9 : Note
            }
            .package { type 0 : integer  session 1 : integer }
            login 1 { request { user 0 : string } response Book }
            logout 2 { response nil }
            ping 3 {}
        ]]
        local compiled, parsed = sproto.new(parser.parse(text)), sproto.parse(text)
        local book = {
            people = { Bob = { name = "Bob", age = 40, children = { { name = "Al", marital = true } } } },
            counts = { apples = 3 }, score = 12.34, ratio = 0.25, photo = "\0\1\2",
            notes = { { line = "a" }, { line = "b" } }, flags = { true, false }, big = { 1.5, -2.25 },
            last = { line = "z" },
        }
        local bytes = parsed:encode("Book", book)
        assert(compiled:encode("Book", book) == bytes)
        local back = compiled:decode("Book", bytes)
        assert(back.people.Bob.children[1].name == "Al" and back.counts.apples == 3 and back.big[2] == -2.25)
        assert(back.last.line == "z" and back.notes[2].line == "b" and back.photo == "\0\1\2")
        assert(compiled:request_encode("login", { user = "u" }) == parsed:request_encode("login", { user = "u" }))
        assert(compiled:queryproto("logout").response and compiled:queryproto("ping").response == nil)
        assert(compiled:queryproto(1).name == "login" and compiled:exist_type("Book.Note"))
        -- both sides of a session, one loaded each way
        local client, server = compiled:host "package", parsed:host "package"
        local request = client:attach(parsed)
        local _, name, args, respond = server:dispatch(request("login", { user = "me" }, 9))
        assert(name == "login" and args.user == "me")
        local kind, session, answer = client:dispatch(respond(book))
        assert(kind == "RESPONSE" and session == 9 and answer.people.Bob.age == 40)
    )lua"),
              "");
    // Inline request and response types are named after their protocol and sorted with the rest.
    auto sp = Sproto::FromBinary(
        Sproto::Parse(".package { type 0 : integer }\nfoobar 1 { request { what 0 : string } }")->ToBinary());
    ASSERT_EQ(sp->Types().size(), 2u);
    EXPECT_EQ(sp->Types()[0]->name, "foobar.request");
    EXPECT_EQ(sp->GetProtocol("foobar").request->name, "foobar.request");
}

// A protocol whose words skip request and response at once (as earlier builds wrote "response
// nil") is read by tag: still "response nil", not a response type.
TEST(SprotoCompiledTest, ProtocolWordsAreReadByTag) {
    const char* merged =
        "02 00 00 00 00 00  0D 00 00 00  09 00 00 00  01 00 00 00  01 00 00 00 45"
        "  13 00 00 00  0F 00 00 00  04 00 00 00 0C 00 03 00 04 00  01 00 00 00 65";
    std::string bin;
    for (std::istringstream in(merged); in;) {
        unsigned byte = 0;
        if (in >> std::hex >> byte) bin.push_back(char(byte));
    }
    auto sp = Sproto::FromBinary(bin);
    const Sproto::Protocol& e = sp->GetProtocol("e");
    EXPECT_EQ(e.tag, 5);
    EXPECT_TRUE(e.confirm);
    EXPECT_EQ(e.response, nullptr);
    EXPECT_EQ(e.request, nullptr);
    // ... and written back the way peers read it.
    EXPECT_NE(sp->ToBinary().find(std::string("\x05\x00\x00\x00\x0C\x00\x01\x00\x01\x00\x04\x00", 12)), std::string::npos);
}

// The compiled form's own schema, to build broken schemas with.
const char* META = R"(
.type {
    .field { name 0 : string  buildin 1 : integer  type 2 : integer  tag 3 : integer
             array 4 : boolean  key 5 : integer  map 6 : boolean }
    name 0 : string
    fields 1 : *field
}
.protocol { name 0 : string  tag 1 : integer  request 2 : integer  response 3 : integer  confirm 4 : boolean }
.group { type 0 : *type  protocol 1 : *protocol }
)";

Value Field(const char* name, int tag, std::initializer_list<std::pair<std::string, Value>> more) {
    Value f = Value::Struct({{"name", Value::String(name)}, {"tag", Value::Integer(tag)}});
    for (const auto& [k, v] : more) f.Set(k, v);
    return f;
}

Value Type(const char* name, std::vector<Value> fields) {
    return Value::Struct({{"name", Value::String(name)}, {"fields", Value::Array(std::move(fields))}});
}

TEST(SprotoCompiledTest, SchemasNoPeerCouldUseAreRefused) {
    auto meta = Sproto::Parse(META);
    const Value I = Value::Integer(0), TRUE = Value::Boolean(true);
    const Value pair = Type("P", {Field("k", 0, {{"buildin", I}}), Field("v", 1, {{"buildin", I}})});
    struct Bad {
        const char* name;
        Value types;
        Value protocols;
        const char* message;
    };
    const Bad cases[] = {
        {"struct index out of range", Value::Array({Type("A", {Field("x", 0, {{"type", Value::Integer(5)}})})}), Value(),
         "refers to type 5 of 1"},
        {"unknown builtin", Value::Array({Type("A", {Field("x", 0, {{"buildin", Value::Integer(7)}})})}), Value(),
         "unknown builtin type 7"},
        {"no type", Value::Array({Type("A", {Field("x", 0, {})})}), Value(), "field A.x has no type"},
        {"no tag", Value::Array({Type("A", {Value::Struct({{"name", Value::String("x")}, {"buildin", I}})})}), Value(),
         "field A.x has no tag"},
        {"negative tag", Value::Array({Type("A", {Field("x", -1, {{"buildin", I}})})}), Value(), "has no tag from 0"},
        {"tag used twice", Value::Array({Type("A", {Field("x", 1, {{"buildin", I}}), Field("y", 1, {{"buildin", I}})})}),
         Value(), "tag 1 is used twice in A"},
        {"field twice", Value::Array({Type("A", {Field("x", 1, {{"buildin", I}}), Field("x", 2, {{"buildin", I}})})}),
         Value(), "field A.x is defined twice"},
        {"type twice", Value::Array({Type("A", {}), Type("A", {})}), Value(), "type A is defined twice"},
        {"type without name", Value::Array({Value::Struct()}), Value(), "a type without a name"},
        {"fixed point decimals", Value::Array({Type("A", {Field("x", 0, {{"buildin", I}, {"type", Value::Integer(19)}})})}),
         Value(), "field A.x: 19 decimals, not from 0 to 18"},
        {"key on a plain field", Value::Array({pair, Type("A", {Field("x", 0, {{"type", I}, {"key", I}})})}), Value(),
         "only an array of a type can have a key"},
        {"key tag missing",
         Value::Array({pair, Type("A", {Field("x", 0, {{"type", I}, {"array", TRUE}, {"key", Value::Integer(9)}})})}),
         Value(), "no key field with tag 9 in P"},
        {"key of a double",
         Value::Array({Type("D", {Field("d", 0, {{"buildin", Value::Integer(3)}})}),
                       Type("A", {Field("x", 0, {{"type", I}, {"array", TRUE}, {"key", I}})})}),
         Value(), "key d must be an integer, a string or a boolean"},
        {"map of three fields",
         Value::Array(
             {Type("T", {Field("a", 0, {{"buildin", I}}), Field("b", 1, {{"buildin", I}}), Field("c", 2, {{"buildin", I}})}),
              Type("A", {Field("x", 0, {{"type", I}, {"array", TRUE}, {"key", I}, {"map", TRUE}})})}),
         Value(), "a map needs a type of exactly two fields"},
        {"request index out of range", Value::Array({pair}),
         Value::Array(
             {Value::Struct({{"name", Value::String("p")}, {"tag", Value::Integer(1)}, {"request", Value::Integer(3)}})}),
         "protocol p refers to type 3"},
        {"protocol tag twice", Value::Array({pair}),
         Value::Array({Value::Struct({{"name", Value::String("p")}, {"tag", Value::Integer(1)}}),
                       Value::Struct({{"name", Value::String("q")}, {"tag", Value::Integer(1)}})}),
         "protocol tag 1 is used twice"},
        {"protocol twice", Value::Array({pair}),
         Value::Array({Value::Struct({{"name", Value::String("p")}, {"tag", Value::Integer(1)}}),
                       Value::Struct({{"name", Value::String("p")}, {"tag", Value::Integer(2)}})}),
         "protocol p is defined twice"},
        {"protocol without tag", Value::Array({pair}), Value::Array({Value::Struct({{"name", Value::String("p")}})}),
         "protocol p has no tag"},
        {"protocol tag past the field word", Value::Array({pair}),
         Value::Array({Value::Struct({{"name", Value::String("p")}, {"tag", Value::Integer(32767)}})}),
         "protocol p has no tag from 0 to 32766"},
        {"field tag past the field word", Value::Array({Type("A", {Field("x", 32767, {{"buildin", I}})})}), Value(),
         "field A.x has no tag from 0 to 32766"},
    };
    for (const Bad& c : cases) {
        Value group = Value::Struct({{"type", c.types}});
        if (!c.protocols.IsNil()) group.Set("protocol", c.protocols);
        const std::string error = RunLua(R"lua(
            local sproto, core = require "sproto", require "sproto.core"
            local ok, err = pcall(sproto.new, bin)
            assert(not ok, "no error")
            assert(err:find(want, 1, true), err)
            local sp, why = core.newproto(bin)
            assert(sp == nil and why == err, "core.newproto answers nil and the reason")
        )lua",
                                         [&](lua_State* L) {
                                             SetString(L, "bin", meta->Encode("group", group));
                                             SetString(L, "want", c.message);
                                         });
        EXPECT_EQ(error, "") << c.name;
    }
    // Every cut of a good schema is an error, never a read past its end.
    const std::string good = Sproto::Parse(COMPILED[3].text)->ToBinary();
    for (size_t n = 0; n < good.size(); ++n) EXPECT_THROW(Sproto::FromBinary(good.substr(0, n)), SprotoError) << n;
    // The zero padding an unpacked schema keeps is no fault.
    EXPECT_EQ(Sproto::FromBinary(good + std::string(7, '\0'))->ToBinary(), good);
    // Flipped bytes give an error or some schema that works, never a bad read: what loads
    // writes itself back and loads again.
    std::mt19937 rng(19);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        for (int n = 1 + int(rng() % 3); n > 0; --n) bytes[rng() % bytes.size()] = char(rng());
        try {
            auto sp = Sproto::FromBinary(bytes);
            EXPECT_EQ(Sproto::FromBinary(sp->ToBinary())->ToBinary(), sp->ToBinary()) << round;
        } catch (const SprotoError&) {
        }
    }
}

}  // namespace
