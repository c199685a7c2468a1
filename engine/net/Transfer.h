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

    // Takes `n` body bytes: into the download file, or the body; false, with the reason in
    // `stopReason`, when the file cannot be written. Call with `lock` held.
    bool Keep(const char* bytes, size_t n);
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
