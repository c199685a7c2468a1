// sproto: the Lua module over the codec, what scripts get from require "sproto":
//
//   local sp = sproto.parse(schema_text)
//   sp:encode(typename, tbl) / sp:decode(typename, bytes) -> tbl, bytes used
//   sp:pencode / sp:pdecode              (zero-packed)
//   sp:request_encode(name, tbl) / sp:request_decode(name, bytes), and response_*
//   sp:exist_type(typename), sp:queryproto(name or tag)
//   local host = sp:host("package")
//   local request = host:attach(other_sp)   request(name, args, session, ud) -> packet
//   host:dispatch(packet) -> "REQUEST", name, args, respond(args, ud) or nil, ud
//                         -> "RESPONSE", session, args, ud
//   sproto.pack(bytes) / sproto.unpack(bytes)
#pragma once

struct lua_State;

extern "C" {
// The module table (the entry require calls).
int luaopen_sproto(lua_State* L);
}

namespace engine::sproto {

// Makes require "sproto" find the module in this state (package.preload).
void PreloadSproto(lua_State* L);

}  // namespace engine::sproto
