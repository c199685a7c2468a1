// update: a download that a dropped connection or a killed player cut off is continued, not
// fetched again: it lands in "<name>.tmp-partial" in the cache folder (one update session per folder,
// so one transfer per name), the response's validator beside it, and the next transfer of that
// file asks the server for the rest only (Range guarded by If-Range, engine::net::WebRequest).
// A file that changed on the server meanwhile comes whole. The digest check after the last byte
// covers the whole file either way, and a file that fails it starts from nothing next time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::net {
class WebRequest;
}

namespace lumen {

class ResumableDownload {
public:
    // A temporary name, as every file on its way into the cache has, that a new session keeps.
    static inline const std::string SUFFIX = ".tmp-partial";
    // Whether `fileName` is a partial file or its validator.
    static bool IsPartial(const std::string& fileName);

    static std::string PartialPath(const std::string& target) { return target + SUFFIX; }
    // Points `request` at the partial file of `target`; a partial that is already as long as the
    // list says the file is (a run killed before it stored it) starts again, as does any partial
    // of a file the list gives no size for.
    static void Prepare(engine::net::WebRequest& request, const std::string& target, const uint64_t* listedSize);
    // After a failed download: a transfer cut off on the way keeps what it received; anything
    // else (an error answer, a wrong digest, a body past its size) is removed with its validator.
    static void Discard(const engine::net::WebRequest& request);
    // Removes the partial files (and validators) under `cache` of names not in `files`.
    static void RemoveStale(const std::string& cache, const std::vector<std::string>& files);
};

}  // namespace lumen
