/*
 * Stores a message as one growing byte vector with a read position. Writers turn a value into
 * bytes and pass them to Append; most readers get their bytes from Take, which moves mRead
 * forward. Both check that the buffer is open and has room or bytes enough before they change
 * anything, so a refused call to either leaves the buffer as it was.
 */
#include "host/platform/ByteBuffer.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace lumen {
namespace {

template <class T>
T FromLittle(const uint8_t* p) {
    std::make_unsigned_t<T> v = 0;
    // The cast comes before the shift because a plain byte is promoted to int, too narrow for the
    // upper bytes of a 64-bit value. The bytes 34 12 give 0x1234.
    for (size_t i = 0; i < sizeof(T); ++i) v |= std::make_unsigned_t<T>(p[i]) << (8 * i);
    return static_cast<T>(v);
}

template <class T>
void ToLittle(T value, uint8_t* out) {
    // Going through the unsigned type keeps the bit pattern: an int32_t of -2 becomes 0xFFFFFFFE
    // and is written as FE FF FF FF.
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) out[i] = uint8_t(v >> (8 * i));
}

template <class T>
void ToBig(T value, uint8_t* out) {
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    // Fills from the last byte back, so the highest byte comes first: the float 1.0 has the bits
    // 0x3F800000 and is written as 3F 80 00 00.
    for (size_t i = 0; i < sizeof(T); ++i) out[sizeof(T) - 1 - i] = uint8_t(v >> (8 * i));
}

template <class T>
T FromBig(const uint8_t* p) {
    std::make_unsigned_t<T> v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v = (v << 8) | p[i];
    return static_cast<T>(v);
}

}  // namespace

ByteBuffer::ByteBuffer(Bytes data) : mData(std::move(data)) {}

ByteBuffer::ByteBuffer(std::string_view data) : mData(data.begin(), data.end()) {}

void ByteBuffer::CheckOpen() const {
    if (mClosed) throw std::logic_error("ByteBuffer: the buffer is closed");
}

void ByteBuffer::Append(const void* bytes, size_t n) {
    CheckOpen();
    if (n > MAX_BYTES - mData.size())
        throw std::length_error("ByteBuffer: writing " + std::to_string(n) + " bytes to " + std::to_string(mData.size()) +
                                " would pass the " + std::to_string(MAX_BYTES) + " bytes a buffer may hold");
    const auto* p = static_cast<const uint8_t*>(bytes);
    mData.insert(mData.end(), p, p + n);
}

// The pointer leads into mData, and a later write may move that storage, so callers copy the bytes
// out at once.
const uint8_t* ByteBuffer::Take(size_t n) {
    CheckOpen();
    if (Remaining() < n)
        throw std::out_of_range("ByteBuffer: " + std::to_string(n) + " bytes asked, " + std::to_string(Remaining()) +
                                " unread");
    const uint8_t* p = mData.data() + mRead;
    mRead += n;
    return p;
}

void ByteBuffer::WriteByte(uint8_t v) { Append(&v, 1); }

void ByteBuffer::WriteShort(uint16_t v) {
    uint8_t b[2];
    ToLittle(v, b);
    Append(b, 2);
}

void ByteBuffer::WriteInt(int32_t v) {
    uint8_t b[4];
    ToLittle(v, b);
    Append(b, 4);
}

void ByteBuffer::WriteLong(int64_t v) {
    uint8_t b[8];
    ToLittle(v, b);
    Append(b, 8);
}

void ByteBuffer::WriteFloat(float v) {
    uint8_t b[4];
    ToBig(std::bit_cast<uint32_t>(v), b);
    Append(b, 4);
}

void ByteBuffer::WriteDouble(double v) {
    uint8_t b[8];
    ToBig(std::bit_cast<uint64_t>(v), b);
    Append(b, 8);
}

void ByteBuffer::WriteString(std::string_view v) {
    if (v.size() > 0xFFFF)
        throw std::length_error("ByteBuffer.WriteString: " + std::to_string(v.size()) +
                                " bytes do not fit the 16-bit count");
    CheckOpen();
    WriteShort(static_cast<uint16_t>(v.size()));
    Append(v.data(), v.size());
}

void ByteBuffer::WriteBytes(const Bytes& v) { Append(v.data(), v.size()); }

void ByteBuffer::WriteBuffer(std::string_view strBuffer) { Append(strBuffer.data(), strBuffer.size()); }

uint8_t ByteBuffer::ReadByte() { return *Take(1); }

uint16_t ByteBuffer::ReadShort() { return FromLittle<uint16_t>(Take(2)); }

int32_t ByteBuffer::ReadInt() { return FromLittle<int32_t>(Take(4)); }

int64_t ByteBuffer::ReadLong() { return FromLittle<int64_t>(Take(8)); }

float ByteBuffer::ReadFloat() { return std::bit_cast<float>(FromBig<uint32_t>(Take(4))); }

double ByteBuffer::ReadDouble() { return std::bit_cast<double>(FromBig<uint64_t>(Take(8))); }

std::string ByteBuffer::ReadString() {
    // A count of 40000 is stored as 40 9C and read here as -25536.
    const int16_t count = FromLittle<int16_t>(Take(2));
    if (count < 0) {
        // Steps back over the count, so a failed ReadString consumes nothing.
        mRead -= 2;
        throw std::out_of_range("ByteBuffer.ReadString: negative count " + std::to_string(count));
    }
    if (Remaining() < size_t(count)) {
        // Taken before the step back, which would add the two count bytes to the number reported.
        const size_t left = Remaining();
        mRead -= 2;
        throw std::out_of_range("ByteBuffer.ReadString: " + std::to_string(count) + " bytes counted, " +
                                std::to_string(left) + " unread");
    }
    const uint8_t* p = Take(size_t(count));
    return std::string(reinterpret_cast<const char*>(p), size_t(count));
}

ByteBuffer::Bytes ByteBuffer::ReadBytes() {
    CheckOpen();
    Bytes rest(mData.begin() + mRead, mData.end());
    mRead = mData.size();
    return rest;
}

std::string ByteBuffer::ReadBuffer() {
    CheckOpen();
    std::string rest(mData.begin() + mRead, mData.end());
    mRead = mData.size();
    return rest;
}

// Copies from the start, including bytes already read, and leaves mRead alone.
ByteBuffer::Bytes ByteBuffer::ToBytes() const {
    CheckOpen();
    return mData;
}

void ByteBuffer::Close() {
    mClosed = true;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    Bytes().swap(mData);
    mRead = 0;
}

}  // namespace lumen
