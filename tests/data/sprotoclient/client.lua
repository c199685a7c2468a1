-- A client written against the codec's usual documented examples; it returns "ran" when every
-- check held and raises an error at the first that did not.
local sproto = require "sproto"
local sprotoparser = require "sprotoparser"
local core = require "sproto.core"
local proto = require "proto"

-- an address book: parse to binary, new, encode and decode
local sp = sproto.new(sprotoparser.parse [[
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
]])

local ab = {
	person = {
		[10000] = {
			name = "Alice",
			id = 10000,
			phone = {
				{ number = "123456789" , type = 1 },
				{ number = "87654321" , type = 2 },
			}
		},
		[20000] = {
			name = "Bob",
			id = 20000,
			phone = {
				{ number = "01234567890" , type = 3 },
			}
		}
	},
	others = {
		{
			name = "Carol",
			id = 30000,
			phone = {
				{ number = "9876543210" },
			}
		},
	}
}

local code = sp:encode("AddressBook", ab)
local addr = sp:decode("AddressBook", code)
assert(addr.person[10000].name == "Alice" and addr.person[10000].phone[2].number == "87654321")
assert(addr.person[20000].phone[1].type == 3 and addr.others[1].name == "Carol")
assert(addr.others[1].phone[1].type == nil)

-- the same through the core module
local cobj = sp.__cobj
core.dumpproto(cobj)
local st = core.querytype(cobj, "AddressBook")
assert(core.encode(st, ab) == code)
assert(core.decode(st, code).person[10000].id == 10000)

-- zero-packed
local packed = sp:pencode("AddressBook", ab)
assert(#packed < #code)
local unpacked = sp:pdecode("AddressBook", packed)
assert(unpacked.person[20000].name == "Bob")
assert(sproto.unpack(sproto.pack(code)):sub(1, #code) == code)

-- defaults
local default = sp:default("Person")
assert(default.name == "" and default.id == 0 and type(default.phone) == "table")

-- a client and a server, each with its own schemas
local host = sproto.new(proto.s2c):host "package"
local request = host:attach(sproto.new(proto.c2s))
local server_sp = sproto.new(proto.c2s)
local server = server_sp:host "package"
local server_request = server:attach(sproto.new(proto.s2c))
assert(server_sp:exist_proto("get") and not server_sp:exist_proto("put"))

local session = 0
local function send_request(name, args)
	session = session + 1
	return request(name, args, session), session
end

local function serve(packet)
	local kind, name, args, response = server:dispatch(packet)
	assert(kind == "REQUEST", kind)
	if name == "handshake" then
		return response { msg = "Welcome to skynet, I will send heartbeat every 5 sec." }
	elseif name == "get" then
		return response { result = "value of " .. args.what }
	elseif name == "set" then
		assert(args.what == "hello" and args.value == "world")
		return response()
	elseif name == "quit" then
		return response and response() or nil
	end
end

local answers = {}
local function handle(packet)
	local kind, a, b = host:dispatch(packet)
	if kind == "REQUEST" then
		answers[#answers + 1] = a
	else
		answers[a] = b or false
	end
end

for _, call in ipairs {
	{ "handshake" },
	{ "get", { what = "hello" } },
	{ "set", { what = "hello", value = "world" } },
} do
	local packet, s = send_request(call[1], call[2])
	handle(serve(packet))
end
assert(answers[1].msg:find("Welcome"), "handshake answered")
assert(answers[2].result == "value of hello")
assert(answers[3] == false, "set has no response content")

-- a request without a session expects no response
assert(serve(request("quit")) == nil)

-- the server speaks first: a heartbeat with no session
handle(server_request("heartbeat"))
assert(answers[#answers] == "heartbeat")

return "ran"
