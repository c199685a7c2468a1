/*
 * Exposes sproto schemas, message coding and RPC hosts to Lua as the modules sproto, sproto.core
 * and sprotoparser. Schemas, types and hosts live in userdata boxes holding shared pointers, so
 * Lua's collector decides when a share is released. Encoding turns a Lua table into a Value under
 * the schema and hands it to WireCodec; decoding goes the other way and builds or fills a table.
 * The functions run through Guarded, which turns C++ exceptions into Lua errors. EnsureMetatables
 * has to run before any box is pushed, and the module openers see to that.
 */
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <lua.hpp>

#include "engine/sproto/LuaSproto.h"
#include "engine/sproto/RpcHost.h"
#include "engine/sproto/Sproto.h"
#include "engine/sproto/SprotoError.h"
#include "engine/sproto/WireCodec.h"
#include "engine/sproto/ZeroPack.h"

namespace engine::sproto {
namespace {

// These names are the registry keys of the metatables, by which Check tells one kind of userdata
// from another.
constexpr const char* SPROTO_META = "lumen.sproto";
constexpr const char* TYPE_META = "lumen.sproto.type";
constexpr const char* HOST_META = "lumen.sproto.host";
// The registry table of type handles already made, so one type is always the same value.
const char TYPE_CACHE_KEY = 0;

using SprotoPtr = std::shared_ptr<const Sproto>;
using HostPtr = std::shared_ptr<RpcHost>;

// A schema object; empty once core.deleteproto let go of it.
struct SchemaBox {
    SprotoPtr sp;
};
// One type of a schema, which it keeps alive.
struct TypeBox {
    // Owns the memory that `type` points into; without it the handle would dangle once the schema
    // object is collected.
    SprotoPtr owner;
    const Sproto::Type* type;
};

// Schemas saved for other states (core.saveproto / core.loadproto).
constexpr int SHARED_SLOTS = 16;
// Guards gShared, which is shared by the Lua states of the whole process and may be used from
// several threads.
std::mutex gSharedMutex;
std::array<SprotoPtr, SHARED_SLOTS> gShared;

// C++ failures become Lua errors once the C++ frames are gone; Lua errors pass through untouched.
template <int (*Fn)(lua_State*)>
int Guarded(lua_State* L) {
    // Stays negative only when Fn threw, since the bound functions return a result count of 0 or
    // more. Fn runs within this same C call, so it finds its arguments and upvalues at the usual
    // indices.
    int results = -1;
    try {
        results = Fn(L);
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    }
    // Raised outside the catch block because lua_error may leave by longjmp, which would skip the
    // release of the caught exception.
    if (results < 0) return lua_error(L);
    return results;
}

// Raises a Lua error when the value isn't userdata with this metatable. The reference points into
// the userdata, so it lasts only while Lua keeps that value alive.
template <class T>
T& Check(lua_State* L, int idx, const char* meta) {
    return *static_cast<T*>(luaL_checkudata(L, idx, meta));
}

// The metatable, and with it __gc, is attached only after the object is constructed; the collector
// therefore can't run a destructor on raw memory.
template <class T>
void PushBox(lua_State* L, T value, const char* meta) {
    void* memory = lua_newuserdata(L, sizeof(T));
    new (memory) T(std::move(value));
    luaL_getmetatable(L, meta);
    lua_setmetatable(L, -2);
}

// Runs the destructor alone, since Lua itself frees the userdata's memory.
template <class T>
int Collect(lua_State* L) {
    static_cast<T*>(lua_touserdata(L, 1))->~T();
    return 0;
}

// The view points into the Lua string and holds as long as that string stays on the stack. Numbers
// are accepted too: luaL_checklstring turns them into text in place.
std::string_view CheckBytes(lua_State* L, int idx) {
    size_t size = 0;
    const char* data = luaL_checklstring(L, idx, &size);
    return {data, size};
}

void PushBytes(lua_State* L, const std::string& bytes) { lua_pushlstring(L, bytes.data(), bytes.size()); }

// Gives a reference to the pointer in the box, so callers that need the schema beyond the call
// must copy it. A box emptied by deleteproto is refused here.
const SprotoPtr& CheckSchema(lua_State* L, int idx) {
    const SprotoPtr& sp = Check<SchemaBox>(L, idx, SPROTO_META).sp;
    if (!sp) throw SprotoError("the schema was deleted");
    return sp;
}

void PushSchema(lua_State* L, SprotoPtr sp) { PushBox(L, SchemaBox{std::move(sp)}, SPROTO_META); }

// Leaves one handle on the stack. The cache is keyed by the address of the type, so asking twice
// gives the same userdata and scripts can compare handles with ==. The owner in the box keeps that
// address from being reused while the handle lives.
void PushType(lua_State* L, const SprotoPtr& owner, const Sproto::Type* type) {
    lua_pushlightuserdata(L, const_cast<char*>(&TYPE_CACHE_KEY));
    lua_rawget(L, LUA_REGISTRYINDEX);
    const int cache = lua_gettop(L);
    lua_pushlightuserdata(L, const_cast<Sproto::Type*>(type));
    lua_rawget(L, cache);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        PushBox(L, TypeBox{owner, type}, TYPE_META);
        lua_pushlightuserdata(L, const_cast<Sproto::Type*>(type));
        lua_pushvalue(L, -2);
        lua_rawset(L, cache);
    }
    // Takes the cache table from below the handle, so that the net effect is one pushed value.
    lua_remove(L, cache);
}

// A type handle: a type, or the null light userdata of "response nil" (no type at all).
const Sproto::Type* CheckTypeHandle(lua_State* L, int idx) {
    // Only the null pointer is let through here; other light userdata goes on to the metatable
    // check.
    if (lua_type(L, idx) == LUA_TLIGHTUSERDATA && !lua_touserdata(L, idx)) return nullptr;
    return Check<TypeBox>(L, idx, TYPE_META).type;
}

const char* LuaTypeName(lua_State* L, int idx) { return lua_typename(L, lua_type(L, idx)); }

[[noreturn]] void Mismatch(lua_State* L, int idx, const Sproto::Field& f, const char* want) {
    throw SprotoError("field " + f.name + ": " + want + " expected, got " + LuaTypeName(L, idx));
}

// --- Lua values to messages, guided by the schema -------------------------------------------

// An integer written as text, read as Lua 5.3 reads one: optional blanks and sign, decimal
// digits (none when they overflow, so the text is read as a real instead) or hexadecimal ones
// (which wrap around).
std::optional<int64_t> TextInteger(std::string_view s) {
    size_t at = 0;
    auto blank = [&] {
        while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
    };
    blank();
    bool negative = false;
    if (at < s.size() && (s[at] == '-' || s[at] == '+')) negative = s[at++] == '-';
    uint64_t value = 0;
    size_t digits = 0;
    if (at + 1 < s.size() && s[at] == '0' && (s[at + 1] == 'x' || s[at + 1] == 'X')) {
        for (at += 2; at < s.size() && std::isxdigit(static_cast<unsigned char>(s[at])); ++at, ++digits) {
            const char c = char(std::tolower(static_cast<unsigned char>(s[at])));
            value = value * 16 + uint64_t(c <= '9' ? c - '0' : c - 'a' + 10);
        }
    } else {
        // The negative range reaches one further: "-9223372036854775808" is read exactly, while
        // the same digits without the sign overflow and give nullopt.
        const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
        for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at, ++digits) {
            const uint64_t d = uint64_t(s[at] - '0');
            // Tests before multiplying, because value * 10 + d could itself wrap around in 64
            // bits.
            if (value > (limit - d) / 10) return std::nullopt;
            value = value * 10 + d;
        }
    }
    blank();
    // Refuses text without digits, such as "0x" or "-", and text with anything but blanks after
    // the number.
    if (digits == 0 || at != s.size()) return std::nullopt;
    // Negates in unsigned arithmetic, where wrapping is defined: "-0x1" gives 2^64 - 1, which
    // converts to -1.
    return int64_t(negative ? uint64_t(0) - value : value);
}

