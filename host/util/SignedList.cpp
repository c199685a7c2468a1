/*
 * Reads, writes and checks the side file. Parse walks the text once, fills the fields and the name
 * index, and keeps the bytes above the first signature in mBody; it checks form only, so a caller
 * must ask VerifiedBy before relying on the contents. VerifiedBy works on those kept bytes, not on
 * a rebuilt text. In the other direction a caller fills the fields, and Signed lays them out with
 * Body and appends the signatures.
 */
#include "host/util/SignedList.h"

#include <charconv>
#include <ctime>
#include <stdexcept>

#include "host/util/UpdateKeys.h"

namespace lumen {
namespace {

const std::string HEADER = "lumen-signed 1";

// Accepts lower case only, so a digest has a single spelling, whereas UpdateKeys::FromHex takes
// either case for keys and signatures.
bool IsHex(const std::string& text, size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

[[noreturn]] void Bad(size_t line, const std::string& why) {
    throw std::invalid_argument("line " + std::to_string(line) + ": " + why);
}

// The word before the first space, and the rest.
std::pair<std::string, std::string> Word(const std::string& line) {
    // Only the first space splits, so names may contain spaces: "entry <sha> my file.txt" leaves
    // "my file.txt" as the name after two calls.
    size_t space = line.find(' ');
    if (space == std::string::npos) return {line, ""};
    return {line.substr(0, space), line.substr(space + 1)};
}

}  // namespace

std::optional<int64_t> SignedList::ParseTime(const std::string& text) {
    // Exactly YYYY-MM-DDTHH:MM:SSZ.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        text[19] != 'Z')
        return std::nullopt;
    auto number = [&](size_t at, size_t n, int& out) {
        auto [end, error] = std::from_chars(text.data() + at, text.data() + at + n, out);
        // The whole field must be consumed, so "1x" fails. A minus sign gets through, but the
        // comparison at the end refuses it: hour "-1" turns into 23 of the day before.
        return error == std::errc() && end == text.data() + at + n;
    };
    std::tm tm{};
    int year, month, day, hour, minute, second;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || !number(11, 2, hour) ||
        !number(14, 2, minute) || !number(17, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    // tm counts years from 1900 and months from 0, so 2027-02 is stored as 127 and 1.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    const int64_t seconds = ::timegm(&tm);
    // timegm carries excess days over: 2027-02-31 becomes 2027-03-03, whose text differs from the
    // input. Second 60 passes the range test but rolls into the next minute and is refused here
    // too.
    if (TimeText(seconds) != text) return std::nullopt;  // 31 February and the like
    return seconds;
}

std::string SignedList::TimeText(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

SignedList SignedList::Parse(const std::string& text) {
    if (text.size() > MAX_BYTES) throw std::invalid_argument("longer than " + std::to_string(MAX_BYTES) + " bytes");
    SignedList list;
    size_t from = 0, number = 0;
    bool haveFile = false, haveSha = false, haveSequence = false;
    size_t bodyEnd = std::string::npos;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        // Requiring the final line feed refuses a text cut off inside a line. The count is raised
        // only further down, hence the + 1.
        if (end == std::string::npos) Bad(number + 1, "the last line has no line feed");
        // A carriage return stays in the line, so a text with CRLF line ends already fails at the
        // header.
        const std::string line = text.substr(from, end - from);
        const size_t lineStart = from;
        from = end + 1;
        ++number;
        if (number == 1) {
            if (line != HEADER) Bad(1, "not a signed list (\"" + HEADER + "\" expected)");
            continue;
        }
        auto [word, rest] = Word(line);
        if (word == "signature") {
            // Only the first signature fixes the end. The body therefore includes the line feed
            // before it, just as the text from Body ends in one.
            if (bodyEnd == std::string::npos) bodyEnd = lineStart;
            auto [keyHex, signatureHex] = Word(rest);
            engine::Ed25519::PublicKey key;
            engine::Ed25519::Signature signature;
            if (!UpdateKeys::FromHex(keyHex, key.data(), key.size()) ||
                !UpdateKeys::FromHex(signatureHex, signature.data(), signature.size()))
                Bad(number, "a signature is \"signature <64 hex key> <128 hex signature>\"");
            list.mSignatures.emplace_back(key, signature);
            continue;
        }
        // Without this, a line below the signatures would fill a field although no signature
        // covers it.
        if (bodyEnd != std::string::npos) Bad(number, "only signatures may follow a signature");
        // A repeated or malformed file or sha256 line matches no branch and ends in the
        // "unexpected" error.
        if (word == "file" && !haveFile && !rest.empty()) {
            list.file = rest;
            haveFile = true;
        } else if (word == "sha256" && !haveSha && IsHex(rest, 64)) {
            list.sha256 = rest;
            haveSha = true;
        } else if (word == "sequence" && !haveSequence) {
            // Parsing into an unsigned type refuses a sign, and 18446744073709551616, one past the
            // largest value, is reported as out of range.
            auto [stop, error] = std::from_chars(rest.data(), rest.data() + rest.size(), list.sequence);
            if (rest.empty() || error != std::errc() || stop != rest.data() + rest.size())
                Bad(number, "the sequence is not a whole number");
            haveSequence = true;
        } else if (word == "expires" && !list.expires) {
            list.expires = ParseTime(rest);
            if (!list.expires) Bad(number, "the expiry is not a time like 2027-02-01T00:00:00Z");
        } else if (word == "entry") {
            auto [sha, name] = Word(rest);
            if (!IsHex(sha, 64) || name.empty()) Bad(number, "an entry is \"entry <64 hex> <name>\"");
            if (list.mIndex.count(name)) Bad(number, "a second entry for " + name);
            list.mIndex.emplace(name, list.entries.size());
            list.entries.emplace_back(name, sha);
        } else {
            Bad(number, "unexpected \"" + word.substr(0, 40) + "\"");
        }
    }
    if (number == 0) Bad(1, "empty");
    // The expiry and the entries are optional; these three lines are not.
    if (!haveFile || !haveSha || !haveSequence) throw std::invalid_argument("the file, sha256 or sequence line is missing");
    if (list.mSignatures.empty()) throw std::invalid_argument("no signature");
    // At least one signature was found, so bodyEnd is set here.
    list.mBody = text.substr(0, bodyEnd);
    return list;
}

std::string SignedList::Body() const {
    // The order is fixed here, while Parse takes these lines in any order, so Body of a parsed
    // list can differ from the bytes that were signed.
    std::string body = HEADER + "\nfile " + file + "\nsha256 " + sha256 + "\nsequence " + std::to_string(sequence) + "\n";
    if (expires) body += "expires " + TimeText(*expires) + "\n";
    for (const auto& [name, sha] : entries) body += "entry " + sha + " " + name + "\n";
    return body;
}

std::string SignedList::Signed(const std::vector<engine::Ed25519::SecretKey>& keys) const {
    // Kept apart from text so that each key signs the same bytes, without the signature lines
    // added before it.
    const std::string body = Body();
    std::string text = body;
    for (const auto& key : keys) {
        const auto signature = engine::Ed25519::Sign(body, key);
        const auto publicKey = engine::Ed25519::PublicKeyOf(key);
        text += "signature " + UpdateKeys::Hex(publicKey.data(), publicKey.size()) + " " +
                UpdateKeys::Hex(signature.data(), signature.size()) + "\n";
    }
    return text;
}

bool SignedList::VerifiedBy(const std::vector<engine::Ed25519::PublicKey>& trusted) const {
    // One match is enough. Keys outside the trusted list are never tried, and an empty list or one
    // not made by Parse gives false.
    for (const auto& [key, signature] : mSignatures)
        for (const auto& mine : trusted)
            if (key == mine && engine::Ed25519::Verify(mBody, signature, key)) return true;
    return false;
}

const std::string* SignedList::EntryFor(const std::string& name) const {
    if (mIndex.empty()) {  // a list made here rather than parsed
        for (const auto& [listed, sha] : entries)
            if (listed == name) return &sha;
        return nullptr;
    }
    // The index is built by Parse alone, so entries must not be reordered or removed afterwards.
    // The returned pointer leads into entries and lasts only while that vector is unchanged.
    auto it = mIndex.find(name);
    return it == mIndex.end() ? nullptr : &entries[it->second].second;
}

}  // namespace lumen
