/*
 * Turns the raw bytes of a request head into a method, a decoded path and a list of fields, then
 * answers questions about them. Parse takes the request line, the target and the fields in that
 * order and returns at the first fault with status set, so members filled earlier stay and later
 * ones keep their defaults. KeepAlive and HasBody look only at what Parse stored, so they need a
 * parsed head.
 */
#include "RequestHead.h"

#include <algorithm>
#include <cctype>

namespace lumen::serve {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Also drops a trailing CR, so lines cut at LF work with both CRLF and bare LF endings. The result
// is a view into the caller's bytes.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent escapes decoded; false for a broken escape or a decoded NUL.
bool Decode(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '%') {
            // Both digits must lie inside the input: "%41" has size 3 and passes, "%4" has size 2
            // and fails.
            if (i + 2 >= in.size()) return false;
            int hi = Hex(in[i + 1]);
            int lo = Hex(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        if (c == '\0') return false;
        out.push_back(c);
    }
    return true;
}

}  // namespace

RequestHead RequestHead::Parse(std::string_view head) {
    RequestHead r;
    size_t lineEnd = head.find('\n');
    std::string_view line = Trim(head.substr(0, lineEnd));
    size_t sp1 = line.find(' ');
    // Without a first space sp2 becomes npos too, so the test below refuses the line, as it does
    // one with a third space.
    size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp1 == 0 || sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) {
        r.status = 400;
        return r;
    }
    r.method = std::string(line.substr(0, sp1));
    r.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
    std::string_view version = line.substr(sp2 + 1);
    for (char c : r.method)
        if (!std::isupper(static_cast<unsigned char>(c))) {
            r.status = 400;
            return r;
        }
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || !std::isdigit(static_cast<unsigned char>(version[5])) ||
        version[6] != '.' || !std::isdigit(static_cast<unsigned char>(version[7]))) {
        r.status = 400;
        return r;
    }
    if (version[5] != '1') {
        r.status = 505;
        return r;
    }
    r.minorVersion = version[7] - '0';

    // The path: an absolute form ("http://host/p") drops its scheme and authority.
    std::string_view target = r.target;
    if (target.substr(0, 7) == "http://" || target.substr(0, 8) == "https://") {
        size_t slash = target.find('/', target.find("//") + 2);
        target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
    }
    // Cut before decoding, so an escaped "%3F" stays in the path as a question mark and starts no
    // query.
    target = target.substr(0, target.find_first_of("?#"));
    if (target.empty() || target.front() != '/' || !Decode(target, r.path)) {
        r.status = 400;
        return r;
    }

    while (lineEnd != std::string_view::npos && lineEnd + 1 < head.size()) {
        size_t next = head.find('\n', lineEnd + 1);
        std::string_view field =
            head.substr(lineEnd + 1, next == std::string_view::npos ? std::string_view::npos : next - lineEnd - 1);
        lineEnd = next;
        if (Trim(field).empty()) continue;
        size_t colon = field.find(':');
        // A field without a name, or one folded onto the line before, is refused as nginx does.
        if (colon == std::string_view::npos || colon == 0 || field.front() == ' ' || field.front() == '\t' ||
            Trim(field.substr(0, colon)).size() != colon) {
            r.status = 400;
            return r;
        }
        r.mFields.emplace_back(Lower(field.substr(0, colon)), std::string(Trim(field.substr(colon + 1))));
    }
    // HTTP/1.1 requires a Host field; a 1.0 request may omit it.
    if (r.minorVersion >= 1 && !r.HasField("host")) r.status = 400;
    return r;
}

std::string RequestHead::Field(std::string_view name) const {
    // Stored names are in lower case and compared exactly, so the caller must pass lower case:
    // "Host" finds nothing.
    for (const auto& [n, v] : mFields)
        if (n == name) return v;
    return {};
}

bool RequestHead::HasField(std::string_view name) const {
    return std::any_of(mFields.begin(), mFields.end(), [&](const auto& f) { return f.first == name; });
}

bool RequestHead::KeepAlive() const {
    std::string connection = Lower(Field("connection"));
    // "close" wins over "keep-alive"; with neither, 1.1 stays open and 1.0 does not.
    if (connection.find("close") != std::string::npos) return false;
    return minorVersion >= 1 || connection.find("keep-alive") != std::string::npos;
}

bool RequestHead::HasBody() const {
    if (HasField("transfer-encoding")) return true;
    std::string length = Field("content-length");
    // A length of "0" or "000" announces no body; any other non-empty text, even a malformed
    // number, counts as one.
    return !length.empty() && length.find_first_not_of('0') != std::string::npos;
}

}  // namespace lumen::serve