// An integer, fixed-point or double field: a number, or text Lua reads as a number.
Value ToNumber(lua_State* L, int idx, const Sproto::Field& f) {
    const bool integer = f.type == Sproto::FieldType::Integer && f.decimals == 0;
    const int type = lua_type(L, idx);
    if (type == LUA_TSTRING) {
        size_t size = 0;
        const char* text = lua_tolstring(L, idx, &size);
        if (integer) {
            // Read straight from the text because a double is exact only up to 2^53:
            // "9007199254740993" keeps its last digit this way.
            if (auto n = TextInteger({text, size})) return Value::Integer(*n);
        }
        // Text that isn't a plain integer may still be a number to Lua, such as "1e3", which
        // passes as 1000.
        if (!lua_isnumber(L, idx))
            throw SprotoError("field " + f.name + ": number expected, got string \"" + std::string(text, size) + "\"");
    } else if (type != LUA_TNUMBER) {
        Mismatch(L, idx, f, "number");
    }
    const double d = lua_tonumber(L, idx);
    // Fixed-point fields stay real here; WireCodec scales them when it encodes.
    if (!integer) return Value::Real(d);
    if (!WireCodec::WholeInteger(d)) {
        char shown[32];
        snprintf(shown, sizeof shown, "%.14g", d);
        throw SprotoError("field " + f.name + ": integer expected, got " + shown);
    }
    return Value::Integer(int64_t(d));
}

Value ToStruct(lua_State* L, int idx, const Sproto::Type& type, int depth);

// Apart from number fields, which accept text, types must match exactly: 1 is not taken for true,
// nor a number for a string.
Value ToScalar(lua_State* L, int idx, const Sproto::Field& f, int depth) {
    switch (f.type) {
        case Sproto::FieldType::Integer:
        case Sproto::FieldType::Double: return ToNumber(L, idx, f);
        case Sproto::FieldType::Boolean:
            if (lua_type(L, idx) != LUA_TBOOLEAN) Mismatch(L, idx, f, "boolean");
            return Value::Boolean(lua_toboolean(L, idx) != 0);
        case Sproto::FieldType::String:
        case Sproto::FieldType::Binary: {
            // Testing the type first also keeps lua_tolstring from converting a number in place.
            // When that number is a table key, the conversion would confuse the lua_next walk in
            // ToArray.
            if (lua_type(L, idx) != LUA_TSTRING) Mismatch(L, idx, f, "string");
            size_t size = 0;
            const char* data = lua_tolstring(L, idx, &size);
            return Value::String(std::string(data, size));
        }
        case Sproto::FieldType::Struct:
            if (lua_type(L, idx) != LUA_TTABLE) Mismatch(L, idx, f, "table");
            return ToStruct(L, idx, *f.subtype, depth + 1);
    }
    throw SprotoError("field " + f.name + ": unknown type");
}

