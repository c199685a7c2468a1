/*
 * Holds one message value as a kind tag plus a member for each sort of content, with accessors
 * that throw when the kind does not match. Arrays and structs share mItems; for a struct, mNames
 * runs parallel to it, so the name at index i belongs to the value at index i. Every change to a
 * struct has to keep the two the same length and in the same order. Nil is not stored as a struct
 * field: setting it removes the field, and adding it does nothing.
 */
#include "engine/sproto/Value.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/sproto/SprotoError.h"

namespace engine::sproto {
namespace {

const char* KindName(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::Nil: return "nil";
        case Value::Kind::Integer: return "integer";
        case Value::Kind::Boolean: return "boolean";
        case Value::Kind::Real: return "real";
        case Value::Kind::String: return "string";
        case Value::Kind::Array: return "array";
        case Value::Kind::Struct: return "struct";
    }
    // Reached only by a value outside the enum, as each Kind returns above.
    return "?";
}

[[noreturn]] void WrongKind(Value::Kind want, Value::Kind have) {
    throw SprotoError(std::string(KindName(want)) + " expected, got " + KindName(have));
}

}  // namespace

Value Value::Integer(int64_t v) {
    Value out;
    out.mKind = Kind::Integer;
    out.mInteger = v;
    return out;
}

Value Value::Boolean(bool v) {
    Value out;
    out.mKind = Kind::Boolean;
    out.mBoolean = v;
    return out;
}

Value Value::Real(double v) {
    Value out;
    out.mKind = Kind::Real;
    out.mReal = v;
    return out;
}

Value Value::String(std::string v) {
    Value out;
    out.mKind = Kind::String;
    out.mString = std::move(v);
    return out;
}

Value Value::Array(std::vector<Value> items) {
    Value out;
    out.mKind = Kind::Array;
    out.mItems = std::move(items);
    return out;
}

Value Value::Struct() {
    Value out;
    out.mKind = Kind::Struct;
    return out;
}

// Goes through Set, so a repeated name keeps its first position with the last value, and a nil
// value drops the field. The elements of an initializer_list are const and are therefore copied.
Value Value::Struct(std::initializer_list<std::pair<std::string, Value>> fields) {
    Value out = Struct();
    for (const auto& [name, value] : fields) out.Set(name, value);
    return out;
}

int64_t Value::AsInteger() const {
    if (mKind != Kind::Integer) WrongKind(Kind::Integer, mKind);
    return mInteger;
}

bool Value::AsBoolean() const {
    if (mKind != Kind::Boolean) WrongKind(Kind::Boolean, mKind);
    return mBoolean;
}

// Kinds are not converted: an Integer value throws here instead of being widened to double.
double Value::AsReal() const {
    if (mKind != Kind::Real) WrongKind(Kind::Real, mKind);
    return mReal;
}

const std::string& Value::AsString() const {
    if (mKind != Kind::String) WrongKind(Kind::String, mKind);
    return mString;
}

const std::vector<Value>& Value::Items() const {
    if (mKind != Kind::Array) WrongKind(Kind::Array, mKind);
    return mItems;
}

// Refuses structs although they use mItems too; growing the list through this reference would put
// it out of step with the names.
std::vector<Value>& Value::Items() {
    if (mKind != Kind::Array) WrongKind(Kind::Array, mKind);
    return mItems;
}

const Value* Value::Find(const std::string& name) const {
    if (mKind != Kind::Struct) WrongKind(Kind::Struct, mKind);
    for (size_t i = 0; i < mNames.size(); ++i)
        if (mNames[i] == name) return &mItems[i];
    return nullptr;
}

// On a hit the hint moves on by one; on a miss it stays, and the full scan decides. For a struct
// with a and c, asked for a, b, c from hint 0: a hits and moves it to 1, b is scanned for and not
// found, and c hits at 1 without a scan.
const Value* Value::Find(const std::string& name, size_t& hint) const {
    if (mKind != Kind::Struct) WrongKind(Kind::Struct, mKind);
    if (hint < mNames.size() && mNames[hint] == name) return &mItems[hint++];
    return Find(name);
}

Value& Value::Set(const std::string& name, Value value) {
    if (mKind != Kind::Struct) WrongKind(Kind::Struct, mKind);
    auto at = std::find(mNames.begin(), mNames.end(), name);
    if (value.IsNil()) {
        if (at != mNames.end()) {
            // The value goes first because its index is computed from at, which erasing from
            // mNames invalidates.
            mItems.erase(mItems.begin() + (at - mNames.begin()));
            mNames.erase(at);
        }
        return *this;
    }
    if (at != mNames.end()) {
        mItems[at - mNames.begin()] = std::move(value);
    } else {
        mNames.push_back(name);
        mItems.push_back(std::move(value));
    }
    return *this;
}

// A name added twice would leave two entries, of which Find returns only the first.
void Value::Add(const std::string& name, Value value) {
    if (mKind != Kind::Struct) WrongKind(Kind::Struct, mKind);
    if (value.IsNil()) return;
    mNames.push_back(name);
    mItems.push_back(std::move(value));
}

void Value::Reserve(size_t fields) {
    if (mKind != Kind::Struct) WrongKind(Kind::Struct, mKind);
    mNames.reserve(fields);
    mItems.reserve(fields);
}

// The kinds must match first, so Integer 1 and Real 1.0 differ. Reals follow the double
// comparison, so a NaN is unequal even to itself.
bool Value::operator==(const Value& other) const {
    if (mKind != other.mKind) return false;
    switch (mKind) {
        case Kind::Nil: return true;
        case Kind::Integer: return mInteger == other.mInteger;
        case Kind::Boolean: return mBoolean == other.mBoolean;
        case Kind::Real: return mReal == other.mReal;
        case Kind::String: return mString == other.mString;
        case Kind::Array: return mItems == other.mItems;
        case Kind::Struct:
            // With equal counts and unique names, finding each of our fields on the other side is
            // enough; no second pass the other way is needed.
            if (mNames.size() != other.mNames.size()) return false;
            for (size_t i = 0; i < mNames.size(); ++i) {
                const Value* theirs = other.Find(mNames[i]);
                if (!theirs || !(*theirs == mItems[i])) return false;
            }
            return true;
    }
    return false;
}

std::string Value::ToString() const {
    switch (mKind) {
        case Kind::Nil: return "nil";
        case Kind::Integer: return std::to_string(mInteger);
        case Kind::Boolean: return mBoolean ? "true" : "false";
        case Kind::Real: return fmt::format("{}", mReal);
        // The debug format adds quotes and escapes control characters, so the string "7" can be
        // told from the integer 7 and a line break stays visible.
        case Kind::String: return fmt::format("{:?}", mString);
        case Kind::Array: {
            std::string out = "[";
            for (size_t i = 0; i < mItems.size(); ++i) out += (i ? ", " : "") + mItems[i].ToString();
            return out + "]";
        }
        case Kind::Struct: {
            std::string out = "{";
            // Fields appear in stored order, as in {id = 7, name = "Ann"}, so two structs that
            // compare equal may still print differently.
            for (size_t i = 0; i < mNames.size(); ++i) out += (i ? ", " : "") + mNames[i] + " = " + mItems[i].ToString();
            return out + "}";
        }
    }
    return "?";
}

}  // namespace engine::sproto
