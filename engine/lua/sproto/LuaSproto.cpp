/*
 * Exposes sproto schemas, their wire format and an RPC host to Lua as a loadable module. Lua
 * tables are converted to Value trees under the guidance of a schema type, encoded to byte
 * strings, and turned back into tables on the way in. Schemas and hosts live in userdata that hold
 * a shared_ptr, so closures and hosts can outlast the script variable that created them. A script
 * parses a schema first, makes a host from it, then dispatches incoming bytes and builds outgoing
 * requests through the function that attach returns. The entry points in the method tables run
 * inside one wrapper that turns C++ exceptions into Lua errors.
 */
#include "engine/lua/sproto/LuaSproto.h"

#include <lua.hpp>

#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "engine/lua/sproto/RpcHost.h"
#include "engine/lua/sproto/Sproto.h"
#include "engine/lua/sproto/SprotoError.h"
#include "engine/lua/sproto/WireCodec.h"
#include "engine/lua/sproto/ZeroPack.h"

namespace engine::sproto {
namespace {

// Registry names of the two metatables. Creation, lookup and type checks have to use the same name
// for the same C++ type, and the names differ so that a host is refused where a schema is
// expected.
constexpr const char* SPROTO_META = "lumen.sproto";
constexpr const char* HOST_META = "lumen.sproto.host";

using SprotoPtr = std::shared_ptr<const Sproto>;
using HostPtr = std::shared_ptr<RpcHost>;

// C++ failures become Lua errors once the C++ frames are gone; Lua errors pass through untouched.
template <int (*Fn)(lua_State*)>
int Guarded(lua_State* L) {
    // A negative count marks failure, since a function that succeeds returns zero or more results.
    int results = -1;
    try {
        results = Fn(L);
    } catch (const std::exception& e) {
        // Lua copies the text, so the message outlives the exception object that owns it.
        lua_pushstring(L, e.what());
    }
    // Raised outside the try block, when the exception and the locals of Fn are already destroyed.
    // The message pushed in the handler is the error value.
    if (results < 0) return lua_error(L);
    return results;
}

// luaL_checkudata raises a Lua error unless the value carries the named metatable. The cast itself
// checks nothing, so T must be the type that was boxed under that name. The reference points into
// the userdata and holds while Lua keeps that userdata alive.
template <class T>
T& Check(lua_State* L, int idx, const char* meta) {
    return *static_cast<T*>(luaL_checkudata(L, idx, meta));
}

// Moves value into memory owned by Lua and leaves the userdata on top of the stack. T is deduced
// from the argument, so callers must pass exactly the pointer type that Check and Collect later
// use for that metatable.
template <class T>
void PushBox(lua_State* L, T value, const char* meta) {
    void* memory = lua_newuserdata(L, sizeof(T));
    // The object is constructed before the metatable is attached, so __gc cannot run a destructor
    // on raw memory.
    new (memory) T(std::move(value));
    luaL_getmetatable(L, meta);
    lua_setmetatable(L, -2);
}

// The __gc handler. It runs the destructor by hand because Lua frees the block but knows nothing
// of C++ objects. For a shared_ptr this drops one share; the schema or host itself goes when the
// last share does.
template <class T>
int Collect(lua_State* L) {
    static_cast<T*>(lua_touserdata(L, 1))->~T();
    return 0;
}

// Returns a view into Lua's own string, with its length, so zero bytes inside binary data survive.
// The view holds while the string stays on the stack. A number is accepted too and converted in
// place, as luaL_checklstring does.
std::string_view CheckBytes(lua_State* L, int idx) {
    size_t size = 0;
    const char* data = luaL_checklstring(L, idx, &size);
    return {data, size};
}

const char* LuaTypeName(lua_State* L, int idx) { return lua_typename(L, lua_type(L, idx)); }

// Never returns, so callers can go on as if the type were right. A string in a numeric field id
// gives: field id: number expected, got string.
[[noreturn]] void Mismatch(lua_State* L, int idx, const Sproto::Field& f, const char* want) {
    throw SprotoError("field " + f.name + ": " + want + " expected, got " + LuaTypeName(L, idx));
}

// --- Lua tables to values, guided by the schema --------------------------------------------

Value ToStruct(lua_State* L, int idx, const Sproto::Type& type, int depth);

// Converts one value, or one element of a list, and ignores f.array; callers choose ToArray for
// that. idx is expected to be an absolute stack index.
Value ToScalar(lua_State* L, int idx, const Sproto::Field& f, int depth) {
    switch (f.type) {
        case Sproto::FieldType::Integer:
        case Sproto::FieldType::Double: {
            // lua_type is stricter than lua_isnumber: the string "12" is refused here instead of
            // being converted.
            if (lua_type(L, idx) != LUA_TNUMBER) Mismatch(L, idx, f, "number");
            const double d = lua_tonumber(L, idx);
            // A whole number in a plain integer field becomes an Integer; the bound keeps the cast
            // inside the int64 range. So 3 becomes Integer 3, while 3.5, or any number in a field
            // with decimals, goes on as a Real for the codec to deal with.
            if (f.type == Sproto::FieldType::Integer && f.decimals == 0 && std::trunc(d) == d && std::fabs(d) < 9.2e18)
                return Value::Integer(int64_t(d));
            return Value::Real(d);
        }
        case Sproto::FieldType::Boolean:
            if (lua_type(L, idx) != LUA_TBOOLEAN) Mismatch(L, idx, f, "boolean");
            return Value::Boolean(lua_toboolean(L, idx) != 0);
        case Sproto::FieldType::String:
        case Sproto::FieldType::Binary: {
            // The type test also protects table traversal: lua_tolstring would turn a number into
            // a string in place, and doing that to a key confuses lua_next.
            if (lua_type(L, idx) != LUA_TSTRING) Mismatch(L, idx, f, "string");
            size_t size = 0;
            const char* data = lua_tolstring(L, idx, &size);
            return Value::String(std::string(data, size));
        }
        case Sproto::FieldType::Struct:
            if (lua_type(L, idx) != LUA_TTABLE) Mismatch(L, idx, f, "table");
            // Entering a struct is what adds a nesting level; a plain list passes its depth on
            // unchanged.
            return ToStruct(L, idx, *f.subtype, depth + 1);
    }
    throw SprotoError("field " + f.name + ": unknown type");
}

// Handles keyed tables and plain lists. idx must be absolute, because the loops push values before
// they use it again.
Value ToArray(lua_State* L, int idx, const Sproto::Field& f, int depth) {
    if (lua_type(L, idx) != LUA_TTABLE) Mismatch(L, idx, f, "table");
    Value array = Value::Array();
    auto& items = array.Items();
    if (f.pairs || f.key >= 0) {
        // A keyed table: every value is one element (for *T(), a key/value pair of T's fields).
        lua_pushnil(L);
        while (lua_next(L, idx)) {
            // lua_next leaves the key just below the value, so the key sits at value - 1.
            const int value = lua_gettop(L);
            if (f.pairs) {
                // A pairs field relies on its subtype having at least two fields: the first takes
                // the Lua key, the second the value.
                const Sproto::Field& k = f.subtype->fields[0];
                const Sproto::Field& v = f.subtype->fields[1];
                Value item = Value::Struct();
                item.Set(k.name, k.array ? ToArray(L, value - 1, k, depth + 1) : ToScalar(L, value - 1, k, depth + 1));
                item.Set(v.name, v.array ? ToArray(L, value, v, depth + 1) : ToScalar(L, value, v, depth + 1));
                items.push_back(std::move(item));
            } else {
                // For a field with a key, the Lua key is not read; the element's own field
                // decides. An element with id 7 stored at t[5] comes back at t[7] after a round
                // trip when id is the key field.
                if (lua_type(L, value) != LUA_TTABLE) Mismatch(L, value, f, "table");
                items.push_back(ToStruct(L, value, *f.subtype, depth + 1));
            }
            // Drops the value and keeps the key, which lua_next needs to find the next entry. The
            // order of the elements is whatever order Lua traverses.
            lua_pop(L, 1);
        }
        return array;
    }
    // The length follows Lua's border rule, so a list should have no holes. A nil met inside the
    // counted range fails the type check in ToScalar.
    const size_t n = lua_objlen(L, idx);
    for (size_t i = 1; i <= n; ++i) {
        lua_rawgeti(L, idx, int(i));
        items.push_back(ToScalar(L, lua_gettop(L), f, depth));
        lua_pop(L, 1);
    }
    return array;
}

// Walks the schema and not the table, so table keys the type does not know are ignored, and the
// Value gets its fields in schema order.
Value ToStruct(lua_State* L, int idx, const Sproto::Type& type, int depth) {
    // Stops runaway recursion, for example a table that contains itself in a recursive type, at
    // the codec's own depth limit.
    if (depth > WireCodec::MAX_DEPTH) throw SprotoError(type.name + ": table nested deeper than " + std::to_string(WireCodec::MAX_DEPTH));
    // A relative index would shift with the pushes below, so it is made absolute first. With 3
    // values on the stack, -1 becomes 3.
    if (idx < 0) idx = lua_gettop(L) + idx + 1;
    if (lua_type(L, idx) != LUA_TTABLE) throw SprotoError(type.name + ": table expected, got " + LuaTypeName(L, idx));
    // Each nesting level leaves values on the stack while it descends, so every level reserves its
    // own slots.
    luaL_checkstack(L, 8, "sproto: nested too deep");
    Value out = Value::Struct();
    for (const Sproto::Field& f : type.fields) {
        lua_getfield(L, idx, f.name.c_str());
        const int at = lua_gettop(L);
        // A nil field is left out altogether, while false is a real value and is kept.
        if (!lua_isnil(L, at)) out.Set(f.name, f.array ? ToArray(L, at, f, depth) : ToScalar(L, at, f, depth));
        lua_pop(L, 1);
    }
    return out;
}

// A message argument: nil counts as an empty table.
Value MessageArg(lua_State* L, int idx, const Sproto::Type& type) {
    if (lua_isnoneornil(L, idx)) return Value::Struct();
    return ToStruct(L, idx, type, 0);
}

// --- values to Lua tables ------------------------------------------------------------------

void PushStruct(lua_State* L, const Value& v, const Sproto::Type& type);

// Handles the kinds without a schema of their own. A struct or an array here means the value does
// not fit its field, and it throws.
void PushPlain(lua_State* L, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Nil: lua_pushnil(L); break;
        case Value::Kind::Integer: lua_pushnumber(L, lua_Number(v.AsInteger())); break;
        case Value::Kind::Boolean: lua_pushboolean(L, v.AsBoolean()); break;
        case Value::Kind::Real: lua_pushnumber(L, v.AsReal()); break;
        // Pushed with its size, so zero bytes in binary fields survive.
        case Value::Kind::String: lua_pushlstring(L, v.AsString().data(), v.AsString().size()); break;
        default: throw SprotoError("a plain value expected, got " + v.ToString());
    }
}

void PushScalar(lua_State* L, const Value& v, const Sproto::Field& f) {
    if (f.type == Sproto::FieldType::Struct) PushStruct(L, v, *f.subtype);
    else PushPlain(L, v);
}

// Leaves exactly one value on the stack. Depending on the field, an array becomes a table indexed
// from the pair's key, from the element's key field, or from 1 upwards.
void PushField(lua_State* L, const Value& v, const Sproto::Field& f) {
    if (!f.array) return PushScalar(L, v, f);
    const auto& items = v.Items();
    // Presizes the right part of the table: three items give an array part of 3 for a list and a
    // hash part of 3 for a keyed field.
    lua_createtable(L, f.pairs || f.key >= 0 ? 0 : int(items.size()), f.pairs || f.key >= 0 ? int(items.size()) : 0);
    const int table = lua_gettop(L);
    for (size_t i = 0; i < items.size(); ++i) {
        const Value& item = items[i];
        if (f.pairs) {
            const Sproto::Field& k = f.subtype->fields[0];
            const Sproto::Field& val = f.subtype->fields[1];
            const Value* key = item.Find(k.name);
            const Value* value = item.Find(val.name);
            // The key may be absent from the decoded entry, and Lua cannot store under a missing
            // key, so this is an error, whereas a missing value is tolerated.
            if (!key) throw SprotoError("field " + f.name + ": an entry without its key " + k.name);
            PushField(L, *key, k);
            if (value) PushField(L, *value, val);
            else lua_pushboolean(L, 0);  // a key without value still marks its entry
            lua_rawset(L, table);
        } else if (f.key >= 0) {
            const Sproto::Field& k = f.subtype->fields[size_t(f.key)];
            const Value* key = item.Find(k.name);
            if (!key) throw SprotoError("field " + f.name + ": an element without its key " + k.name);
            PushPlain(L, *key);
            // The whole element is stored, key field included. When two elements share a key, the
            // later one replaces the earlier.
            PushStruct(L, item, *f.subtype);
            lua_rawset(L, table);
        } else {
            PushScalar(L, item, f);
            // C++ counts from 0 and Lua lists from 1, so item 0 goes to index 1.
            lua_rawseti(L, table, int(i + 1));
        }
    }
}

// Goes through the schema fields and skips those absent from v, so scripts read them as nil.
// Leaves the new table on top of the stack.
void PushStruct(lua_State* L, const Value& v, const Sproto::Type& type) {
    luaL_checkstack(L, 8, "sproto: nested too deep");
    lua_createtable(L, 0, int(v.FieldNames().size()));
    for (const Sproto::Field& f : type.fields) {
        const Value* field = v.Find(f.name);
        if (!field) continue;
        PushField(L, *field, f);
        lua_setfield(L, -2, f.name.c_str());
    }
}

// Pushes nil when the protocol has no type for this message or there is no message, so the number
// of results stays fixed for the caller.
void PushMessage(lua_State* L, const Value& v, const Sproto::Type* type) {
    if (type && !v.IsNil()) PushStruct(L, v, *type);
    else lua_pushnil(L);
}

// A header field's value (session, ud) from Lua, typed by the package's field when it has one.
Value HeaderArg(lua_State* L, int idx, const Sproto::Type& package, const char* name) {
    if (lua_isnoneornil(L, idx)) return Value();
    // Without such a field in the package type the argument is dropped and an empty Value is
    // returned, so a header without ud ignores whatever the script passed.
    if (const Sproto::Field* f = package.FieldByName(name)) return f->array ? ToArray(L, idx, *f, 0) : ToScalar(L, idx, *f, 0);
    return Value();
}

void PushHeaderValue(lua_State* L, const Value& v, const Sproto::Type& package, const char* name) {
    const Sproto::Field* f = package.FieldByName(name);
    if (v.IsNil() || !f) lua_pushnil(L);
    else PushField(L, v, *f);
}

// --- module functions ----------------------------------------------------------------------

int Parse(lua_State* L) {
    // Check<SprotoPtr> reads this box back, so Sproto::Parse has to return that very pointer type
    // for PushBox to deduce.
    PushBox(L, Sproto::Parse(CheckBytes(L, 1)), SPROTO_META);
    return 1;
}

int Pack(lua_State* L) {
    const std::string out = ZeroPack::Pack(CheckBytes(L, 1));
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

int Unpack(lua_State* L) {
    const std::string out = ZeroPack::Unpack(CheckBytes(L, 1));
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

const Sproto::Type& CheckType(lua_State* L, const Sproto& sp, int idx) {
    return sp.GetType(std::string(CheckBytes(L, idx)));
}

// An unknown name gives false here and not an error, because FindType reports it with a null
// pointer.
int ExistType(lua_State* L) {
    const Sproto& sp = *Check<SprotoPtr>(L, 1, SPROTO_META);
    lua_pushboolean(L, sp.FindType(std::string(CheckBytes(L, 2))) != nullptr);
    return 1;
}

// Takes schema, type name and an optional table; without the table an empty message is encoded.
int Encode(lua_State* L) {
    const Sproto& sp = *Check<SprotoPtr>(L, 1, SPROTO_META);
    const Sproto::Type& type = CheckType(L, sp, 2);
    const std::string out = WireCodec::Encode(type, MessageArg(L, 3, type));
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

// Returns the table and the count that the codec stores in used.
int Decode(lua_State* L) {
    const Sproto& sp = *Check<SprotoPtr>(L, 1, SPROTO_META);
    const Sproto::Type& type = CheckType(L, sp, 2);
    size_t used = 0;
    const Value v = WireCodec::Decode(type, CheckBytes(L, 3), &used);
    PushStruct(L, v, type);
    lua_pushnumber(L, lua_Number(used));
    return 2;
}

// Encodes first and packs the result; PDecode undoes the two steps in reverse order.
int PEncode(lua_State* L) {
    const Sproto& sp = *Check<SprotoPtr>(L, 1, SPROTO_META);
    const Sproto::Type& type = CheckType(L, sp, 2);
    const std::string out = ZeroPack::Pack(WireCodec::Encode(type, MessageArg(L, 3, type)));
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

int PDecode(lua_State* L) {
    const Sproto& sp = *Check<SprotoPtr>(L, 1, SPROTO_META);
    const Sproto::Type& type = CheckType(L, sp, 2);
    // The unpacked bytes are a temporary that lives until the end of this statement, so they
    // outlast both the decoding and the push. No byte count is returned, unlike Decode.
    PushStruct(L, WireCodec::Decode(type, ZeroPack::Unpack(CheckBytes(L, 3))), type);
    return 1;
}

// Accepts a tag or a name. The test is on the Lua type, so the string "12" is looked up as a name
// and not as tag 12.
const Sproto::Protocol& CheckProtocol(lua_State* L, const Sproto& sp, int idx) {
    if (lua_type(L, idx) == LUA_TNUMBER) {
        const Sproto::Protocol* p = sp.FindProtocol(int64_t(lua_tonumber(L, idx)));
        if (!p) throw SprotoError("no protocol with tag " + std::to_string(int64_t(lua_tonumber(L, idx))));
        return *p;
    }
    return sp.GetProtocol(std::string(CheckBytes(L, idx)));
}

// One body for both directions: true picks the request type, false the response type. A protocol
// without that type gives an empty string and its argument is ignored. The tag comes second, ready
// for a header.
template <bool REQUEST>
int BodyEncode(lua_State* L) {
    const Sproto& sp = *Check<SprotoPtr>(L, 1, SPROTO_META);
    const Sproto::Protocol& p = CheckProtocol(L, sp, 2);
    const Sproto::Type* type = REQUEST ? p.request : p.response;
    const std::string out = type ? WireCodec::Encode(*type, MessageArg(L, 3, *type)) : std::string();
    lua_pushlstring(L, out.data(), out.size());
    lua_pushnumber(L, lua_Number(p.tag));
    return 2;
}

// The mirror of BodyEncode: nil stands for a missing body type, and the second result is the
// protocol's name, which is useful when the script passed a tag.
template <bool REQUEST>
int BodyDecode(lua_State* L) {
    const Sproto& sp = *Check<SprotoPtr>(L, 1, SPROTO_META);
    const Sproto::Protocol& p = CheckProtocol(L, sp, 2);
    const Sproto::Type* type = REQUEST ? p.request : p.response;
    if (type) PushStruct(L, WireCodec::Decode(*type, CheckBytes(L, 3)), *type);
    else lua_pushnil(L);
    lua_pushlstring(L, p.name.data(), p.name.size());
    return 2;
}

int QueryProto(lua_State* L) {
    const Sproto& sp = *Check<SprotoPtr>(L, 1, SPROTO_META);
    const Sproto::Protocol* p = lua_type(L, 2) == LUA_TNUMBER ? sp.FindProtocol(int64_t(lua_tonumber(L, 2)))
                                                              : sp.FindProtocol(std::string(CheckBytes(L, 2)));
    // Not finding the protocol is an answer here, not an error: the script gets nil, where
    // CheckProtocol throws for an unknown tag.
    if (!p) {
        lua_pushnil(L);
        return 1;
    }
    lua_createtable(L, 0, 5);
    lua_pushlstring(L, p->name.data(), p->name.size());
    lua_setfield(L, -2, "name");
    lua_pushnumber(L, lua_Number(p->tag));
    lua_setfield(L, -2, "tag");
    // The request and response keys are set just when the protocol has such a body, so scripts can
    // test them for nil.
    if (p->request) {
        lua_pushstring(L, p->request->name.c_str());
        lua_setfield(L, -2, "request");
    }
    if (p->response) {
        lua_pushstring(L, p->response->name.c_str());
        lua_setfield(L, -2, "response");
    }
    lua_pushboolean(L, p->confirm);
    lua_setfield(L, -2, "confirm");
    return 1;
}

int NewHost(lua_State* L) {
    // The host receives the shared pointer, and the package type name falls back to "package" when
    // the script gives none.
    const SprotoPtr& sp = Check<SprotoPtr>(L, 1, SPROTO_META);
    const std::string package = lua_isnoneornil(L, 2) ? "package" : std::string(CheckBytes(L, 2));
    PushBox(L, std::make_shared<RpcHost>(sp, package), HOST_META);
    return 1;
}

// The responder a request with a session gets: upvalues host, protocol tag, session.
int Respond(lua_State* L) {
    const HostPtr& host = Check<HostPtr>(L, lua_upvalueindex(1), HOST_META);
    // The tag was taken from a protocol this same host dispatched, so the lookup is expected to
    // succeed.
    const Sproto::Protocol* p = host->proto().FindProtocol(int64_t(lua_tonumber(L, lua_upvalueindex(2))));
    const int64_t session = int64_t(lua_tonumber(L, lua_upvalueindex(3)));
    // The script calls the responder with the response table and an optional ud. For a protocol
    // without a response type the first argument is ignored.
    const Value args = p->response ? MessageArg(L, 1, *p->response) : Value();
    const std::string out = host->Response(*p, session, args, HeaderArg(L, 2, host->package(), "ud"));
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

// The first result tells the script how to read the rest. A request gives five: the word, protocol
// name, message, responder or nil, and ud. A response gives four: the word, session, message and
// ud.
int Dispatch(lua_State* L) {
    HostPtr& host = Check<HostPtr>(L, 1, HOST_META);
    const RpcHost::Dispatched d = host->Dispatch(CheckBytes(L, 2));
    if (d.request) {
        lua_pushstring(L, "REQUEST");
        lua_pushlstring(L, d.protocol->name.data(), d.protocol->name.size());
        PushMessage(L, d.message, d.type);
        // Without a session there is nothing to match a reply to, so the script gets nil instead
        // of a responder.
        if (d.session) {
            // The host userdata becomes an upvalue, which keeps it from being collected while the
            // responder can still be called.
            lua_pushvalue(L, 1);
            lua_pushnumber(L, lua_Number(d.protocol->tag));
            lua_pushnumber(L, lua_Number(*d.session));
            lua_pushcclosure(L, Guarded<Respond>, 3);
        } else {
            lua_pushnil(L);
        }
        PushHeaderValue(L, d.ud, host->package(), "ud");
        return 5;
    }
    lua_pushstring(L, "RESPONSE");
    // A response is identified by its session, so this relies on RpcHost::Dispatch setting one for
    // everything that is not a request.
    lua_pushnumber(L, lua_Number(*d.session));
    PushMessage(L, d.message, d.type);
    PushHeaderValue(L, d.ud, host->package(), "ud");
    return 4;
}

// The function that attach returns, called with name, arguments, session and ud. Protocols come
// from the attached schema, while the header is typed by the host's package, so the two sides may
// use different schemas.
int Request(lua_State* L) {
    HostPtr& host = Check<HostPtr>(L, lua_upvalueindex(1), HOST_META);
    const SprotoPtr& sp = Check<SprotoPtr>(L, lua_upvalueindex(2), SPROTO_META);
    const std::string name(CheckBytes(L, 1));
    const Sproto::Protocol& p = sp->GetProtocol(name);
    const Value args = p.request ? MessageArg(L, 2, *p.request) : Value();
    std::optional<int64_t> session;
    if (!lua_isnoneornil(L, 3)) {
        const double s = luaL_checknumber(L, 3);
        // Sessions are integers in the header: 2.0 passes, 1.5 is refused instead of being cut to
        // 1. Leaving the session out sends a request with no session.
        if (std::trunc(s) != s) throw SprotoError("session must be a whole number");
        session = int64_t(s);
    }
    const std::string out = host->Request(sp, name, args, session, HeaderArg(L, 4, host->package(), "ud"));
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

int Attach(lua_State* L) {
    // The results are dropped on purpose of the check alone: a wrong argument fails here, at
    // attach, and not at the first request.
    Check<HostPtr>(L, 1, HOST_META);
    Check<SprotoPtr>(L, 2, SPROTO_META);
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    // Takes both userdata off the stack as upvalues, so host and schema live as long as the
    // function does.
    lua_pushcclosure(L, Guarded<Request>, 2);
    return 1;
}

// Builds the metatable for one boxed type: the methods sit in a separate __index table, and __gc
// runs the destructor. Leaves the stack as it found it.
void NewMeta(lua_State* L, const char* name, const luaL_Reg* methods, lua_CFunction gc) {
    luaL_newmetatable(L, name);
    lua_newtable(L);
    // With a null library name, luaL_register fills the table on top of the stack and creates no
    // global.
    luaL_register(L, nullptr, methods);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, gc);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
}

}  // namespace

// Puts the loader in package.preload, which require searches first, so require "sproto" needs no
// library on disk. The package library must be open already. Nothing is loaded until a script asks
// for it.
void PreloadSproto(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, luaopen_sproto);
    lua_setfield(L, -2, "sproto");
    lua_pop(L, 2);
}

}  // namespace engine::sproto

// Sets up both metatables before returning the module, because parse and host attach them to what
// they create. Expects an ordinary Lua state and leaves the module table as the single result.
extern "C" int luaopen_sproto(lua_State* L) {
    using namespace engine::sproto;
    // Each table ends with a null entry, which is where luaL_register stops. Methods added here
    // should go through Guarded like the rest, so that no C++ exception reaches Lua.
    static const luaL_Reg SPROTO_METHODS[] = {
        {"exist_type", Guarded<ExistType>},
        {"encode", Guarded<Encode>},
        {"decode", Guarded<Decode>},
        {"pencode", Guarded<PEncode>},
        {"pdecode", Guarded<PDecode>},
        {"request_encode", Guarded<BodyEncode<true>>},
        {"request_decode", Guarded<BodyDecode<true>>},
        {"response_encode", Guarded<BodyEncode<false>>},
        {"response_decode", Guarded<BodyDecode<false>>},
        {"queryproto", Guarded<QueryProto>},
        {"host", Guarded<NewHost>},
        {nullptr, nullptr},
    };
    static const luaL_Reg HOST_METHODS[] = {
        {"dispatch", Guarded<Dispatch>},
        {"attach", Guarded<Attach>},
        {nullptr, nullptr},
    };
    static const luaL_Reg MODULE[] = {
        {"parse", Guarded<Parse>},
        {"pack", Guarded<Pack>},
        {"unpack", Guarded<Unpack>},
        {nullptr, nullptr},
    };
    NewMeta(L, SPROTO_META, SPROTO_METHODS, Collect<SprotoPtr>);
    NewMeta(L, HOST_META, HOST_METHODS, Collect<HostPtr>);
    lua_newtable(L);
    luaL_register(L, nullptr, MODULE);
    return 1;
}