// Needs an absolute idx, since the loops push values while they still refer to the table by it.
Value ToArray(lua_State* L, int idx, const Sproto::Field& f, int depth) {
    if (lua_type(L, idx) != LUA_TTABLE) Mismatch(L, idx, f, "table");
    Value array = Value::Array();
    auto& items = array.Items();
    if (f.pairs || f.key >= 0) {
        // A keyed table: every value is one element (for *T(), a key/value pair of T's fields).
        lua_pushnil(L);
        // Visits entries in no fixed order, so the same table may be encoded with its elements in
        // a different order.
        while (lua_next(L, idx)) {
            const int value = lua_gettop(L);
            if (f.pairs) {
                // By position, the first field of the subtype takes the Lua key and the second the
                // value.
                const Sproto::Field& k = f.subtype->fields[0];
                const Sproto::Field& v = f.subtype->fields[1];
                Value item = Value::Struct();
                // The pair is a struct of its own on the wire, so its fields are converted one
                // level deeper.
                item.Set(k.name, k.array ? ToArray(L, value - 1, k, depth + 1) : ToScalar(L, value - 1, k, depth + 1));
                item.Set(v.name, v.array ? ToArray(L, value, v, depth + 1) : ToScalar(L, value, v, depth + 1));
                items.push_back(std::move(item));
            } else {
                if (lua_type(L, value) != LUA_TTABLE) Mismatch(L, value, f, "table");
                // The key in the Lua table is not used; the element has to carry its key in its
                // own fields.
                items.push_back(ToStruct(L, value, *f.subtype, depth + 1));
            }
            // Drops the value but leaves the key, which lua_next needs to find the next entry.
            lua_pop(L, 1);
        }
        return array;
    }
    // The array ends at its first nil, whatever the table's length operator would say.
    for (int i = 1;; ++i) {
        // Raw access: an __index metamethod on the array isn't consulted, although ToStruct does
        // honour one for field names.
        lua_rawgeti(L, idx, i);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        items.push_back(ToScalar(L, lua_gettop(L), f, depth));
        lua_pop(L, 1);
    }
    return array;
}

Value ToStruct(lua_State* L, int idx, const Sproto::Type& type, int depth) {
    // Stops a table that contains itself, which would otherwise recurse without end.
    if (depth >= WireCodec::MAX_DEPTH)
        throw SprotoError(type.name + ": table nested deeper than " + std::to_string(WireCodec::MAX_DEPTH) + " levels");
    // A relative index would point elsewhere as soon as a field is pushed.
    if (idx < 0) idx = lua_gettop(L) + idx + 1;
    if (lua_type(L, idx) != LUA_TTABLE) throw SprotoError(type.name + ": table expected, got " + LuaTypeName(L, idx));
    // C functions are promised only a small number of stack slots, and nested tables would use
    // them up, so room is requested at each level.
    luaL_checkstack(L, 8, "sproto: nested too deep");
    Value out = Value::Struct();
    out.Reserve(type.fields.size());
    for (const Sproto::Field& f : type.fields) {
        lua_getfield(L, idx, f.name.c_str());
        const int at = lua_gettop(L);
        // Only nil counts as missing; false is kept and sent. Keys the type doesn't know are not
        // looked at.
        if (!lua_isnil(L, at)) out.Add(f.name, f.array ? ToArray(L, at, f, depth) : ToScalar(L, at, f, depth));
        lua_pop(L, 1);
    }
    return out;
}

// A message argument: nil counts as an empty table.
Value MessageArg(lua_State* L, int idx, const Sproto::Type& type) {
    if (lua_isnoneornil(L, idx)) return Value::Struct();
    return ToStruct(L, idx, type, 0);
}

// Without a type there is nothing to encode: the result is the empty string and the argument isn't
// looked at.
std::string EncodeArg(lua_State* L, int idx, const Sproto::Type* type) {
    return type ? WireCodec::Encode(*type, MessageArg(L, idx, *type)) : std::string();
}

// --- messages to Lua tables ----------------------------------------------------------------

void PushStruct(lua_State* L, const Value& v, const Sproto::Type& type);

void PushPlain(lua_State* L, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Nil: lua_pushnil(L); break;
        // Lua's usual numbers are doubles, so integers are exact up to 2^53 in magnitude and
        // rounded beyond it.
        case Value::Kind::Integer: lua_pushnumber(L, lua_Number(v.AsInteger())); break;
        case Value::Kind::Boolean: lua_pushboolean(L, v.AsBoolean()); break;
        case Value::Kind::Real: lua_pushnumber(L, v.AsReal()); break;
        case Value::Kind::String: PushBytes(L, v.AsString()); break;
        default: throw SprotoError("a plain value expected, got " + v.ToString());
    }
}

void PushScalar(lua_State* L, const Value& v, const Sproto::Field& f) {
    if (f.type == Sproto::FieldType::Struct)
        PushStruct(L, v, *f.subtype);
    else
        PushPlain(L, v);
}

// The reverse of ToArray: keyed fields become tables indexed by key, other arrays become sequences
// from 1. Of two elements with the same key the later one replaces the earlier.
void PushField(lua_State* L, const Value& v, const Sproto::Field& f) {
    if (!f.array) return PushScalar(L, v, f);
    const auto& items = v.Items();
    const bool keyed = f.pairs || f.key >= 0;
    lua_createtable(L, keyed ? 0 : int(items.size()), keyed ? int(items.size()) : 0);
    const int table = lua_gettop(L);
    for (size_t i = 0; i < items.size(); ++i) {
        const Value& item = items[i];
        if (f.pairs) {
            const Sproto::Field& k = f.subtype->fields[0];
            const Sproto::Field& val = f.subtype->fields[1];
            const Value* key = item.Find(k.name);
            const Value* value = item.Find(val.name);
            // Checked here because a nil key would make lua_rawset raise an error that doesn't
            // name the field.
            if (!key) throw SprotoError("field " + f.name + ": an entry without its key " + k.name);
            PushField(L, *key, k);
            if (value)
                PushField(L, *value, val);
            else
                lua_pushboolean(L, 0);  // a key without value still marks its entry
            lua_rawset(L, table);
        } else if (f.key >= 0) {
            const Sproto::Field& k = f.subtype->fields[size_t(f.key)];
            const Value* key = item.Find(k.name);
            if (!key) throw SprotoError("field " + f.name + ": an element without its key " + k.name);
            // Only plain values can serve as a key here; PushPlain throws for structs and arrays.
            PushPlain(L, *key);
            // The whole element is the value, its key field included, so ToArray can encode the
            // table again.
            PushStruct(L, item, *f.subtype);
            lua_rawset(L, table);
        } else {
            PushScalar(L, item, f);
            lua_rawseti(L, table, int(i + 1));
        }
    }
}

