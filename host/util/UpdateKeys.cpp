/*
 * Converts Ed25519 keys to lines of text and back. Writers and parsers share the same tags and hex
 * helpers, so the parsers read what PublicLine and SecretText produce. Parsing strips comments and
 * blanks first, then demands the tag and the exact number of digits, and throws on a bad line
 * rather than skipping it.
 */
#include "host/util/UpdateKeys.h"

#include <algorithm>
#include <stdexcept>

namespace lumen {
namespace {

// The closing space belongs to the tag, so a line with the digits joined directly to the word does
// not match.
const std::string PUBLIC_TAG = "ed25519 ";
const std::string SECRET_TAG = "lumen-ed25519-secret-key ";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Trimmed(std::string line) {
    // Cutting the comment first lets the loop below also remove the blanks that stood before the
    // "#".
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
    size_t from = 0;
    while (from < line.size() && (line[from] == ' ' || line[from] == '\t')) ++from;
    return line.substr(from);
}

}  // namespace

std::string UpdateKeys::Hex(const uint8_t* bytes, size_t count) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out.push_back(DIGITS[bytes[i] >> 4]);
        out.push_back(DIGITS[bytes[i] & 0x0F]);
    }
    return out;
}

bool UpdateKeys::FromHex(const std::string& text, uint8_t* out, size_t count) {
    if (text.size() != count * 2) return false;
    for (size_t i = 0; i < count; ++i) {
        int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
        // Bytes before the bad digit are already written, so the caller must not use out after a
        // false.
        if (high < 0 || low < 0) return false;
        // The first digit is the high half: "3f" gives 3 * 16 + 15 = 63.
        out[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

std::vector<engine::Ed25519::PublicKey> UpdateKeys::ParsePublic(const std::string& text) {
    std::vector<engine::Ed25519::PublicKey> keys;
    size_t number = 0, from = 0;
    // The <= allows a pass at the very end, so an empty text yields one blank line and an empty
    // result. Without a last line feed, end is the size and from moves past it, which stops the
    // loop.
    while (from <= text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = Trimmed(text.substr(from, end - from));
        from = end + 1;
        ++number;
        if (line.empty()) continue;
        engine::Ed25519::PublicKey key;
        if (line.rfind(PUBLIC_TAG, 0) != 0 || !FromHex(Trimmed(line.substr(PUBLIC_TAG.size())), key.data(), key.size()))
            throw std::invalid_argument("line " + std::to_string(number) + " is not \"ed25519 <64 hex digits>\"");
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    return keys;
}

std::string UpdateKeys::PublicLine(const engine::Ed25519::PublicKey& key) {
    return PUBLIC_TAG + Hex(key.data(), key.size());
}

engine::Ed25519::SecretKey UpdateKeys::ParseSecret(const std::string& text) {
    // Only the first line counts; without a line feed, find returns npos and substr takes the
    // whole text.
    std::string line = Trimmed(text.substr(0, text.find('\n')));
    engine::Ed25519::SecretKey key;
    if (line.rfind(SECRET_TAG, 0) != 0 || !FromHex(Trimmed(line.substr(SECRET_TAG.size())), key.data(), key.size()))
        throw std::invalid_argument("not a secret key file (lumen-pack keygen makes one)");
    return key;
}

std::string UpdateKeys::SecretText(const engine::Ed25519::SecretKey& key) {
    return SECRET_TAG + Hex(key.data(), key.size()) + "\n";
}

}  // namespace lumen
