// Util's members that touch files: the log file, digests and small file helpers.
#include "host/util/UtilFile.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/CallBudget.h"
#include "engine/core/Md5Digest.h"

namespace lumen {
namespace fs = std::filesystem;
namespace {

// Past this size the log file is started anew, so a device never fills up with log.
constexpr std::uintmax_t LOG_FILE_LIMIT = 2'097'152;
constexpr size_t READ_BLOCK = 64 * 1024;
constexpr char LINE_END = '\n';

[[noreturn]] void ThrowSystemError(const std::string& what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Closes the descriptor on every way out.
class FileHandle {
public:
    // Owns the descriptor from here on; copying is deleted so that two handles can't close the
    // same one. The mode 0644 matters only when flags contain O_CREAT, and the process umask still
    // narrows it.
    FileHandle(const fs::path& path, int flags, const char* action) : mFd(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {
        if (mFd < 0) ThrowSystemError(action, path, errno);
    }
    ~FileHandle() {
        // Covers the paths where Close was not reached, such as a throwing read. A failure here is
        // dropped, because a destructor must not throw during unwinding.
        if (mFd >= 0) ::close(mFd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Bytes read into data, 0 at the end; throws on a read error.
    size_t Read(unsigned char* data, size_t size, const fs::path& path) {
        for (;;) {
            const ssize_t got = ::read(mFd, data, size);
            if (got >= 0) return static_cast<size_t>(got);
            // A signal can interrupt the call before any byte arrives; that is no error, so the
            // loop tries again.
            if (errno != EINTR) ThrowSystemError("cannot read file", path, errno);
        }
    }

    void WriteAll(std::string_view data, const fs::path& path) {
        // write may take fewer bytes than asked, so the view shrinks by what was taken until
        // nothing is left. An empty view makes no call at all.
        while (!data.empty()) {
            const ssize_t put = ::write(mFd, data.data(), data.size());
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) ThrowSystemError("cannot write file", path, errno);
            data.remove_prefix(static_cast<size_t>(put));
        }
    }

    // Reports a failed close (a full disk can surface only here) instead of losing it.
    void Close(const fs::path& path) {
        const int fd = mFd;
        // Cleared before closing, so that the destructor doesn't close the number a second time
        // when the throw below unwinds. By then another thread could have been given the same
        // number.
        mFd = -1;
        if (::close(fd) != 0) ThrowSystemError("cannot close file", path, errno);
    }

private:
    int mFd;
};

// Feeds the digest block by block, so memory use stays at 64 KiB whatever the file's size.
std::string Md5OfFile(const fs::path& path) {
    FileHandle file(path, O_RDONLY, "cannot open file");
    engine::Md5Digest digest;
    std::vector<unsigned char> block(READ_BLOCK);
    while (const size_t got = file.Read(block.data(), block.size(), path)) digest.Update(block.data(), got);
    file.Close(path);
    return digest.Hex();
}

// Expects a code point up to 0x10FFFF that is no surrogate; the callers substitute REPLACEMENT
// first. For example 0x20AC takes the three-byte branch: 0xE0|2, 0x80|2, 0x80|0x2C give E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

constexpr char32_t REPLACEMENT = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    // Reads the two bytes at i and i + 1, so the caller must have checked that both exist.
    auto unit = [&](size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // A high surrogate counts only with a whole unit after it; the bound keeps unit(i + 2)
        // inside the data.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low half; the loop's own step then passes the high one.
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner uses up just its own unit, so the unit after it is still
        // decoded.
        AppendUtf8(out, IsSurrogate(c) ? REPLACEMENT : c);
    }
    if (i < bytes.size()) AppendUtf8(out, REPLACEMENT);  // a dangling odd byte
    return out;
}

std::string FromUtf32(std::string_view bytes, bool bigEndian) {
    std::string out;
    size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4) {
        char32_t c = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Picks the most significant byte first in either order: little-endian data is read
            // from i + 3 down to i.
            const auto byte = static_cast<unsigned char>(bytes[i + (bigEndian ? k : 3 - k)]);
            c = (c << 8) | byte;
        }
        AppendUtf8(out, (c > 0x10FFFF || IsSurrogate(c)) ? REPLACEMENT : c);
    }
    // One to three leftover bytes become a single replacement character.
    if (i < bytes.size()) AppendUtf8(out, REPLACEMENT);
    return out;
}

// The encoding comes from a byte-order mark; without one the bytes are UTF-8 and handed on as
// they are (Lua strings are bytes, so nothing is gained by replacing malformed sequences).
std::string DecodeText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    // Must come before the UTF-16 test, since this mark also begins with FF FE. The explicit
    // length 4 is needed because a plain literal would end at its first zero byte.
    if (bytes.starts_with(std::string_view("\xFF\xFE\x00\x00", 4))) return FromUtf32(bytes.substr(4), false);
    if (bytes.starts_with(std::string_view("\x00\x00\xFE\xFF", 4))) return FromUtf32(bytes.substr(4), true);
    if (bytes.starts_with("\xFF\xFE")) return FromUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return FromUtf16(bytes.substr(2), true);
    return std::string(bytes);
}

}  // namespace