// Sets the message's fields in the table at `table`.
void FillStruct(lua_State* L, int table, const Value& v, const Sproto::Type& type) {
    luaL_checkstack(L, 8, "sproto: nested too deep");
    size_t hint = 0;
    for (const Sproto::Field& f : type.fields) {
        const Value* field = v.Find(f.name, hint);
        // A field that wasn't sent is left alone, so a reused table keeps the value it had there
        // before.
        if (!field) continue;
        PushField(L, *field, f);
        lua_setfield(L, table, f.name.c_str());
    }
}

void PushStruct(lua_State* L, const Value& v, const Sproto::Type& type) {
    luaL_checkstack(L, 8, "sproto: nested too deep");
    // Sized by the fields actually present, which saves Lua from growing the table while it is
    // filled.
    lua_createtable(L, 0, int(v.FieldNames().size()));
    FillStruct(L, lua_gettop(L), v, type);
}

void PushMessage(lua_State* L, const Value& v, const Sproto::Type* type) {
    if (type && !v.IsNil())
        PushStruct(L, v, *type);
    else
        lua_pushnil(L);
}

// Decodes into the table at `into` when there is one there, else into a new table; pushes the
// table and the bytes the message took.
int PushDecoded(lua_State* L, const Sproto::Type& type, std::string_view bytes, int into) {
    size_t used = 0;
    // Decoding finishes before any table is touched, so malformed bytes leave the caller's table
    // as it was.
    const Value v = WireCodec::Decode(type, bytes, &used);
    if (lua_istable(L, into)) {
        lua_pushvalue(L, into);
        FillStruct(L, lua_gettop(L), v, type);
    } else {
        PushStruct(L, v, type);
    }
    lua_pushnumber(L, lua_Number(used));
    return 2;
}

// What a type's fields hold when nothing was sent: zeros, false and empty texts, a table naming
// the type for a struct, and for an array a table whose "__array" is what one item holds (the
// type's name for an array of structs), as peers' clients expect.
void PushFieldDefault(lua_State* L, const Sproto::Field& f, bool item) {
    switch (f.type) {
        case Sproto::FieldType::Integer:
        case Sproto::FieldType::Double: lua_pushnumber(L, 0); break;
        case Sproto::FieldType::Boolean: lua_pushboolean(L, 0); break;
        case Sproto::FieldType::String:
        case Sproto::FieldType::Binary: lua_pushliteral(L, ""); break;
        case Sproto::FieldType::Struct:
            // As an array item the struct is named by a bare string, since the caller wraps it in
            // the "__array" table; a single struct gets its own table with "__type".
            if (item) {
                PushBytes(L, f.subtype->name);
                break;
            }
            lua_createtable(L, 0, 1);
            PushBytes(L, f.subtype->name);
            lua_setfield(L, -2, "__type");
            break;
    }
}

void PushDefault(lua_State* L, const Sproto::Type& type) {
    lua_createtable(L, 0, int(type.fields.size()));
    for (const Sproto::Field& f : type.fields) {
        // An int array named ids gives ids = {__array = 0}; a single int gives plain 0.
        if (f.array) {
            lua_createtable(L, 0, 1);
            PushFieldDefault(L, f, true);
            lua_setfield(L, -2, "__array");
        } else {
            PushFieldDefault(L, f, false);
        }
        lua_setfield(L, -2, f.name.c_str());
    }
}

// A header field's value (session, ud) from Lua, typed by the package's field when it has one.
Value HeaderArg(lua_State* L, int idx, const Sproto::Type& package, const char* name) {
    // Nil, or a package type without this field, both yield an empty Value, so a header argument
    // the package can't carry is dropped without an error.
    if (lua_isnoneornil(L, idx)) return Value();
    if (const Sproto::Field* f = package.FieldByName(name))
        return f->array ? ToArray(L, idx, *f, 0) : ToScalar(L, idx, *f, 0);
    return Value();
}

// Pushes exactly one value in either case, which keeps the result counts of Dispatch fixed.
void PushHeaderValue(lua_State* L, const Value& v, const Sproto::Type& package, const char* name) {
    const Sproto::Field* f = package.FieldByName(name);
    if (v.IsNil() || !f)
        lua_pushnil(L);
    else
        PushField(L, v, *f);
}

const Sproto::Type& CheckType(lua_State* L, const Sproto& sp, int idx) {
    const std::string name(CheckBytes(L, idx));
    const Sproto::Type* type = sp.FindType(name);
    if (!type) throw SprotoError(name + " not found");
    return *type;
}

// A protocol by name or by tag, or null.
const Sproto::Protocol* FindProtocol(lua_State* L, const Sproto& sp, int idx) {
    // Has to come first: CheckBytes accepts numbers as well and would look the tag up as a name.
    if (lua_type(L, idx) == LUA_TNUMBER) return sp.FindProtocol(int64_t(lua_tonumber(L, idx)));
    return sp.FindProtocol(std::string(CheckBytes(L, idx)));
}

const Sproto::Protocol& CheckProtocol(lua_State* L, const Sproto& sp, int idx) {
    const Sproto::Protocol* p = FindProtocol(L, sp, idx);
    // FindProtocol has already accepted the argument as a number or string, so lua_tostring yields
    // text here.
    if (!p) throw SprotoError(std::string(lua_tostring(L, idx)) + " not found");
    return *p;
}

// The response type handle: the type, the null light userdata for "response nil", or nil.
void PushResponseType(lua_State* L, const SprotoPtr& sp, const Sproto::Protocol& p) {
    // Three cases are kept apart: a typed response, a response without content (null light
    // userdata) and no response at all (nil).
    if (p.response)
        PushType(L, sp, p.response);
    else if (p.confirm)
        lua_pushlightuserdata(L, nullptr);
    else
        lua_pushnil(L);
}

