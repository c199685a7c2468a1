/*
 * Masks secrets in text meant for the log. Redact walks the text once, copying it and looking at
 * each quoted string; when a string is followed by a colon and IsSecretKey accepts it, the quoted
 * value after it is replaced. The text need not be JSON as a whole, so messages with a prefix such
 * as "kind|{...}" work as well.
 */
#include "host/platform/SDKLogText.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace lumen {
namespace {

// Index just past the JSON string that opens at `open` (a quote), or npos when it never closes.
size_t StringEnd(const std::string& s, size_t open) {
    for (size_t i = open + 1; i < s.size(); ++i) {
        if (s[i] == '\\') {
            // Skips the escaped character, so that \" does not end the string.
            ++i;
        } else if (s[i] == '"') {
            return i + 1;
        }
    }
    return std::string::npos;
}

size_t SkipBlanks(const std::string& s, size_t i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    return i;
}

}  // namespace

bool SDKLogText::IsSecretKey(const std::string& key) {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::array<const char*, 5> words = {"token", "sign", "secret", "password", "receipt"};
    // Matches anywhere in the lower-cased key, so "purchaseToken" and "Signature" both count.
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return lower.find(w) != std::string::npos; });
}

std::string SDKLogText::Redact(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out.push_back(text[i++]);
            continue;
        }
        const size_t keyEnd = StringEnd(text, i);
        if (keyEnd == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, keyEnd - i);
        // Drops both quotes: for a two-letter key opening at 0, keyEnd is 4 and the key is the 2
        // characters from 1.
        const std::string key = text.substr(i + 1, keyEnd - i - 2);
        i = keyEnd;
        const size_t colon = SkipBlanks(text, i);
        // The string is already copied and i stands just past it, so the scan simply goes on and
        // reaches nested members too.
        if (colon >= text.size() || text[colon] != ':' || !IsSecretKey(key)) continue;
        const size_t value = SkipBlanks(text, colon + 1);
        if (value >= text.size() || text[value] != '"') continue;
        const size_t valueEnd = StringEnd(text, value);
        out.append(text, i, value - i);
        out += "\"***\"";
        if (valueEnd == std::string::npos) return out;  // an unclosed secret: hide the rest too
        i = valueEnd;
    }
    return out;
}

std::string SDKLogText::Url(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const size_t hostStart = scheme + 3;
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    const size_t at = url.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
    if (at == std::string::npos || at < hostStart) return url;
    return url.substr(0, hostStart) + "***" + url.substr(at);
}

}  // namespace lumen