void Util::LogFile(const std::string& str) {
    const fs::path path = engine::Application::persistentDataPath() + "/log.txt";
    std::error_code error;
    std::uintmax_t length = fs::file_size(path, error);
    if (error) {
        // A missing file is the normal first call and counts as length 0; other errors are thrown
        // on.
        if (error != std::errc::no_such_file_or_directory)
            throw fs::filesystem_error("cannot read the log file's size", path, error);
        length = 0;
    }
    // The size is tested before writing, so the file can pass the limit by one line. At 2097151
    // bytes the line is still appended; at 2097152 the old content is dropped first.
    const int mode = length < LOG_FILE_LIMIT ? O_APPEND : O_TRUNC;
    FileHandle file(path, O_WRONLY | O_CREAT | mode, "cannot open the log file");
    // Text and line end share one buffer, so they normally go out in a single write.
    std::string line = str;
    line.push_back(LINE_END);
    file.WriteAll(line, path);
    file.Close(path);
}

std::string Util::md5(const std::string& source) {
    try {
        return engine::Md5Digest::Of(source);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string("md5: the MD5 digest failed: ") + e.what());
    }
}

std::string Util::md5file(const std::string& file) {
    try {
        return Md5OfFile(file);
    } catch (const std::exception& failure) {
        throw std::runtime_error(std::string("md5file() fail, error:") + failure.what());
    }
}

// Throws filesystem_error when the size can't be had, for instance for a missing path.
int64_t Util::filesize(const std::string& file) { return static_cast<int64_t>(fs::file_size(file)); }

std::string Util::GetFileText(const std::string& path) {
    // Opened before the size is asked, so a missing file fails here with the open error.
    FileHandle file(path, O_RDONLY, "cannot open file");
    std::string bytes;
    std::vector<unsigned char> block(READ_BLOCK);
    // Held to what the calling script may still hold, first by the file's size and then as it
    // grows: a huge or endless file (a device, a pipe) is refused rather than read into memory.
    std::error_code sizeError;
    // Anything but a regular file counts as 0 here and is held back by the check in the loop
    // alone.
    const std::uintmax_t size = fs::is_regular_file(path, sizeError) ? fs::file_size(path, sizeError) : 0;
    if (!sizeError) engine::CallBudget::Check("Util.GetFileText", static_cast<size_t>(size));
    while (const size_t got = file.Read(block.data(), block.size(), path)) {
        // Checked before the append, so a block over the budget is never added to the string.
        engine::CallBudget::Check("Util.GetFileText", bytes.size() + got);
        bytes.append(reinterpret_cast<const char*>(block.data()), got);
    }
    file.Close(path);
    return DecodeText(bytes);
}

// Creates missing parent folders too; a folder that already exists is no error.
void Util::CreateFolder(const std::string& path) { fs::create_directories(path); }

}  // namespace lumen