void PushRequestType(lua_State* L, const SprotoPtr& sp, const Sproto::Protocol& p) {
    if (p.request)
        PushType(L, sp, p.request);
    else
        lua_pushnil(L);
}

// --- sproto and sprotoparser ---------------------------------------------------------------

int New(lua_State* L) {
    PushSchema(L, Sproto::FromBinary(CheckBytes(L, 1)));
    return 1;
}

// Another object over the same schema: schemas never change, so sharing needs no copy.
int ShareNew(lua_State* L) {
    // A string is taken as a binary schema, just as in New; anything else must be a schema object.
    if (lua_type(L, 1) == LUA_TSTRING) return New(L);
    // The new box has its own share, so deleteproto on one object leaves the other usable.
    PushSchema(L, CheckSchema(L, 1));
    return 1;
}

int Parse(lua_State* L) {
    PushSchema(L, Sproto::Parse(CheckBytes(L, 1)));
    return 1;
}

int ParseToBinary(lua_State* L) {
    const std::string_view text = CheckBytes(L, 1);
    const std::string name = lua_isnoneornil(L, 2) ? std::string() : std::string(CheckBytes(L, 2));
    try {
        PushBytes(L, Sproto::Parse(text)->ToBinary());
    } catch (const SprotoError& e) {
        // Without a name the original exception goes on unchanged; with one, its text is prefixed
        // so the script can tell which source failed.
        if (name.empty()) throw;
        throw SprotoError(name + ": " + e.what());
    }
    return 1;
}

int Pack(lua_State* L) {
    PushBytes(L, ZeroPack::Pack(CheckBytes(L, 1)));
    return 1;
}

int Unpack(lua_State* L) {
    PushBytes(L, ZeroPack::Unpack(CheckBytes(L, 1)));
    return 1;
}

// --- schema object methods -----------------------------------------------------------------

int Index(lua_State* L) {
    // The key "__cobj" gives back the object itself.
    if (lua_type(L, 2) == LUA_TSTRING && std::string_view(lua_tostring(L, 2)) == "__cobj") {
        lua_pushvalue(L, 1);
        return 1;
    }
    // The upvalue is the method table bound in EnsureMetatables. An unknown name gives nil.
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    return 1;
}

int ExistType(lua_State* L) {
    const Sproto& sp = *CheckSchema(L, 1);
    lua_pushboolean(L, sp.FindType(std::string(CheckBytes(L, 2))) != nullptr);
    return 1;
}

int ExistProto(lua_State* L) {
    const Sproto& sp = *CheckSchema(L, 1);
    lua_pushboolean(L, FindProtocol(L, sp, 2) != nullptr);
    return 1;
}

int Encode(lua_State* L) {
    const Sproto& sp = *CheckSchema(L, 1);
    PushBytes(L, EncodeArg(L, 3, &CheckType(L, sp, 2)));
    return 1;
}

// An optional fourth argument is a table to fill. Returns the table and the number of bytes read,
// so a caller can go on after the message.
int Decode(lua_State* L) {
    const Sproto& sp = *CheckSchema(L, 1);
    return PushDecoded(L, CheckType(L, sp, 2), CheckBytes(L, 3), 4);
}

int PEncode(lua_State* L) {
    const Sproto& sp = *CheckSchema(L, 1);
    PushBytes(L, ZeroPack::Pack(EncodeArg(L, 3, &CheckType(L, sp, 2))));
    return 1;
}

int PDecode(lua_State* L) {
    const Sproto& sp = *CheckSchema(L, 1);
    const Sproto::Type& type = CheckType(L, sp, 2);
    // The unpacked string is a temporary that lives until PushDecoded returns, which is long
    // enough because the decoded strings are copies. The count returned is in unpacked bytes, not
    // packed ones.
    return PushDecoded(L, type, ZeroPack::Unpack(CheckBytes(L, 3)), 4);
}

int RequestEncode(lua_State* L) {
    const Sproto& sp = *CheckSchema(L, 1);
    const Sproto::Protocol& p = CheckProtocol(L, sp, 2);
    PushBytes(L, EncodeArg(L, 3, p.request));
    // The tag comes as a second result, since the encoded bytes hold only the request's fields and
    // don't name the protocol.
    lua_pushnumber(L, lua_Number(p.tag));
    return 2;
}

// A protocol without a response type gives an empty string and ignores the message argument.
int ResponseEncode(lua_State* L) {
    const Sproto& sp = *CheckSchema(L, 1);
    PushBytes(L, EncodeArg(L, 3, CheckProtocol(L, sp, 2).response));
    return 1;
}

int RequestDecode(lua_State* L) {
    const Sproto& sp = *CheckSchema(L, 1);
    const Sproto::Protocol& p = CheckProtocol(L, sp, 2);
    if (p.request) {
        PushDecoded(L, *p.request, CheckBytes(L, 3), 4);
        // Drops the byte count that PushDecoded leaves, so that the protocol's name is the second
        // result here.
        lua_pop(L, 1);
    } else {
        lua_pushnil(L);
    }
    PushBytes(L, p.name);
    return 2;
}

int ResponseDecode(lua_State* L) {
    const Sproto& sp = *CheckSchema(L, 1);
    const Sproto::Protocol& p = CheckProtocol(L, sp, 2);
    // Returns no results at all, where RequestDecode would return nil and the name.
    if (!p.response) return 0;
    return PushDecoded(L, *p.response, CheckBytes(L, 3), 4);
}

