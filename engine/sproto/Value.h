// sproto: a message value as the codec sees it: nil, integer, boolean, real, string (text or
// binary), array, or struct (fields by name).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace engine::sproto {

class Value {
public:
    enum class Kind { Nil, Integer, Boolean, Real, String, Array, Struct };

    Value() = default;
    static Value Integer(int64_t v);
    static Value Boolean(bool v);
    static Value Real(double v);
    static Value String(std::string v);
    static Value Array(std::vector<Value> items = {});
    static Value Struct();
    // A struct from name/value pairs, for building messages in code.
    static Value Struct(std::initializer_list<std::pair<std::string, Value>> fields);

    Kind kind() const { return mKind; }
    bool IsNil() const { return mKind == Kind::Nil; }
    // Each throws SprotoError for another kind.
    int64_t AsInteger() const;
    bool AsBoolean() const;
    double AsReal() const;
    const std::string& AsString() const;
    const std::vector<Value>& Items() const;
    std::vector<Value>& Items();

    // Struct fields, in the order they were set.
    const std::vector<std::string>& FieldNames() const { return mNames; }
    // The field's value, or null when it is not set.
    const Value* Find(const std::string& name) const;
    // The same, first trying field `hint` (then moved past it): structs built field by field in
    // their type's order are walked in one pass.
    const Value* Find(const std::string& name, size_t& hint) const;
    // Sets a field of a struct (a nil value removes it).
    Value& Set(const std::string& name, Value value);
    // Adds a field the struct does not have yet, without looking for it (decoding, where each
    // tag comes once); room for `fields` of them is made first with Reserve.
    void Add(const std::string& name, Value value);
    void Reserve(size_t fields);

    // Same kind and contents; struct fields compare regardless of order.
    bool operator==(const Value& other) const;
    // For test messages and logs.
    std::string ToString() const;

private:
    Kind mKind = Kind::Nil;
    int64_t mInteger = 0;
    double mReal = 0;
    bool mBoolean = false;
    std::string mString;
    std::vector<Value> mItems;  // array items, or struct field values
    std::vector<std::string> mNames;
};

}  // namespace engine::sproto
