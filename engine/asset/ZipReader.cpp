#include "engine/asset/ZipReader.h"

#include <algorithm>
#include <stdexcept>

#include <zip.h>

namespace engine {

ZipReader::ZipReader(const std::string& path) : mPath(path) {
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
    zip_int64_t n = zip_get_num_entries(mZip, 0);
    mNames.reserve(static_cast<size_t>(n));
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(mZip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        mNames.emplace_back(name ? name : "");
    }
}

ZipReader::~ZipReader() {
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
    zip_file_t* f = zip_fopen_index(mZip, index, 0);
    if (!f) throw std::runtime_error(mPath + ": cannot open entry " + mNames[index] + ": " + zip_strerror(mZip));
    // The size an entry claims is not what is allocated: a few hundred bytes of archive can
    // claim gigabytes. The bytes are taken as they inflate, up to the claim and a cap.
    std::string out;
    zip_int64_t got = 0;
    if (st.size <= MAX_ENTRY) {
        char chunk[64 * 1024];
        while (out.size() < st.size) {
            got = zip_fread(f, chunk, std::min<zip_uint64_t>(sizeof chunk, st.size - out.size()));
            if (got <= 0) break;
            out.append(chunk, static_cast<size_t>(got));
        }
    }
    std::string why = got < 0 ? zip_file_strerror(f) : st.size > MAX_ENTRY ? "it claims more than the largest entry read" : "";
    zip_fclose(f);
    if (out.size() != st.size)
        throw std::runtime_error(mPath + ": cannot read entry " + mNames[index] + (why.empty() ? "" : ": " + why));
    return out;
}

std::string ZipReader::Read(const std::string& name) const {
    auto i = Find(name);
    if (!i) throw std::runtime_error(mPath + ": no entry " + name);
    return Read(*i);
}

}  // namespace engine