int QueryProto(lua_State* L) {
    const SprotoPtr& sp = CheckSchema(L, 1);
    const Sproto::Protocol& p = CheckProtocol(L, *sp, 2);
    lua_createtable(L, 0, 4);
    PushBytes(L, p.name);
    lua_setfield(L, -2, "name");
    lua_pushnumber(L, lua_Number(p.tag));
    lua_setfield(L, -2, "tag");
    PushRequestType(L, sp, p);
    // Storing nil leaves the key out, so a protocol without a request has no "request" entry.
    lua_setfield(L, -2, "request");
    PushResponseType(L, sp, p);
    lua_setfield(L, -2, "response");
    return 1;
}

int Default(lua_State* L) {
    const SprotoPtr& sp = CheckSchema(L, 1);
    // With two arguments the name is a type; with a third it is a protocol, of which one side is
    // chosen.
    if (lua_isnoneornil(L, 3)) {
        PushDefault(L, CheckType(L, *sp, 2));
        return 1;
    }
    const std::string_view which = CheckBytes(L, 3);
    if (which != "REQUEST" && which != "RESPONSE")
        throw SprotoError("Invalid type " + std::string(which) + " (REQUEST or RESPONSE)");
    const Sproto::Protocol& p = CheckProtocol(L, *sp, 2);
    const Sproto::Type* type = which == "REQUEST" ? p.request : p.response;
    if (!type) return 0;
    PushDefault(L, *type);
    return 1;
}

int NewHost(lua_State* L) {
    const SprotoPtr& sp = CheckSchema(L, 1);
    const std::string package = lua_isnoneornil(L, 2) ? "package" : std::string(CheckBytes(L, 2));
    // Refused at creation, so the script gets the error here and not at its first dispatch.
    if (!sp->FindType(package)) throw SprotoError("type " + package + " not found");
    PushBox(L, std::make_shared<RpcHost>(sp, package), HOST_META);
    return 1;
}

// --- host ----------------------------------------------------------------------------------

// The responder a request with a session gets: upvalues host, protocol tag, session.
int Respond(lua_State* L) {
    const HostPtr& host = Check<HostPtr>(L, lua_upvalueindex(1), HOST_META);
    // The tag was taken from a protocol the same host dispatched, and the lookup goes to that
    // host's schema again, so the closure needn't hold a raw pointer.
    const Sproto::Protocol* p = host->proto().FindProtocol(int64_t(lua_tonumber(L, lua_upvalueindex(2))));
    const int64_t session = int64_t(lua_tonumber(L, lua_upvalueindex(3)));
    // MessageArg needs a type to read the table by; without a response type the arguments are
    // ignored.
    const Value args = p->response ? MessageArg(L, 1, *p->response) : Value();
    PushBytes(L, host->Response(*p, session, args, HeaderArg(L, 2, host->package(), "ud")));
    return 1;
}

