// update: the transfers of a list of files, sent in list order ahead of the one whose turn it is
// and taken back in list order, so that the files are stored and logged in that order whatever
// order they arrive in. At most `concurrency` transfers run at once; the next starts on the
// network thread as soon as one ends, so the transfers never wait for a frame. At most
// FILES_AHEAD files are sent and not yet taken (each holds an open download file). Whatever is
// still running or waiting when the queue goes away (a stop on a failed file, a stopped task) is
// cancelled and its download file removed. The digest of each file whose transfer ended well is
// taken on a worker thread as soon as the queue sees it end (Poll), before its turn comes.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "host/update/detail/DigestWorker.h"

namespace engine::net {
class TransferQueue;
class WebRequest;
}  // namespace engine::net

namespace lumen {

class DownloadQueue {
public:
    // Sends the request of file `index` (in `transfers`); nothing for a file that is not to be
    // fetched at all.
    using Starter = std::function<std::shared_ptr<engine::net::WebRequest>(
        size_t index, const std::shared_ptr<engine::net::TransferQueue>& transfers)>;
    static constexpr size_t FILES_AHEAD = 128;
    // How long one frame spends sending files beyond those that keep every transfer place busy.
    static constexpr std::chrono::microseconds SEND_BUDGET{1000};
    // How long a frame waits, in all, for digests under way before it leaves the rest to the
    // next frame: a digest is usually done a moment after its transfer.
    static constexpr std::chrono::milliseconds DIGEST_WAIT{1};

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
    // Once per frame: sends more files into the window, and hands the download file of every
    // request whose transfer has ended well to the digest worker (once each).
    void Poll();
    // Whether the head can be taken: its transfer has ended, and its file's digest is done (or
    // there is none to take: a failed transfer, no download file). Waits until `until` at most
    // for a digest under way.
    bool HeadReady(std::chrono::steady_clock::time_point until);
    // The digest of the head's download file once HeadReady; null when none was taken. Throws
    // std::runtime_error with the reason when the file could not be read (as reading it on this
    // thread would have).
    const std::string* HeadMd5() const;
    // Digests taken from now on are SHA-256 instead of MD5 (signed updates), read by HeadSha256.
    void SetSha256(bool on) { mSha256 = on; }
    const std::string* HeadSha256() const;
    // Takes the head's request out (its transfer ended, or given up) and sends the next.
    void Next();
    // Body bytes received so far by the requests sent and not yet taken.
    uint64_t BytesInFlight() const;
    // Cancels every request after the head and removes its download file.
    void CancelRest();
    // Lets the number of transfers at once climb from the one given towards `most`, a step each
    // period in which all places were busy and the previous step raised the rate.
    void SetAdaptive(size_t most);
    int concurrency() const;

private:
    void Fill();
    void Adapt(std::chrono::steady_clock::time_point now);
    static constexpr std::chrono::milliseconds ADAPT_PERIOD{150};
    static constexpr double ADAPT_GAIN = 1.1;
    static constexpr size_t ADAPT_STEP = 4;
    static void Cancel(const std::shared_ptr<engine::net::WebRequest>& request);

    struct Entry {
        std::shared_ptr<engine::net::WebRequest> request;
        std::shared_ptr<const DigestWorker::Job> digest;
    };
    void Poll(Entry& entry);

    std::deque<Entry> mWindow;  // the head's first
    size_t mCount;
    std::shared_ptr<engine::net::TransferQueue> mTransfers;
    size_t mHead = 0;
    size_t mNextToSend = 0;
    std::chrono::steady_clock::time_point mSendUntil;
    uint64_t mTakenBytes = 0;  // body bytes of the requests taken out
    size_t mAdaptMost = 0;     // 0: the number of transfers stays
    bool mMeasuring = false;
    std::chrono::steady_clock::time_point mPeriodStart;
    uint64_t mPeriodBytes = 0;
    double mLastRate = 0;
    bool mSha256 = false;
    Starter mStart;
    std::unique_ptr<DigestWorker> mDigests;  // made with the first digest
};

}  // namespace lumen
