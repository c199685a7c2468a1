-- Runs on both sides of the interop test: under the player's codec (LuaJIT) and under the
-- reference implementation (Lua 5.3). run(peer) answers lines "key<TAB>value": the compiled
-- schemas, the bytes of every message, the defaults, the RPC packets and, given the lines of
-- the other side (peer), what this side reads from its compiled schemas and its bytes.
-- Numbers are written with %.17g, so integers and reals read alike on both interpreters.
local sproto = require "sproto"
local parser = require "sprotoparser"

local function hex(s)
    return (s:gsub(".", function(c) return string.format("%02X", c:byte()) end))
end

local function unhex(h)
    return (h:gsub("..", function(x) return string.char(tonumber(x, 16)) end))
end

-- A value as text, keys sorted, so two tables that hold the same read the same.
local function show(v)
    if type(v) == "number" then return string.format("%.17g", v) end
    if type(v) ~= "table" then return type(v) == "string" and string.format("%q", v) or tostring(v) end
    local keys = {}
    for k in pairs(v) do keys[#keys + 1] = k end
    table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
    local parts = {}
    for _, k in ipairs(keys) do parts[#parts + 1] = tostring(k) .. "=" .. show(v[k]) end
    return "{" .. table.concat(parts, ",") .. "}"
end

local WIRE = [[
.Person {
    name 0 : string
    id 1 : integer
    email 2 : string
    .PhoneNumber {
        number 0 : string
        type 1 : integer
    }
    phone 3 : *PhoneNumber
}
.AddressBook {
    person 0 : *Person(id)
    others 1 : *Person
}
.Pair { key 0 : string  value 1 : integer }
.Data {
    i 0 : integer  big 1 : integer  neg 2 : integer  huge 3 : integer  b 4 : boolean
    s 5 : string  bin 6 : binary  d 7 : double  fp 8 : integer(2)  fpneg 9 : integer(2)
    ints 10 : *integer  wide 11 : *integer  bools 12 : *boolean  strs 13 : *string
    ds 14 : *double  fps 15 : *integer(3)  sub 16 : Person  far 40 : integer  pairs 41 : *Pair()
    empty 42 : *integer
}
]]

-- Keyed arrays and maps hold one entry each: with more, each side writes them in its own
-- table order.
local MESSAGES = {
    { "person", "Person", { name = "Alice", id = 10000, phone = { { number = "123456789", type = 1 },
                                                                 { number = "87654321", type = 2 } } } },
    { "book", "AddressBook", { person = { [20000] = { name = "Bob", id = 20000 } },
                               others = { { name = "Carol", id = 3 }, { name = "Dan", id = 40000, email = "d@x" } } } },
    { "data", "Data", { i = 1, big = 100000, neg = -5, huge = 2 ^ 40, b = true, s = "hello", bin = "\0\1\2\0",
                        d = 0.25, fp = 1.23, fpneg = -0.5, ints = { 1, 2, 3 }, wide = { 1, 2 ^ 33 },
                        bools = { true, false, true }, strs = { "a", "", "ccc" }, ds = { 0.5, -2 },
                        fps = { 0.001, -1.5 }, sub = { name = "S" }, far = 32766, pairs = { k = 9 },
                        empty = {} } },
    { "inline limits", "Data", { i = 0, big = 32766, neg = 32767, b = false } },
    { "nothing", "Data", {} },
}

local PROTOCOLS = [[
.package { type 0 : integer  session 1 : integer }
.E { k 0 : string }
.F { n 0 : integer }
a 1 {}
b 2 { request E }
c 3 { response F }
d 4 { request E  response nil }
e 5 { response nil }
f 6 { request F  response E }
g 32766 { request { x 0 : integer } }
]]
local PROTOCOL_NAMES = { "a", "b", "c", "d", "e", "f", "g" }
local ARGS = { k = "x", n = 7, x = 1 }

function run(peer)
    local out = {}
    local function put(key, value) out[#out + 1] = key .. "\t" .. value end

    local wireBin, protoBin = parser.parse(WIRE), parser.parse(PROTOCOLS)
    put("compiled wire", hex(wireBin))
    put("compiled protocols", hex(protoBin))
    local wire, protos = sproto.new(wireBin), sproto.new(protoBin)

    for _, m in ipairs(MESSAGES) do
        local name, typename, value = m[1], m[2], m[3]
        put("encode " .. name, hex(wire:encode(typename, value)))
        put("pencode " .. name, hex(wire:pencode(typename, value)))
        if peer then
            -- The other side's bytes, read here and written again.
            put("reencode " .. name, hex(wire:encode(typename, wire:decode(typename, unhex(peer["encode " .. name])))))
            put("repencode " .. name, hex(wire:pencode(typename, wire:pdecode(typename, unhex(peer["pencode " .. name])))))
        end
    end
    put("default Data", show(wire:default("Data")))
    put("default AddressBook", show(wire:default("AddressBook")))
    put("default b request", show(protos:default("b", "REQUEST")))

    -- RPC: the client's packets, and the server's answers to them.
    local client = protos:host("package")
    local request = client:attach(protos)
    put("packet b", hex(request("b", { k = "x" }, 1)))
    put("packet d", hex(request("d", { k = "y" }, 2)))
    put("packet e", hex(request("e", nil, 3)))
    put("packet f", hex(request("f", { n = 70000 }, 4)))
    put("packet g", hex(request("g", { x = -1 })))

    if peer then
        -- The other side's compiled schemas, loaded here: each protocol's tag, request and
        -- response as this side reads them.
        local NULL = protos:queryproto("e").response
        local theirs = sproto.new(unhex(peer["compiled protocols"]))
        for _, name in ipairs(PROTOCOL_NAMES) do
            local q = theirs:queryproto(name)
            local req = q.request and hex((theirs:request_encode(name, ARGS))) or "-"
            local resp
            if q.response == nil then
                resp = "-"
            elseif q.response == NULL then
                resp = "nil"
            else
                resp = hex(theirs:response_encode(name, ARGS))
            end
            put("query " .. name, string.format("%.17g %s %s", q.tag, req, resp))
        end
        local wireTheirs = sproto.new(unhex(peer["compiled wire"]))
        put("theirs encode data", hex(wireTheirs:encode("Data", MESSAGES[3][3])))

        -- The other side's requests, dispatched here and answered.
        local server = theirs:host("package")
        for _, name in ipairs { "b", "d", "e", "f", "g" } do
            local kind, pname, args, respond = server:dispatch(unhex(peer["packet " .. name]))
            local line = kind .. " " .. pname .. " " .. show(args or {})
            if respond then
                local answer = pname == "f" and { k = "z" } or (pname == "c" and { n = 1 } or nil)
                line = line .. " " .. hex(respond(answer))
            end
            put("dispatch " .. name, line)
        end
    end
    return out
end

-- From the command line (the reference side): lua5.3 interop.lua [PEER_FILE]
if arg and arg[0] and arg[0]:match("interop%.lua$") then
    local peer
    if arg[1] then
        peer = {}
        for line in io.lines(arg[1]) do
            local k, v = line:match("^(.-)\t(.*)$")
            if k then peer[k] = v end
        end
    end
    for _, line in ipairs(run(peer)) do print(line) end
end
