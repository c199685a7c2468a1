/*
 * Turns a Value described by a schema type into sproto bytes and back. Encoding walks the fields
 * of the type and fills two buffers, the field words and the data blocks, which are joined only
 * when both are complete; nested structs and arrays of structs recurse through EncodeStruct.
 * Decoding walks the words by index and the blocks with a Reader, and pairs the two by order
 * alone. Values or bytes that don't fit the type end in a SprotoError, and both directions pass a
 * depth along that bounds the recursion.
 */
#include "engine/sproto/WireCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/sproto/SprotoError.h"

namespace engine::sproto {
namespace {

using FieldType = Sproto::FieldType;

// The largest integer kept in the field word itself: words are (value + 1) * 2.
constexpr int64_t MAX_INLINE = 0x7FFE;

// Keeps only the low bytes of v, so a negative number that fits 32 bits can be written in four: -2
// becomes FE FF FF FF.
void PutLE(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
}

// Does no bounds check of its own; callers test the size first. The cast through uint8_t stops a
// char above 0x7F from sign-extending over the higher bytes.
uint64_t GetLE(std::string_view in, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(uint8_t(in[at + i])) << (8 * i);
    return v;
}

bool FitsInt32(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

// Being noreturn, it lets the value-returning helpers below end in a call to it without a return
// statement.
[[noreturn]] void Bad(const Sproto::Field& f, const std::string& what) {
    throw SprotoError("field " + f.name + ": " + what);
}

// The integer a field's value travels as: fixed-point fields scale reals; plain integer fields
// take whole reals too, since script numbers are reals.
int64_t IntegerOf(const Sproto::Field& f, const Value& v) {
    if (f.decimals > 0) {
        double d;
        if (v.kind() == Value::Kind::Real)
            d = v.AsReal();
        else if (v.kind() == Value::Kind::Integer)
            d = double(v.AsInteger());
        else
            Bad(f, "number expected");
        // Rounding, not truncating, absorbs the error of the multiplication: with a scale of 100,
        // 0.29 gives 28.999999999999996 and still travels as 29.
        const double scaled = std::round(d * double(f.scale));
        // NaN and the infinities fail this test too, so the cast below has a defined result.
        if (!WireCodec::WholeInteger(scaled)) Bad(f, "number out of range");
        return int64_t(scaled);
    }
    if (v.kind() == Value::Kind::Integer) return v.AsInteger();
    if (v.kind() == Value::Kind::Real) {
        const double d = v.AsReal();
        // 3.0 is taken as 3, while 3.5 goes on to the error.
        if (WireCodec::WholeInteger(d)) return int64_t(d);
        Bad(f, "integer expected, got " + v.ToString());
    }
    Bad(f, "integer expected");
}

double RealOf(const Sproto::Field& f, const Value& v) {
    if (v.kind() == Value::Kind::Real) return v.AsReal();
    if (v.kind() == Value::Kind::Integer) return double(v.AsInteger());
    Bad(f, "number expected");
}

bool BooleanOf(const Sproto::Field& f, const Value& v) {
    if (v.kind() != Value::Kind::Boolean) Bad(f, "boolean expected");
    return v.AsBoolean();
}

const std::string& StringOf(const Sproto::Field& f, const Value& v) {
    if (v.kind() != Value::Kind::String) Bad(f, "string expected");
    return v.AsString();
}

void PutBlock(std::string& out, std::string_view block) {
    // The length prefix has 32 bits; a longer block would be written with a wrong length and shift
    // everything after it.
    if (block.size() > 0xFFFFFFFFu) throw SprotoError("a data block over 4 GiB");
    PutLE(out, block.size(), 4);
    out.append(block);
}

std::string EncodeStruct(const Sproto::Type& type, const Value& message, int depth);

// Returns the array's block without its own length prefix, which EncodeStruct adds. An empty array
// gives an empty block, so it still reaches the peer as a present field, unlike a nil one.
std::string EncodeArray(const Sproto::Field& f, const Value& v, int depth) {
    if (v.kind() != Value::Kind::Array) Bad(f, "array expected");
    const std::vector<Value>& items = v.Items();
    std::string block;
    if (items.empty()) return block;
    switch (f.type) {
        case FieldType::Integer: {
            std::vector<int64_t> numbers;
            // One width serves the whole array and is written before the items, so all numbers are
            // converted first. {1, 2} gives 04 and two 4-byte items, 9 bytes in all; a single item
            // beyond 32 bits makes them all 8 bytes wide.
            bool wide = false;
            for (const Value& item : items) {
                numbers.push_back(IntegerOf(f, item));
                wide = wide || !FitsInt32(numbers.back());
            }
            block.push_back(char(wide ? 8 : 4));
            for (int64_t n : numbers) PutLE(block, uint64_t(n), wide ? 8 : 4);
            break;
        }
        case FieldType::Double:
            block.push_back(char(8));
            for (const Value& item : items) PutLE(block, std::bit_cast<uint64_t>(RealOf(f, item)), 8);
            break;
        case FieldType::Boolean:
            // Booleans take one byte each with no width byte in front, unlike the numeric arrays.
            for (const Value& item : items) block.push_back(char(BooleanOf(f, item) ? 1 : 0));
            break;
        case FieldType::String:
        case FieldType::Binary:
            for (const Value& item : items) PutBlock(block, StringOf(f, item));
            break;
        case FieldType::Struct:
            for (const Value& item : items) PutBlock(block, EncodeStruct(*f.subtype, item, depth + 1));
            break;
    }
    return block;
}

// Relies on type.fields being in ascending tag order: the words carry no tags, only gaps, so a
// field out of order would be decoded under another tag.
std::string EncodeStruct(const Sproto::Type& type, const Value& message, int depth) {
    if (depth >= WireCodec::MAX_DEPTH)
        throw SprotoError("message nested deeper than " + std::to_string(WireCodec::MAX_DEPTH) + " levels");
    if (message.kind() != Value::Kind::Struct) throw SprotoError(type.name + ": struct expected, got " + message.ToString());
    std::vector<uint16_t> words;
    std::string data;
    // Starting at -1 means a first field with tag 0 needs no skip word. A first field with tag 2
    // gets (2 + 1 - 1) * 2 - 1 = 3, which skips tags 0 and 1.
    int lastTag = -1;
    size_t hint = 0;
    for (const Sproto::Field& f : type.fields) {
        const Value* v = message.Find(f.name, hint);
        if (!v || v->IsNil()) continue;
        // Zero stands for "in the data part". Inline values can't collide with it, as the smallest
        // inline word is 2.
        uint16_t word = 0;
        std::string block;
        if (f.array) {
            block = EncodeArray(f, *v, depth);
        } else {
            switch (f.type) {
                case FieldType::Integer: {
                    const int64_t n = IntegerOf(f, *v);
                    // 0 becomes 2, 5 becomes 12, and MAX_INLINE becomes 0xFFFE, the largest even
                    // 16-bit word. Negative numbers have no inline form and go to the data part.
                    if (n >= 0 && n <= MAX_INLINE)
                        word = uint16_t((n + 1) * 2);
                    else
                        PutLE(block, uint64_t(n), FitsInt32(n) ? 4 : 8);
                    break;
                }
                // The same words as the integers 0 and 1.
                case FieldType::Boolean: word = BooleanOf(f, *v) ? 4 : 2; break;
                case FieldType::Double: PutLE(block, std::bit_cast<uint64_t>(RealOf(f, *v)), 8); break;
                case FieldType::String:
                case FieldType::Binary: block = StringOf(f, *v); break;
                case FieldType::Struct: block = EncodeStruct(*f.subtype, *v, depth + 1); break;
            }
        }
        // An odd word skips tags: 2k - 1 skips k of them.
        if (f.tag > lastTag + 1) words.push_back(uint16_t((f.tag - lastTag - 1) * 2 - 1));
        words.push_back(word);
        lastTag = f.tag;
        // Written even when the block is empty, because the decoder takes one block for each zero
        // word; an empty string costs four zero bytes.
        if (word == 0) PutBlock(data, block);
    }
    std::string out;
    out.reserve(2 + words.size() * 2 + data.size());
    // The count covers the skip words as well as the field words, which is how the decoder finds
    // the start of the data part.
    PutLE(out, words.size(), 2);
    for (uint16_t w : words) PutLE(out, w, 2);
    out += data;
    return out;
}

// Reads the blocks of one message, each checked against what is left.
class Reader {
public:
    // `at` must not lie beyond the end, or the subtraction in Need would wrap. DecodeStruct checks
    // the field part before it builds a Reader, and DecodeArray starts at 0.
    Reader(std::string_view bytes, size_t at) : mBytes(bytes), mAt(at) {}
    // The result is a view into the message bytes, so it is valid only as long as they are.
    std::string_view Block(const char* what) {
        Need(4, what);
        const size_t size = size_t(GetLE(mBytes, mAt, 4));
        mAt += 4;
        Need(size, what);
        std::string_view block = mBytes.substr(mAt, size);
        mAt += size;
        return block;
    }
    // Compares with what is left instead of adding n to the position, so a huge length from the
    // wire can't overflow the sum.
    void Need(size_t n, const char* what) const {
        if (mBytes.size() - mAt < n) throw SprotoError(std::string("truncated ") + what);
    }
    bool AtEnd() const { return mAt == mBytes.size(); }
    size_t at() const { return mAt; }

private:
    std::string_view mBytes;
    size_t mAt;
};

Value DecodeStruct(const Sproto::Type& type, std::string_view bytes, size_t* used, int depth);

// A struct inside another fills its block exactly: bytes after its fields would be read by no
// peer, which refuses the message.
Value DecodeNested(const Sproto::Field& f, std::string_view block, int depth) {
    size_t used = 0;
    Value v = DecodeStruct(*f.subtype, block, &used, depth + 1);
    if (used != block.size())
        Bad(f, "a block of " + std::to_string(block.size()) + " bytes for " + std::to_string(used) + " bytes of " +
                   f.subtype->name);
    return v;
}

// Undoes the scaling of IntegerOf: with a scale of 100, 125 becomes 1.25. Inline words and data
// blocks both come through here.
Value DecodeNumber(const Sproto::Field& f, int64_t n) {
    if (f.decimals > 0) return Value::Real(double(n) / double(f.scale));
    return Value::Integer(n);
}

Value DecodeScalar(const Sproto::Field& f, std::string_view block, int depth) {
    switch (f.type) {
        case FieldType::Integer:
            // The step through int32_t restores the sign: FE FF FF FF becomes -2, not 4294967294.
            if (block.size() == 4) return DecodeNumber(f, int64_t(int32_t(uint32_t(GetLE(block, 0, 4)))));
            if (block.size() == 8) return DecodeNumber(f, int64_t(GetLE(block, 0, 8)));
            Bad(f, "an integer of " + std::to_string(block.size()) + " bytes");
        case FieldType::Double:
            if (block.size() != 8) Bad(f, "a double of " + std::to_string(block.size()) + " bytes");
            return Value::Real(std::bit_cast<double>(GetLE(block, 0, 8)));
        // Single booleans travel inline only; a block for one is refused.
        case FieldType::Boolean: Bad(f, "a boolean in the data part");
        case FieldType::String:
        case FieldType::Binary: return Value::String(std::string(block));
        case FieldType::Struct: return DecodeNested(f, block, depth);
    }
    Bad(f, "unknown type");
}

Value DecodeArray(const Sproto::Field& f, std::string_view block, int depth) {
    Value array = Value::Array();
    std::vector<Value>& items = array.Items();
    // Must come before the numeric case, which reads the width from the first byte.
    if (block.empty()) return array;
    switch (f.type) {
        case FieldType::Integer:
        case FieldType::Double: {
            const size_t width = uint8_t(block[0]);
            // Also rules out a width of 0, which the remainder below would divide by.
            if ((f.type == FieldType::Double && width != 8) || (width != 4 && width != 8))
                Bad(f, "array items of " + std::to_string(width) + " bytes");
            // At width 4, a block of 9 bytes holds two items, while one of 10 bytes is refused.
            if ((block.size() - 1) % width != 0) Bad(f, "a ragged array");
            for (size_t at = 1; at < block.size(); at += width) {
                const uint64_t raw = GetLE(block, at, int(width));
                if (f.type == FieldType::Double)
                    items.push_back(Value::Real(std::bit_cast<double>(raw)));
                else
                    items.push_back(DecodeNumber(f, width == 4 ? int64_t(int32_t(uint32_t(raw))) : int64_t(raw)));
            }
            break;
        }
        case FieldType::Boolean:
            for (char c : block) items.push_back(Value::Boolean(c != 0));
            break;
        case FieldType::String:
        case FieldType::Binary:
        case FieldType::Struct: {
            Reader reader(block, 0);
            // Each Block call moves on by at least its 4-byte prefix or throws, so the loop ends.
            while (!reader.AtEnd()) {
                std::string_view item = reader.Block("array item");
                if (f.type == FieldType::Struct)
                    items.push_back(DecodeNested(f, item, depth));
                else
                    items.push_back(Value::String(std::string(item)));
            }
            break;
        }
    }
    return array;
}

Value DecodeStruct(const Sproto::Type& type, std::string_view bytes, size_t* used, int depth) {
    if (depth >= WireCodec::MAX_DEPTH)
        throw SprotoError("message nested deeper than " + std::to_string(WireCodec::MAX_DEPTH) + " levels");
    if (bytes.size() < 2) throw SprotoError(type.name + ": truncated header");
    const size_t count = size_t(GetLE(bytes, 0, 2));
    if (bytes.size() < 2 + count * 2) throw SprotoError(type.name + ": truncated field part");
    Reader data(bytes, 2 + count * 2);
    Value out = Value::Struct();
    // The count comes from the wire and includes skip words, so the reservation is capped by the
    // number of fields the type has.
    out.Reserve(std::min(count, type.fields.size()));
    int64_t tag = -1;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t word = uint16_t(GetLE(bytes, 2 + i * 2, 2));
        ++tag;
        if (word & 1) {
            // With the increment above, word 3 moves the tag by 2 in all: after tag 0 it stands at
            // 2, and the next word belongs to tag 3.
            tag += word / 2;
            continue;
        }
        // Word 0 gives -1, meaning a block; word 2 gives 0 and word 12 gives 5.
        const int inlineValue = int(word / 2) - 1;
        std::string_view block;
        // Taken before the field is looked up, so that the block of an unknown tag is passed over
        // and later fields still get their own.
        if (inlineValue < 0) block = data.Block("data part");
        const Sproto::Field* f = tag <= 0x7FFF ? type.FieldByTag(int(tag)) : nullptr;
        if (!f) continue;  // a field of a newer schema
        if (inlineValue >= 0) {
            if (f->array || (f->type != FieldType::Integer && f->type != FieldType::Boolean))
                Bad(*f, "an inline value for a field that needs data");
            out.Add(f->name,
                    f->type == FieldType::Boolean ? Value::Boolean(inlineValue != 0) : DecodeNumber(*f, inlineValue));
        } else {
            out.Add(f->name, f->array ? DecodeArray(*f, block, depth) : DecodeScalar(*f, block, depth));
        }
    }
    // The end of the last block read. Bytes after it are refused only for nested structs; at the
    // top level the caller learns the count.
    if (used) *used = data.at();
    return out;
}

}  // namespace

// The outermost struct has depth 0, so the innermost one accepted has depth 63.
std::string WireCodec::Encode(const Sproto::Type& type, const Value& message) { return EncodeStruct(type, message, 0); }

Value WireCodec::Decode(const Sproto::Type& type, std::string_view bytes, size_t* used) {
    return DecodeStruct(type, bytes, used, 0);
}

}  // namespace engine::sproto
