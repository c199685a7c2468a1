/*
 * Opens a zip through libzip, from a path or from bytes in memory, and gives out whole
 * decompressed entries. Both constructors set the archive's size, open the handle and end in
 * ReadNames, so an index into mNames is also libzip's entry index. Read by name goes through Find
 * to Read by index, which tests the sizes the entry claims with CheckClaim before it allocates the
 * output string.
 */
#include "engine/asset/ZipReader.h"

#include <filesystem>
#include <stdexcept>

#include "engine/asset/ZipLibrary.h"

namespace engine {

void ZipReader::CheckClaim(const std::string& what, uint64_t size, uint64_t compressedSize, bool stored,
                           uint64_t archiveBytes, uint64_t limit) {
    auto claim = [&](const std::string& why) {
        return std::runtime_error(what + " claims " + std::to_string(size) + " bytes: " + why);
    };
    // Comes first because it bounds compressedSize by the archive's real size before the
    // multiplication below uses it.
    if (compressedSize > archiveBytes)
        throw claim("its " + std::to_string(compressedSize) + " compressed bytes are more than the archive's " +
                    std::to_string(archiveBytes));
    // Ten compressed bytes may claim at most 10 bytes when stored, otherwise 10 * 1032 + 64 =
    // 10384.
    uint64_t most = stored ? compressedSize : compressedSize * MAX_DEFLATE_RATIO + 64;
    if (size > most) throw claim("more than its " + std::to_string(compressedSize) + " compressed bytes can hold");
    if (size > limit) throw claim("more than the limit of " + std::to_string(limit) + " bytes");
}

ZipReader::ZipReader(const std::string& path) : mPath(path) {
    std::error_code sizeError;
    mArchiveBytes = std::filesystem::file_size(path, sizeError);
    // On error file_size returns the largest value, which would let every compressed size pass;
    // with 0, any entry with compressed bytes is refused.
    if (sizeError) mArchiveBytes = 0;
    int code = 0;
    // No full consistency pass at open: the entries' checksums are verified as they are read, and
    // bundles arrive checked against their digest.
    mZip = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!mZip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error("cannot open archive " + path + ": " + why);
    }
    ReadNames();
}

ZipReader::ZipReader(const std::string& path, std::string bytes) : mPath(path), mBytes(std::move(bytes)) {
    mArchiveBytes = mBytes.size();
    zip_error_t error;
    zip_error_init(&error);
    // The buffer stays this reader's for as long as the archive is open.
    zip_source_t* source = zip_source_buffer_create(mBytes.data(), mBytes.size(), 0, &error);
    if (source) mZip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!mZip) {
        std::string why = zip_error_strerror(&error);
        // libzip takes over the source only when the open succeeds, so after a failure it is still
        // ours to free.
        if (source) zip_source_free(source);
        zip_error_fini(&error);
        throw std::runtime_error("cannot open archive " + path + ": " + why);
    }
    zip_error_fini(&error);
    ReadNames();
}

void ZipReader::ReadNames() {
    zip_int64_t n = zip_get_num_entries(mZip, 0);
    mNames.reserve(static_cast<size_t>(n));
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(mZip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        // An unreadable name still takes a slot, or later names would shift away from their libzip
        // index.
        mNames.emplace_back(name ? name : "");
    }
}

ZipReader::~ZipReader() {
    // Closes without writing; mBytes is destroyed after this body, so the buffer outlives the
    // handle.
    if (mZip) zip_discard(mZip);
}

std::optional<size_t> ZipReader::Find(const std::string& name) const {
    zip_int64_t i = zip_name_locate(mZip, name.c_str(), ZIP_FL_ENC_RAW);
    if (i < 0) return std::nullopt;
    return static_cast<size_t>(i);
}

std::string ZipReader::Read(size_t index) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (index >= mNames.size() || zip_stat_index(mZip, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw std::runtime_error(mPath + ": no readable entry #" + std::to_string(index));
    // Without a known compressed size the full size stands in for it, and an unknown method gets
    // the looser deflate bound.
    CheckClaim(mPath + ": entry " + mNames[index], st.size, (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : st.size,
               (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE, mArchiveBytes, MAX_ENTRY_BYTES);
    zip_file_t* f = zip_fopen_index(mZip, index, 0);
    if (!f) throw std::runtime_error(mPath + ": cannot open entry " + mNames[index] + ": " + zip_strerror(mZip));
    std::string out(static_cast<size_t>(st.size), '\0');
    zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
    // The error text belongs to the open entry, so it is copied before zip_fclose.
    std::string why = got < 0 ? zip_file_strerror(f) : "";
    zip_fclose(f);
    // A short read is a failure too, so a partly filled string never gets out.
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
        throw std::runtime_error(mPath + ": cannot read entry " + mNames[index] + (why.empty() ? "" : ": " + why));
    return out;
}

std::string ZipReader::Read(const std::string& name) const {
    auto i = Find(name);
    if (!i) throw std::runtime_error(mPath + ": no entry " + name);
    return Read(*i);
}

}  // namespace engine
