/*
 * Collects named entries in memory and writes them out as one zip archive. Nothing touches the
 * disk until Write, which builds the archive beside the target under a .tmp name and renames it
 * once it is complete. Write leaves the entries as they are, so it can be called again.
 */
#include "engine/asset/ZipWriter.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "engine/asset/ZipLibrary.h"

namespace engine {
namespace {
// 1980-01-01 00:00:00, the earliest time a zip entry can carry.
constexpr zip_uint16_t DOS_TIME = 0;
// The DOS date holds years since 1980 from bit 9, the month from bit 5 and the day below, which
// gives 33 here.
constexpr zip_uint16_t DOS_DATE = (0 << 9) | (1 << 5) | 1;
// A regular file, rw-r--r--, as the upper half of the external attributes on a Unix host.
constexpr zip_uint32_t UNIX_FILE_ATTRIBUTES = (0100644u) << 16;
}  // namespace

void ZipWriter::Add(std::string name, std::string bytes, bool compress) {
    if (name.empty()) throw std::invalid_argument("ZipWriter: an entry needs a name");
    // Has walks the whole list, so adding n entries takes about n * n / 2 name comparisons.
    if (Has(name)) throw std::invalid_argument("ZipWriter: entry " + name + " added twice");
    mEntries.push_back({std::move(name), std::move(bytes), compress});
}

bool ZipWriter::Has(const std::string& name) const {
    for (const auto& e : mEntries)
        if (e.name == name) return true;
    return false;
}

void ZipWriter::Write(const std::string& path) const {
    std::string temp = path + ".tmp";
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    int code = 0;
    zip_t* z = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error("cannot create " + path + ": " + why);
    }
    // Does not return. The reason is read first because zip_discard frees the archive that holds
    // it.
    auto fail = [&](const std::string& what) {
        std::string why = zip_strerror(z);
        zip_discard(z);
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot write " + path + ": " + what + ": " + why);
    };
    for (const auto& e : mEntries) {
        // The buffers live in this object until zip_close has read them.
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        if (!src) fail(e.name);
        zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive owns the source only after zip_file_add succeeds, so on failure it is
            // freed here.
            zip_source_free(src);
            fail(e.name);
        }
        auto i = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(z, i, e.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, e.compress ? 6 : 0) != 0 ||
            zip_file_set_dostime(z, i, DOS_TIME, DOS_DATE, 0) != 0 ||
            zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, UNIX_FILE_ATTRIBUTES) != 0)
            fail(e.name);
    }
    // libzip compresses and writes the entries in zip_close. When that fails the archive is still
    // open, and fail can discard it.
    if (zip_close(z) != 0) fail("closing");
    std::filesystem::rename(temp, path, ec);
    if (ec) throw std::runtime_error("cannot write " + path + ": " + ec.message());
}

}  // namespace engine