int Dispatch(lua_State* L) {
    HostPtr& host = Check<HostPtr>(L, 1, HOST_META);
    const RpcHost::Dispatched d = host->Dispatch(CheckBytes(L, 2));
    if (d.request) {
        lua_pushliteral(L, "REQUEST");
        PushBytes(L, d.protocol->name);
        PushMessage(L, d.message, d.type);
        // The responder exists only when the request carried a session; otherwise nil fills its
        // place, so "ud" remains the fifth result.
        if (d.session) {
            // The closure holds the host's userdata, not a copy of the pointer, so the host can't
            // be collected while a responder is still around.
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
    lua_pushliteral(L, "RESPONSE");
    // Responses give four results, with the session where requests have the protocol's name.
    lua_pushnumber(L, lua_Number(*d.session));
    PushMessage(L, d.message, d.type);
    PushHeaderValue(L, d.ud, host->package(), "ud");
    return 4;
}

// The request function attach gives: upvalues host, the peer's schema object.
int Request(lua_State* L) {
    HostPtr& host = Check<HostPtr>(L, lua_upvalueindex(1), HOST_META);
    const SprotoPtr& sp = CheckSchema(L, lua_upvalueindex(2));
    // Two schemas meet here: the protocol and its arguments come from the attached one, while the
    // "ud" header is typed by the host's own package.
    const Sproto::Protocol& p = CheckProtocol(L, *sp, 1);
    const Value args = p.request ? MessageArg(L, 2, *p.request) : Value();
    std::optional<int64_t> session;
    // A missing or nil session leaves the optional empty. A given one must be whole: 7 passes, 7.5
    // is refused.
    if (!lua_isnoneornil(L, 3)) {
        const double s = luaL_checknumber(L, 3);
        if (!WireCodec::WholeInteger(s)) throw SprotoError("session must be a whole number");
        session = int64_t(s);
    }
    PushBytes(L, host->Request(sp, p.name, args, session, HeaderArg(L, 4, host->package(), "ud")));
    return 1;
}

int Attach(lua_State* L) {
    // Checked now, so that a wrong argument fails in attach and not in the first request made
    // later.
    Check<HostPtr>(L, 1, HOST_META);
    CheckSchema(L, 2);
    lua_pushvalue(L, 1);
    // Second upvalue, as Request expects. It is the schema object itself, so deleteproto on it
    // later makes the request function fail.
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, Guarded<Request>, 2);
    return 1;
}

// --- sproto.core ---------------------------------------------------------------------------

// A bad schema gives nil and the reason, as a constructor that may fail does.
int CoreNewProto(lua_State* L) {
    // Outside the try block: an argument that isn't a string raises an error, and only a schema
    // that can't be read gives nil and the reason.
    const std::string_view bin = CheckBytes(L, 1);
    try {
        PushSchema(L, Sproto::FromBinary(bin));
        return 1;
    } catch (const SprotoError& e) {
        lua_pushnil(L);
        lua_pushstring(L, e.what());
        return 2;
    }
}

int CoreDeleteProto(lua_State* L) {
    // Empties this box alone. Type handles, saved slots and other objects over the schema keep
    // their shares, and later calls on this object fail in CheckSchema.
    Check<SchemaBox>(L, 1, SPROTO_META).sp.reset();
    return 0;
}

// For a struct the pointer leads into the schema's own string, so it is valid only while the
// schema is.
const char* FieldTypeName(const Sproto::Field& f) {
    switch (f.type) {
        case Sproto::FieldType::Integer: return "integer";
        case Sproto::FieldType::Boolean: return "boolean";
        case Sproto::FieldType::String: return "string";
        case Sproto::FieldType::Binary: return "binary";
        case Sproto::FieldType::Double: return "double";
        case Sproto::FieldType::Struct: return f.subtype->name.c_str();
    }
    return "?";
}

// Prints the schema through the script's print, one line each.
int CoreDumpProto(lua_State* L) {
    const Sproto& sp = *CheckSchema(L, 1);
    // Formatted in place: GCC 12 misreads `"text" + std::string` as an overlapping copy (-Wrestrict).
    std::string out = fmt::format("=== {} types ===\n", sp.Types().size());
    // Appends to the same string as the `out +=` lines below, so the two styles can be mixed in
    // order.
    auto add = std::back_inserter(out);
    for (const auto& type : sp.Types()) {
        fmt::format_to(add, "{}\n", type->name);
        for (const Sproto::Field& f : type->fields) {
            // An integer array ids with tag 3 prints as "ids (3) *integer".
            fmt::format_to(add, "\t{} ({}) {}{}", f.name, f.tag, f.array ? "*" : "", FieldTypeName(f));
            if (f.decimals > 0) fmt::format_to(add, "({})", f.decimals);
            if (f.pairs)
                out += "()";
            else if (f.key >= 0)
                fmt::format_to(add, "({})", f.subtype->fields[size_t(f.key)].name);
            out += '\n';
        }
    }
    fmt::format_to(add, "=== {} protocols ===\n", sp.Protocols().size());
    for (const auto& p : sp.Protocols()) {
        fmt::format_to(add, "\t{} ({})", p->name, p->tag);
        if (p->request) fmt::format_to(add, " request:{}", p->request->name);
        if (p->response)
            fmt::format_to(add, " response:{}", p->response->name);
        else if (p->confirm)
            out += " response nil";
        out += '\n';
    }
    // print adds a newline of its own, so the last one here would show as an empty line.
    out.pop_back();
    // Looked up at each call, so a print the script has replaced is the one that gets used.
    lua_getglobal(L, "print");
    PushBytes(L, out);
    lua_call(L, 1, 0);
    return 0;
}

int CoreQueryType(lua_State* L) {
    const SprotoPtr& sp = CheckSchema(L, 1);
    const Sproto::Type* type = sp->FindType(std::string(CheckBytes(L, 2)));
    if (!type) return 0;
    PushType(L, sp, type);
    return 1;
}

// By name: tag, request, response; by tag: name, request, response; nothing when unknown.
int CoreProtocol(lua_State* L) {
    const SprotoPtr& sp = CheckSchema(L, 1);
    const Sproto::Protocol* p = FindProtocol(L, *sp, 2);
    if (!p) return 0;
    // Returns whichever of name and tag the caller didn't give. The test still works after
    // FindProtocol because lua_tonumber leaves a number argument unchanged.
    if (lua_type(L, 2) == LUA_TNUMBER)
        PushBytes(L, p->name);
    else
        lua_pushnumber(L, lua_Number(p->tag));
    PushRequestType(L, sp, *p);
    PushResponseType(L, sp, *p);
    return 3;
}

// The null handle of a "response nil" is accepted and gives an empty string.
int CoreEncode(lua_State* L) {
    PushBytes(L, EncodeArg(L, 2, CheckTypeHandle(L, 1)));
    return 1;
}

int CoreDecode(lua_State* L) {
    const Sproto::Type* type = CheckTypeHandle(L, 1);
    // The null handle has no fields to read, so there are no results.
    if (!type) return 0;
    return PushDecoded(L, *type, CheckBytes(L, 2), 3);
}

int CoreDefault(lua_State* L) {
    const Sproto::Type* type = CheckTypeHandle(L, 1);
    if (!type) return 0;
    PushDefault(L, *type);
    return 1;
}

int CheckSlot(lua_State* L, int idx) {
    const lua_Number slot = luaL_checknumber(L, idx);
    // Written as a negated range so that NaN, which fails every comparison, is refused too. 15
    // passes; 16, -1 and 2.5 don't. The cast below relies on this.
    if (!(slot >= 0 && slot < SHARED_SLOTS) || std::trunc(slot) != slot) {
        char shown[32];
        snprintf(shown, sizeof shown, "%.14g", slot);
        throw SprotoError(std::string("schema slot ") + shown + " is not from 0 to " + std::to_string(SHARED_SLOTS - 1));
    }
    return int(slot);
}

int CoreSaveProto(lua_State* L) {
    const SprotoPtr& sp = CheckSchema(L, 1);
    // Both arguments are checked before the lock is taken, since a Lua error may leave by longjmp
    // and would then keep the mutex locked.
    const int slot = CheckSlot(L, 2);
    std::lock_guard<std::mutex> lock(gSharedMutex);
    // Replaces what the slot held. The old schema lives on as long as something else shares it.
    gShared[size_t(slot)] = sp;
    return 0;
}

int CoreLoadProto(lua_State* L) {
    const int slot = CheckSlot(L, 1);
    SprotoPtr sp;
    {
        // Held only for the copy: PushSchema can raise a Lua error, which must not happen under
        // the lock. The copy keeps the schema alive even if another state overwrites the slot
        // meanwhile.
        std::lock_guard<std::mutex> lock(gSharedMutex);
        sp = gShared[size_t(slot)];
    }
    if (!sp) throw SprotoError("no schema saved in slot " + std::to_string(slot));
    PushSchema(L, std::move(sp));
    return 1;
}

int TypeToString(lua_State* L) {
    lua_pushfstring(L, "sproto type: %s", Check<TypeBox>(L, 1, TYPE_META).type->name.c_str());
    return 1;
}

// The metatables every module shares, made once per state.
void EnsureMetatables(lua_State* L) {
    static const luaL_Reg SPROTO_METHODS[] = {
        {"exist_type", Guarded<ExistType>},
        {"exist_proto", Guarded<ExistProto>},
        {"encode", Guarded<Encode>},
        {"decode", Guarded<Decode>},
        {"pencode", Guarded<PEncode>},
        {"pdecode", Guarded<PDecode>},
        {"request_encode", Guarded<RequestEncode>},
        {"request_decode", Guarded<RequestDecode>},
        {"response_encode", Guarded<ResponseEncode>},
        {"response_decode", Guarded<ResponseDecode>},
        {"queryproto", Guarded<QueryProto>},
        {"default", Guarded<Default>},
        {"host", Guarded<NewHost>},
        {nullptr, nullptr},
    };
    static const luaL_Reg HOST_METHODS[] = {
        {"dispatch", Guarded<Dispatch>},
        {"attach", Guarded<Attach>},
        {nullptr, nullptr},
    };
    // True only the first time in a state. The metatable is pushed in either case, so the pop
    // below stands outside the if.
    if (luaL_newmetatable(L, SPROTO_META)) {
        lua_newtable(L);
        luaL_register(L, nullptr, SPROTO_METHODS);
        // Takes the method table off the stack as its upvalue. Index goes in without Guarded
        // because it throws no C++ exceptions.
        lua_pushcclosure(L, Index, 1);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, Collect<SchemaBox>);
        lua_setfield(L, -2, "__gc");
    }
    lua_pop(L, 1);
    if (luaL_newmetatable(L, HOST_META)) {
        lua_newtable(L);
        luaL_register(L, nullptr, HOST_METHODS);
        // Hosts need no special keys, so the method table serves as __index directly.
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, Collect<HostPtr>);
        lua_setfield(L, -2, "__gc");
    }
    lua_pop(L, 1);
    if (luaL_newmetatable(L, TYPE_META)) {
        lua_pushcfunction(L, Collect<TypeBox>);
        lua_setfield(L, -2, "__gc");
        lua_pushcfunction(L, Guarded<TypeToString>);
        lua_setfield(L, -2, "__tostring");
    }
    lua_pop(L, 1);
    lua_pushlightuserdata(L, const_cast<char*>(&TYPE_CACHE_KEY));
    lua_rawget(L, LUA_REGISTRYINDEX);
    // Each module opener comes through here; a second cache would forget the handles already given
    // out, and one type could then have two.
    const bool haveCache = lua_istable(L, -1);
    lua_pop(L, 1);
    if (!haveCache) {
        lua_pushlightuserdata(L, const_cast<char*>(&TYPE_CACHE_KEY));
        lua_newtable(L);
        lua_createtable(L, 0, 1);
        // Weak values: the cache alone doesn't keep a handle, and with it the schema, from being
        // collected.
        lua_pushliteral(L, "v");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
}

