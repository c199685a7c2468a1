/*
 * Lets a broken-off file transfer continue later from the bytes on disk. Prepare points a request
 * at its partial file before sending, Discard decides after a failure whether that file stays, and
 * RemoveStale clears those the current list does not want. Nothing is kept in memory between
 * calls: the partial file and its validator carry the state.
 */
#include "host/update/ResumableDownload.h"

#include <filesystem>
#include <unordered_set>

#include "engine/net/WebRequest.h"

namespace lumen {
namespace fs = std::filesystem;

namespace {

void RemoveWithValidator(const std::string& file) {
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(engine::net::WebRequest::ValidatorPath(file), ec);
}

}  // namespace

bool ResumableDownload::IsPartial(const std::string& fileName) {
    return fileName.ends_with(SUFFIX) || fileName.ends_with(engine::net::WebRequest::ValidatorPath(SUFFIX));
}

void ResumableDownload::Prepare(engine::net::WebRequest& request, const std::string& target, const uint64_t* listedSize) {
    // The transfer looks at the partial file itself, on the network thread.
    request.SetDownloadFile(PartialPath(target));
    request.SetResumable(listedSize != nullptr, listedSize ? *listedSize : 0);
}

void ResumableDownload::Discard(const engine::net::WebRequest& request) {
    const std::string& file = request.downloadFile();
    if (file.empty()) return;
    // A network error that is not ours: the connection dropped, stalled or crawled.
    const std::string& why = request.error();
    // These three also count as network errors and are told apart by their text alone, so the
    // strings must match what WebRequest reports.
    const bool cutOff = request.isNetworkError() && why != "Request aborted" && why.rfind("Response too large", 0) != 0 &&
                        why.rfind("Cannot write", 0) != 0;
    std::error_code ec;
    // On failure file_size returns the largest value, which passes the size test; ec is what sends
    // a missing file to removal.
    if (cutOff && fs::file_size(file, ec) > 0 && !ec) return;
    RemoveWithValidator(file);
}

void ResumableDownload::RemoveStale(const std::string& cache, const std::vector<std::string>& files) {
    std::unordered_set<std::string> wanted;
    for (const std::string& name : files) wanted.insert(PartialPath(cache + name));
    std::error_code ec;
    if (!fs::is_directory(cache, ec)) return;
    std::vector<fs::path> stale;
    for (fs::recursive_directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().string();
        if (!it->is_regular_file(ec) || !path.ends_with(SUFFIX)) continue;
        // Collected first and removed after the walk, so the tree does not change under the
        // iterator.
        if (!wanted.count(path)) stale.push_back(it->path());
    }
    for (const fs::path& path : stale) RemoveWithValidator(path.string());
}

}  // namespace lumen
