// net (inside): one running transfer as the network thread sees it. The main thread fills it in
// before handing it over and reads its results only after the network thread has put it on the
// list of ended transfers; in between only the atomics and what `lock` guards are shared.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::net {

class TransferQueue;

struct Transfer {
    Transfer() = default;
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Made on the main thread before the handover.
    void* curl = nullptr;        // CURL*
    void* headerList = nullptr;  // curl_slist*
    char errorBuffer[256] = {};
    std::string url;
    uint64_t maxBytes = 0;
    std::string filePath;
    bool syncFile = true;
    std::chrono::milliseconds stallTimeout{0};
    // Below this many bytes a second over `slowWindow` seconds, the transport ends the transfer.
    long minimumRate = 0;
    long slowWindow = 0;
    // Hosts a redirect may lead to besides the request's own; https never leads to http.
    std::vector<std::string> redirectHosts;
    std::string originHost;
    // A resumable download: where the response's validator is kept beside the file, and the
    // bytes already in the file that a "206 Partial Content" answer continues.
    std::string validatorPath;
    uint64_t wholeSize = 0;  // a partial this long or longer starts again (0: no such length)
    uint64_t resumeFrom = 0;
    std::shared_ptr<TransferQueue> queue;  // the group whose limit it runs under, if any
    // A file:// transfer: read on the main thread within the pump, as a local read takes no
    // network time and a frame that asks for a local file has it in that frame.
    bool local = false;

    // The network thread's while it runs.
    bool waiting = false;  // in its queue, not yet started
    std::chrono::steady_clock::time_point lastActivity;
    std::string statusLine;
    std::string body;
    std::string stopReason;  // why our own callback ended the transfer
    // The current response (after a redirect, the last one): its status, the headers a resumed
    // or resumable download needs, and whether its first body byte has yet to decide between
    // continuing the file and starting it again.
    long status = 0;
    std::string etag, lastModified, contentRange;
    bool bodyPending = true;

    // Read by the main thread while it runs (progress).
    std::atomic<uint64_t> received{0};
    std::atomic<int64_t> expectedLength{-1};

    // The download file, and whether the main thread gave the transfer up: a cancelled
    // transfer writes nothing more, so its file can be closed and removed at once.
    std::mutex lock;
    int file = -1;
    bool cancelled = false;

    // The results, set by the network thread before it reports the end.
    long responseCode = 0;
    bool networkError = false;
    bool httpError = false;
    std::string error;

    // Opens the download file before the transfer starts (the network thread's work, or the
    // pump's for a local read): continues a cut-off transfer's file whose validator is kept,
    // with the Range headers that ask for the rest, else empties it. False, with the reason in
    // `stopReason`, when it cannot be opened; true without opening when the transfer was
    // cancelled meanwhile.
    bool OpenFile();
    // Takes `n` body bytes: into the download file, or the body; false, with the reason in
    // `stopReason`, when the file cannot be written. Call with `lock` held.
    bool Keep(const char* bytes, size_t n);
    // Before the first body byte of a response: continues the file when this answers a resume,
    // else empties it; keeps the validator of a resumable download. False with `stopReason` set
    // when the file cannot be written. Call with `lock` held.
    bool StartBody();
    // Sets the results from the transport's code and the status (with `lock` held) and closes the
    // download file, keeping it on success.
    void Conclude(int curlCode, long status);
    // Closes the download file; one that is to be kept is flushed to disk (syncFile) or has its
    // write-back started. Answers false when keeping it failed (error set). Call with `lock` held.
    bool CloseFile(bool keep);
    // Frees the connection handle (the network thread, once it is out of the multi handle).
    void ReleaseHandle();
};

}  // namespace engine::net