// Leaves the new module table on the stack as the single result that require stores.
int NewModule(lua_State* L, const luaL_Reg* functions) {
    EnsureMetatables(L);
    lua_newtable(L);
    luaL_register(L, nullptr, functions);
    return 1;
}

}  // namespace

// Only registers the openers in package.preload; a module is built when a script first requires
// it. Needs the package library to be open already, and leaves the stack as it was.
void PreloadSproto(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, luaopen_sproto);
    lua_setfield(L, -2, "sproto");
    lua_pushcfunction(L, luaopen_sproto_core);
    lua_setfield(L, -2, "sproto.core");
    lua_pushcfunction(L, luaopen_sprotoparser);
    lua_setfield(L, -2, "sprotoparser");
    lua_pop(L, 2);
}

}  // namespace engine::sproto

// The schema-level module: it makes schema objects, whose methods do the rest of the work.
extern "C" int luaopen_sproto(lua_State* L) {
    using namespace engine::sproto;
    static const luaL_Reg MODULE[] = {
        {"new", Guarded<New>},   {"sharenew", Guarded<ShareNew>}, {"parse", Guarded<Parse>},
        {"pack", Guarded<Pack>}, {"unpack", Guarded<Unpack>},     {nullptr, nullptr},
    };
    return NewModule(L, MODULE);
}

// The lower-level module: its encode, decode and default take type handles from querytype or
// protocol in place of a schema and a name.
extern "C" int luaopen_sproto_core(lua_State* L) {
    using namespace engine::sproto;
    static const luaL_Reg MODULE[] = {
        {"newproto", Guarded<CoreNewProto>},
        {"deleteproto", Guarded<CoreDeleteProto>},
        {"dumpproto", Guarded<CoreDumpProto>},
        {"querytype", Guarded<CoreQueryType>},
        {"protocol", Guarded<CoreProtocol>},
        {"encode", Guarded<CoreEncode>},
        {"decode", Guarded<CoreDecode>},
        {"default", Guarded<CoreDefault>},
        {"pack", Guarded<Pack>},
        {"unpack", Guarded<Unpack>},
        {"saveproto", Guarded<CoreSaveProto>},
        {"loadproto", Guarded<CoreLoadProto>},
        {nullptr, nullptr},
    };
    return NewModule(L, MODULE);
}

// Its parse returns the binary form of a schema text, where parse in the sproto module returns a
// schema object.
extern "C" int luaopen_sprotoparser(lua_State* L) {
    using namespace engine::sproto;
    static const luaL_Reg MODULE[] = {
        {"parse", Guarded<ParseToBinary>},
        {nullptr, nullptr},
    };
    return NewModule(L, MODULE);
}
