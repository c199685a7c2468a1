// update: the transfers of a list of files, sent in list order ahead of the one whose turn it is
// and taken back in list order, so that the files are stored and logged in that order whatever
// order they arrive in. At most `concurrency` transfers run at once; the next starts on the
// network thread as soon as one ends, so the transfers never wait for a frame. At most
// FILES_AHEAD files are sent and not yet taken (each holds an open download file). Whatever is
// still running or waiting when the queue goes away (a stop on a failed file, a stopped task) is
// cancelled and its download file removed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace engine::net {
class TransferQueue;
class WebRequest;
}

namespace lumen {

class DownloadQueue {
public:
    // Sends the request of file `index` (in `transfers`); nothing for a file that is not to be
    // fetched at all.
    using Starter = std::function<std::shared_ptr<engine::net::WebRequest>(
        size_t index, const std::shared_ptr<engine::net::TransferQueue>& transfers)>;
    static constexpr size_t FILES_AHEAD = 64;

    DownloadQueue(size_t count, size_t concurrency, Starter start);
    ~DownloadQueue();
    DownloadQueue(const DownloadQueue&) = delete;
    DownloadQueue& operator=(const DownloadQueue&) = delete;

    // The file whose turn it is; count once every file was taken.
    size_t head() const { return mHead; }
    bool Finished() const { return mHead >= mCount; }
    // The request of the file whose turn it is (sent by now); null for a file the starter
    // did not fetch.
    engine::net::WebRequest* Head() const;
    // Takes the head's request out (its transfer ended, or given up) and sends the next.
    void Next();
    // Body bytes received so far by the requests sent and not yet taken.
    uint64_t BytesInFlight() const;
    // Cancels every request after the head and removes its download file.
    void CancelRest();

private:
    void Fill();
    static void Cancel(const std::shared_ptr<engine::net::WebRequest>& request);

    std::deque<std::shared_ptr<engine::net::WebRequest>> mWindow;  // the head's first
    size_t mCount;
    std::shared_ptr<engine::net::TransferQueue> mTransfers;
    size_t mHead = 0;
    size_t mNextToSend = 0;
    Starter mStart;
};

}  // namespace lumen
