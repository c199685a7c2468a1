// The codec's Lua API as clients of sproto servers call it: the module names, what each call
// returns, defaults, protocol queries, the number rules and limits a peer relies on, and the
// core module scripts may use directly.
#include <gtest/gtest.h>

#include <string>

#include "SprotoLua.h"

namespace {

using sprototest::RunLua;

// Put in front of a test's own script text, so both run as one chunk and share the globals sproto,
// core and sp. The protocols cover the shapes a body can take: foobar declares both bodies in
// place, ping has neither, bye expects an answer that carries nothing, and ask borrows the Person
// type for its request. The tags 1 to 4 are quoted in the checks below, so renumbering a protocol
// here breaks them.
const char* RPC = R"lua(
    sproto = require "sproto"
    core = require "sproto.core"
    sp = sproto.parse [[
        .Person { name 0 : string  age 1 : integer  marital 2 : boolean  children 3 : *Person }
        .package { type 0 : integer  session 1 : integer  ud 2 : integer }
        foobar 1 { request { what 0 : string } response { ok 0 : boolean } }
        ping 2 {}
        bye 3 { response nil }
        ask 4 { request Person }
    ]]
)lua";

// Follows one compiled schema along each way a script can share it: as a binary, as a core object,
// and through a numbered slot. Bytes encoded through one are read through the others, which shows
// that they describe the same types. The refusals mark the edges: slots run from 0 to 15, so 16 is
// out of range, while 4 is in range but was not filled.
TEST(SprotoLuaApiTest, ModulesAreReachableByTheirUsualNames) {
    EXPECT_EQ(RunLua(R"lua(
        local sproto, core, parser = require "sproto", require "sproto.core", require "sprotoparser"
        for _, name in ipairs { "new", "sharenew", "parse", "pack", "unpack" } do
            assert(type(sproto[name]) == "function", "sproto." .. name)
        end
        for _, name in ipairs { "newproto", "deleteproto", "dumpproto", "querytype", "protocol", "encode", "decode",
                                "default", "pack", "unpack", "saveproto", "loadproto" } do
            assert(type(core[name]) == "function", "sproto.core." .. name)
        end
        assert(type(parser.parse) == "function")
        assert(require "sproto" == sproto and require "sproto.core" == core, "require keeps one module each")

        local text = ".Person { name 0 : string  id 1 : integer }"
        local bin = parser.parse(text)
        local sp = sproto.new(bin)
        local bytes = sp:encode("Person", { name = "Al", id = 3 })
        -- one schema, shared: by its binary, by its core object, by a slot every state can read
        assert(sproto.sharenew(bin):encode("Person", { name = "Al", id = 3 }) == bytes)
        local shared = sproto.sharenew(sp.__cobj)
        assert(shared:decode("Person", bytes).id == 3)
        local cobj = core.newproto(bin)
        core.saveproto(cobj, 3)
        assert(sproto.sharenew(core.loadproto(3)):decode("Person", bytes).name == "Al")
        local ok, err = pcall(core.saveproto, cobj, 16)
        assert(not ok and err:find("schema slot 16 is not from 0 to 15", 1, true), err)
        ok, err = pcall(core.loadproto, 4)
        assert(not ok and err:find("no schema saved in slot 4", 1, true), err)
        -- a deleted core object is refused, never read
        local doomed = core.newproto(bin)
        core.deleteproto(doomed)
        ok, err = pcall(core.querytype, doomed, "Person")
        assert(not ok and err:find("deleted"), err)
        assert(sproto.sharenew(core.loadproto(3)):exist_type("Person"), "a slot keeps its schema")
        -- errors carry the parser's line, and the chunk name when given
        ok, err = pcall(parser.parse, ".A {\n x 0 : Nope }", "proto.sproto")
        assert(not ok and err:find("proto.sproto: schema line 2: undefined type Nope", 1, true), err)
    )lua"),
              "");
}

