// sproto: the Lua modules over the codec, under the names game clients of sproto servers use.
//
// require "sprotoparser":
//   sprotoparser.parse(text[, name]) -> the compiled schema (a binary string)
// require "sproto":
//   sproto.new(bin), sproto.sharenew(bin or schema object), sproto.parse(text) -> sp
//   sproto.pack(bytes) / sproto.unpack(bytes)        the zero-packing
//   sp:encode(typename, tbl) / sp:decode(typename, bytes[, tbl]) -> tbl, bytes used
//   sp:pencode / sp:pdecode                          the same, zero-packed
//   sp:request_encode(name, tbl) -> bytes, tag;  sp:request_decode(name, bytes) -> tbl, name
//   sp:response_encode(name, tbl) -> bytes;      sp:response_decode(name, bytes) -> tbl, used
//   sp:exist_type(typename), sp:exist_proto(name), sp:default(typename[, "REQUEST"|"RESPONSE"])
//   sp:queryproto(name or tag) -> { name, tag, request = type, response = type }
//   sp.__cobj                                        the schema object sproto.core takes
//   local host = sp:host("package")
//   local request = host:attach(other_sp)   request(name, args, session, ud) -> packet
//   host:dispatch(packet) -> "REQUEST", name, args, respond(args, ud) or nil, ud
//                         -> "RESPONSE", session, args, ud
// require "sproto.core":
//   newproto(bin), deleteproto(sp), dumpproto(sp), querytype(sp, typename) -> type,
//   protocol(sp, name or tag) -> tag or name, request type, response type,
//   encode(type, tbl), decode(type, bytes[, tbl]), default(type), pack, unpack,
//   saveproto(sp, slot) / loadproto(slot)            one schema shared by every state
//
// A protocol answered by "response nil" has a null light userdata as its response type: true
// in a test, encoding to nothing.
#pragma once

struct lua_State;

extern "C" {
// The module tables (the entries require calls).
int luaopen_sproto(lua_State* L);
int luaopen_sproto_core(lua_State* L);
int luaopen_sprotoparser(lua_State* L);
}

namespace engine::sproto {

// Makes require find "sproto", "sproto.core" and "sprotoparser" in this state (package.preload).
void PreloadSproto(lua_State* L);

}  // namespace engine::sproto
