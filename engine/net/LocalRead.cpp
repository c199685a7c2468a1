#include "engine/net/LocalRead.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/net/Transfer.h"

namespace engine::net {
namespace {

constexpr size_t CHUNK = 64 * 1024;
constexpr int64_t MAX_READ_RESERVE = 64 * 1024 * 1024;

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// `prefix` must be in lower case, since only the text is lowered before comparing.
bool StartsWithNoCase(const std::string& text, size_t at, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (text.size() < at + n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
    return true;
}

// The local path of a file URL: "file:///p" or "file://localhost/p", without query or fragment,
// percent-decoded. Empty for a URL naming another host.
std::string PathOf(const std::string& url) {
    size_t at = std::strlen("file://");
    // Skips the host but not its slash, which begins the path.
    if (StartsWithNoCase(url, at, "localhost/")) at += std::strlen("localhost");
    if (at >= url.size() || url[at] != '/') return "";
    // Without a query or fragment the count is huge, and substr cuts it to the end of the text.
    std::string raw = url.substr(at, url.find_first_of("?#", at) - at);
    std::string path;
    for (size_t i = 0; i < raw.size(); ++i) {
        // "a%20b" becomes "a b"; a percent sign without two hex digits after it, as in "50%" or
        // "%zz", is kept as written.
        if (raw[i] == '%' && i + 2 < raw.size() && Hex(raw[i + 1]) >= 0 && Hex(raw[i + 2]) >= 0) {
            path += static_cast<char>(Hex(raw[i + 1]) * 16 + Hex(raw[i + 2]));
            i += 2;
        } else {
            path += raw[i];
        }
    }
    return path;
}

int CouldNotOpen(Transfer& t, const std::string& path) {
    std::snprintf(t.errorBuffer, sizeof t.errorBuffer, "Couldn't open file %s", path.c_str());
    return CURLE_FILE_COULDNT_READ_FILE;
}

int TooLarge(Transfer& t) {
    t.stopReason = "Response too large: more than " + std::to_string(t.maxBytes) + " bytes";
    return CURLE_WRITE_ERROR;
}

}  // namespace

int ReadLocal(Transfer& t) {
    t.lastActivity = std::chrono::steady_clock::now();
    std::string path = PathOf(t.url);
    if (path.empty()) {
        std::snprintf(t.errorBuffer, sizeof t.errorBuffer, "Bad file:// URL");
        return CURLE_URL_MALFORMAT;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return CouldNotOpen(t, path);
    struct stat st {};
    // A directory can be opened for reading too, so the kind is checked on the open descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return CouldNotOpen(t, path);
    }
    int result = CURLE_OK;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        const uint64_t limit = t.maxBytes;
        t.expectedLength = static_cast<int64_t>(st.st_size);
        // Refuses a file already too large before reading any of it; a limit of 0 means no limit.
        if (limit > 0 && static_cast<uint64_t>(st.st_size) > limit) {
            result = TooLarge(t);
        } else if (t.file < 0) {
            // Capped, so a 1 GiB file reserves only 64 MiB at the start.
            t.body.reserve(static_cast<size_t>(std::min<int64_t>(st.st_size, MAX_READ_RESERVE)));
        }
        char buffer[CHUNK];
        // A cancel is noticed between chunks and leaves the result at CURLE_OK, so the result
        // alone does not show it.
        while (result == CURLE_OK && !t.cancelled) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                // A signal interrupted the read before any data came; try again.
                if (errno == EINTR) continue;
                result = CouldNotOpen(t, path);
                break;
            }
            if (n == 0) break;
            // Checked again for each chunk because the file may grow after its size was taken.
            // With a limit of 100000 and 65536 received, 34464 more bytes fit and 34465 do not.
            if (limit > 0 && t.received.load(std::memory_order_relaxed) + static_cast<uint64_t>(n) > limit) {
                result = TooLarge(t);
                break;
            }
            if (!t.Keep(buffer, static_cast<size_t>(n))) result = CURLE_WRITE_ERROR;
        }
    }
    ::close(fd);
    return result;
}

}  // namespace engine::net