// Checks the number of results as well as their values, because scripts unpack them by position.
// The byte counts come from Alice's message, which is 17 bytes: 12 for the field count, the three
// field words and the length, then 5 letters. With "tail" appended the input has 21 bytes and the
// count must still be 17. After pencode and pdecode it is 17 again, although unpacking pads the
// message to 24.
TEST(SprotoLuaApiTest, CallsReturnWhatTheUsualApiReturns) {
    // RPC is wrapped in std::string because two character pointers cannot be joined with +. In the
    // case table, select("#", ...) counts results that are nil, and unpack is given results.n so
    // that they reach the check. Decoding a request for ping needs this: it returns nil and then
    // the name, which is two results. The bytes "01 00 04 00" hold one field whose word 4 is (1 +
    // 1) * 2, an inline true.
    EXPECT_EQ(RunLua(std::string(RPC) + R"lua(
        local alice = { name = "Alice", age = 13, marital = false }
        local bytes = sp:encode("Person", alice)
        -- decode fills and returns a table it is given, and always gives the bytes used
        local into = { keep = 1, age = 99 }
        local t, used = sp:decode("Person", bytes .. "tail", into)
        assert(t == into and into.keep == 1 and into.age == 13 and into.name == "Alice" and used == #bytes)
        -- malformed bytes are a script error, whichever way they come in
        for _, call in ipairs { { sp.decode, "\1" }, { sp.decode, bytes:sub(1, -2) }, { sp.pdecode, "\255" } } do
            local ok, err = pcall(call[1], sp, "Person", call[2])
            assert(not ok and err:find("truncated"), tostring(err))
        end
        local fresh, used2 = sp:decode("Person", bytes)
        assert(fresh ~= into and fresh.keep == nil and used2 == #bytes)
        local m, pused = sp:pdecode("Person", sp:pencode("Person", alice))
        assert(m.name == "Alice" and pused == #bytes, tostring(pused))

        local cases = {
            -- call, arguments, the number of results, a check of them
            { "request_encode", { "foobar", { what = "hi" } }, 2, function(b, tag) return hex(b) == "01 00 00 00 02 00 00 00 68 69" and tag == 1 end },
            { "request_encode", { "ping" }, 2, function(b, tag) return b == "" and tag == 2 end },
            { "response_encode", { "foobar", { ok = true } }, 1, function(b) return hex(b) == "01 00 04 00" end },
            { "response_encode", { "bye" }, 1, function(b) return b == "" end },
            { "request_decode", { "foobar", unhex "01 00 00 00 02 00 00 00 68 69" }, 2, function(t, name) return t.what == "hi" and name == "foobar" end },
            { "request_decode", { 2, "" }, 2, function(t, name) return t == nil and name == "ping" end },
            { "response_decode", { "foobar", unhex "01 00 04 00" }, 2, function(t, n) return t.ok == true and n == 4 end },
            { "response_decode", { "ping", "" }, 0, function() return true end },
            { "exist_proto", { "foobar" }, 1, function(b) return b == true end },
            { "exist_proto", { 3 }, 1, function(b) return b == true end },
            { "exist_proto", { "nope" }, 1, function(b) return b == false end },
            { "exist_type", { "foobar.request" }, 1, function(b) return b == true end },
        }
        for i, c in ipairs(cases) do
            local results = { n = 0 }
            local function keep(...) results = { n = select("#", ...), ... } end
            keep(sp[c[1]](sp, unpack(c[2])))
            assert(results.n == c[3], c[1] .. " #" .. i .. " gave " .. results.n .. " results")
            assert(c[4](unpack(results, 1, results.n)), c[1] .. " #" .. i)
        end

        -- queryproto: name, tag and type handles the core module takes
        local q = sp:queryproto("foobar")
        assert(q.name == "foobar" and q.tag == 1 and sp:queryproto(1).name == "foobar")
        assert(core.encode(q.request, { what = "hi" }) == sp:request_encode("foobar", { what = "hi" }))
        assert(core.decode(q.response, unhex "01 00 04 00").ok == true)
        assert(q.request == sp:queryproto("foobar").request, "one type, one handle")
        assert(tostring(q.request) == "sproto type: foobar.request")
        local ping, bye, ask = sp:queryproto("ping"), sp:queryproto("bye"), sp:queryproto("ask")
        assert(ping.request == nil and ping.response == nil)
        -- "response nil": a response is expected, though it carries nothing
        assert(bye.request == nil and bye.response and type(bye.response) == "userdata")
        assert(core.encode(bye.response, {}) == "" and core.decode(bye.response, "") == nil)
        assert(ask.request == core.querytype(sp.__cobj, "Person") and ask.response == nil)
        local ok, err = pcall(sp.queryproto, sp, "nope")
        assert(not ok and err:find("nope not found"), err)
        -- the core module's protocol query, by name and by tag
        local tag, req, resp = core.protocol(sp.__cobj, "foobar")
        assert(tag == 1 and req == q.request and resp == q.response)
        local name = core.protocol(sp.__cobj, 3)
        assert(name == "bye" and select("#", core.protocol(sp.__cobj, "nope")) == 0)
        assert(core.querytype(sp.__cobj, "Nope") == nil)
        local st = core.querytype(sp.__cobj, "Person")
        local t2, used3 = core.decode(st, core.encode(st, alice), {})
        assert(t2.name == "Alice" and used3 == #bytes)
    )lua"),
              "");
}

// Pins the table that default builds for a type, with one field for each kind of element. Fields 0
// to 15 must give exactly 16 keys, so an extra marker key on the outer table would make 17 and
// fail. Markers belong to the inner tables alone: "__type" names a struct field's type, and
// "__array" holds the default of one item or the name of its struct type.
TEST(SprotoLuaApiTest, DefaultsOfTypesAndProtocols) {
    // The calls of next prove that a table has a single key: the inner call finds the first key
    // and the outer one must find nothing after it. The boolean is compared with false itself, so
    // a missing field, which reads as nil, would fail. A protocol without bodies gives nil for
    // both kinds, whereas an unknown name is an error. Asking for "BOTH" must be answered with a
    // complaint about the kind, although D is no protocol either.
    EXPECT_EQ(RunLua(R"lua(
        local sproto, core = require "sproto", require "sproto.core"
        local sp = sproto.parse [[
            .D {
                .In { x 0 : integer }
                .Pair { k 0 : string  v 1 : integer }
                i 0 : integer  f 1 : integer(2)  d 2 : double  b 3 : boolean  s 4 : string
                bin 5 : binary  sub 6 : In  arr 7 : *integer  keyed 8 : *In(x)  structs 9 : *In
                fs 10 : *integer(2)  ds 11 : *double  bs 12 : *boolean  ss 13 : *string
                bins 14 : *binary  pairs 15 : *Pair()
            }
            p 1 { request { what 0 : string } response { ok 0 : boolean } }
            q 2 {}
        ]]
        local d = sp:default("D")
        local want = { i = 0, f = 0, d = 0, b = false, s = "", bin = "" }
        for k, v in pairs(want) do assert(d[k] == v, k) end
        assert(d.sub.__type == "D.In" and next(d.sub, next(d.sub)) == nil)
        -- An array's default holds what one item holds, under "__array" and nothing else.
        local items = { arr = 0, keyed = "D.In", structs = "D.In", fs = 0, ds = 0, bs = false, ss = "",
                        bins = "", pairs = "D.Pair" }
        for k, v in pairs(items) do
            assert(type(d[k]) == "table" and d[k].__array == v and next(d[k], next(d[k])) == nil, k)
        end
        local n = 0
        for _ in pairs(d) do n = n + 1 end
        assert(n == 16, n)
        assert(sp:default("p", "REQUEST").what == "" and sp:default("p", "RESPONSE").ok == false)
        assert(sp:default("q", "REQUEST") == nil and sp:default("q", "RESPONSE") == nil)
        assert(core.default(core.querytype(sp.__cobj, "D.In")).x == 0)
        local cases = { { "D", "BOTH", "Invalid type" }, { "Nope", nil, "Nope not found" }, { "nope", "REQUEST", "nope not found" } }
        for _, c in ipairs(cases) do
            local ok, err = pcall(sp.default, sp, c[1], c[2])
            assert(not ok and err:find(c[3]), tostring(err))
        end
    )lua"),
              "");
}

// Fixes which Lua values an integer, fixed-point or double field takes and the bytes they become.
// A small integer n travels inline as (n + 1) * 2, so 13 gives 28, or 1C, and the text "10" gives
// 22, or 16. The field integer(2) scales by 100 first: 1.25 becomes 125 and then 252, or FC. That
// scaling is also why 2^62 is out of range for f, though it would fit an unscaled 64-bit integer.
TEST(SprotoLuaApiTest, NumbersConvertAsLuaConvertsThem) {
    // A row with err set expects a failure whose message contains that text; the other rows expect
    // the bytes in their third place. The search is a plain one because the messages contain dots
    // and a plus sign, which mean something else in a Lua pattern. The largest 64-bit integer is
    // given as text since a double cannot hold it: it would round to 2^63, which the table shows
    // being refused as a number.
    EXPECT_EQ(RunLua(R"lua(
        local sp = require("sproto").parse ".N { i 0 : integer  f 1 : integer(2)  d 2 : double  a 3 : *integer }"
        local cases = {
            -- field, value, the bytes it encodes to (or the error)
            { "i", 13, "01 00 1C 00" },
            { "i", 13.0, "01 00 1C 00" },
            { "i", 2^53 + 2, "01 00 00 00 08 00 00 00 02 00 00 00 00 00 20 00" },
            { "i", 2^63 - 1024, "01 00 00 00 08 00 00 00 00 FC FF FF FF FF FF 7F" },   -- the largest double below 2^63
            { "i", -2^63, "01 00 00 00 08 00 00 00 00 00 00 00 00 00 00 80" },
            { "i", 2^63, err = "integer expected, got 9.2233720368548e+18" },
            { "i", 1.5, err = "integer expected, got 1.5" },
            { "i", 0/0, err = "integer expected" },
            { "i", math.huge, err = "integer expected, got inf" },
            { "i", "10", "01 00 16 00" },
            { "i", " 0x10 ", "01 00 22 00" },
            { "i", "1e2", "01 00 CA 00" },
            { "i", "-1", "01 00 00 00 04 00 00 00 FF FF FF FF" },
            { "i", "9223372036854775807", "01 00 00 00 08 00 00 00 FF FF FF FF FF FF FF 7F" },  -- exact, as text
            { "i", "0xFFFFFFFFFFFFFFFF", "01 00 00 00 04 00 00 00 FF FF FF FF" },              -- hexadecimal wraps
            { "i", "1.5", err = "integer expected, got 1.5" },
            { "i", "12abc", err = "number expected, got string \"12abc\"" },
            { "i", true, err = "number expected, got boolean" },
            { "f", "1.25", "02 00 01 00 FC 00" },
            { "f", 1.25, "02 00 01 00 FC 00" },
            { "f", 2^62, err = "number out of range" },
            { "d", "0.5", "02 00 03 00 00 00 08 00 00 00 00 00 00 00 00 00 E0 3F" },
            { "d", {}, err = "number expected, got table" },
            { "a", { 1, "2" }, "02 00 05 00 00 00 09 00 00 00 04 01 00 00 00 02 00 00 00" },
            -- an array with a hole ends at its first nil
            { "a", { 1, 2, nil, 4 }, "02 00 05 00 00 00 09 00 00 00 04 01 00 00 00 02 00 00 00" },
            { "a", { nil, 2 }, "02 00 05 00 00 00 00 00 00 00" },
            { "a", { [1] = 1, [2] = 2, [4] = 4 }, "02 00 05 00 00 00 09 00 00 00 04 01 00 00 00 02 00 00 00" },
        }
        for i, c in ipairs(cases) do
            local ok, bytes = pcall(sp.encode, sp, "N", { [c[1]] = c[2] })
            if c.err then
                assert(not ok and bytes:find(c.err, 1, true), "#" .. i .. ": " .. tostring(bytes))
            else
                assert(ok, "#" .. i .. ": " .. tostring(bytes))
                assert(hex(bytes) == c[3], "#" .. i .. ": " .. hex(bytes))
            end
        end
        assert(#sp:decode("N", sp:encode("N", { a = { 1, 2, nil, 4 } })).a == 2)
    )lua"),
              "");
}

// Tests both sides of the depth limit, 64 accepted and 65 refused, for encoding and for decoding.
// The outermost message counts as level 1, so nest(64) wraps its leaf 63 times. Encoding is tried
// through an array of structs and through a single struct field, because both must count towards
// the same limit.
TEST(SprotoLuaApiTest, MessagesNestAtMostSixtyFourLevels) {
    // The encoder refuses 65 levels, so the bytes for the decoder's case are built with u16 and
    // u32 around a valid message of 64. The outer header has two words: 7 skips tags 0 to 3, and 0
    // places tag 4, best, in the data part, where its length comes first. The last assert puts an
    // empty struct into the same frame and reads it, so the refusal before it can only come from
    // the depth.
    EXPECT_EQ(RunLua(R"lua(
        local sp = require("sproto").parse ".Person { name 0 : string  children 3 : *Person  best 4 : Person }"
        local function nest(levels, field)
            local t = { name = "leaf" }
            for _ = 2, levels do t = field == "best" and { best = t } or { children = { t } } end
            return t
        end
        for _, field in ipairs { "children", "best" } do
            local bytes = sp:encode("Person", nest(64, field))
            local t = sp:decode("Person", bytes)
            for _ = 2, 64 do t = field == "best" and t.best or t.children[1] end
            assert(t.name == "leaf")
            local ok, err = pcall(sp.encode, sp, "Person", nest(65, field))
            assert(not ok and err:find("nested deeper than 64 levels"), err)
        end
        -- 65 levels of bytes, put together by hand around the 64 a peer may send
        local inner = sp:encode("Person", nest(64, "best"))
        local outer = u16(2) .. u16(7) .. u16(0) .. u32(#inner) .. inner   -- tag 4 after a skip of 4 tags
        local ok, err = pcall(sp.decode, sp, "Person", outer)
        assert(not ok and err:find("nested deeper than 64 levels"), err)
        assert(sp:decode("Person", u16(2) .. u16(7) .. u16(0) .. u32(2) .. u16(0)).best, "two levels read")
    )lua"),
              "");
}

}  // namespace
