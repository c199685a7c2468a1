// update: writes one cache file through a temporary file renamed into place, in pieces, so an
// interrupted start never leaves a half file under its final name. The data is not flushed one
// file at a time unless asked: a writer of many files flushes them together once all are in
// place (FileSync).
#pragma once
#include <cstddef>
#include <string>

namespace lumen {

class CacheFileWriter {
public:
    // Creates the folder of `path` when missing and opens a temporary file beside it; throws
    // std::runtime_error naming the path when it cannot.
    explicit CacheFileWriter(std::string path);
    // Removes the temporary file unless Commit ran.
    ~CacheFileWriter();
    CacheFileWriter(const CacheFileWriter&) = delete;
    CacheFileWriter& operator=(const CacheFileWriter&) = delete;

    void Write(const void* data, size_t size);
    // Renames the file over `path`; with `sync`, its data is flushed to disk first.
    void Commit(bool sync = false);

private:
    void Fail(const std::string& what, int error);

    std::string mPath;
    std::string mTemp;
    int mFd = -1;
    bool mCommitted = false;
};

}  // namespace lumen
