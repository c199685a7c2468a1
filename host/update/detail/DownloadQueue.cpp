#include "host/update/detail/DownloadQueue.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/net/TransferQueue.h"
#include "engine/net/WebRequest.h"

namespace lumen {

DownloadQueue::DownloadQueue(size_t count, size_t concurrency, Starter start)
    : mCount(count),
      mTransfers(std::make_shared<engine::net::TransferQueue>(static_cast<int>(std::max<size_t>(1, concurrency)))),
      mStart(std::move(start)) {
    mSendUntil = std::chrono::steady_clock::now() + SEND_BUDGET;
    Fill();
}

DownloadQueue::~DownloadQueue() {
    // The worker first: it may be reading a file that is removed below.
    mDigests.reset();
    for (const auto& entry : mWindow) Cancel(entry.request);
}

void DownloadQueue::Fill() {
    // Enough to keep every place busy is sent at once; the rest of the window within a share of
    // each frame, since each send opens its download file on the main thread.
    const size_t busy = static_cast<size_t>(mTransfers->limit()) * 2;
    while (mNextToSend < mCount && mWindow.size() < FILES_AHEAD) {
        if (mWindow.size() >= busy && std::chrono::steady_clock::now() > mSendUntil) break;
        mWindow.push_back({mStart(mNextToSend++, mTransfers), nullptr});
    }
    // The window holds the files from the head up to the next to send, and no more.
    LUMEN_ASSERT(mHead <= mNextToSend && mNextToSend <= mCount && mWindow.size() == mNextToSend - mHead);
}

engine::net::WebRequest* DownloadQueue::Head() const { return mWindow.empty() ? nullptr : mWindow.front().request.get(); }

void DownloadQueue::Poll(Entry& entry) {
    const auto& request = entry.request;
    if (entry.digest || !request || !request->isDone() || request->isNetworkError() || request->isHttpError() ||
        request->downloadFile().empty())
        return;
    if (!mDigests) mDigests = std::make_unique<DigestWorker>();
    entry.digest = mDigests->Submit(request->downloadFile(), mSha256);
}

int DownloadQueue::concurrency() const { return mTransfers->limit(); }

void DownloadQueue::SetAdaptive(size_t most) { mAdaptMost = std::max<size_t>(most, mTransfers->limit()); }

void DownloadQueue::Adapt(std::chrono::steady_clock::time_point now) {
    if (mAdaptMost == 0) return;
    const uint64_t received = mTakenBytes + BytesInFlight();
    if (!mMeasuring) {
        mMeasuring = true;
        mPeriodStart = now;
        mPeriodBytes = received;
        return;
    }
    if (now - mPeriodStart < ADAPT_PERIOD) return;
    const double seconds = std::chrono::duration<double>(now - mPeriodStart).count();
    const double rate = static_cast<double>(received - mPeriodBytes) / seconds;
    mPeriodStart = now;
    mPeriodBytes = received;
    // Only a period in which every place was taken says what more places would give.
    const size_t limit = static_cast<size_t>(mTransfers->limit());
    size_t running = 0;
    for (const auto& entry : mWindow) running += entry.request && !entry.request->isDone() ? 1 : 0;
    if (running <= limit) return;
    // More transfers at once while each step up pays: a link bound by round trips gains from
    // them, a link bound by its bandwidth does not, and there the climb ends.
    if (mLastRate > 0 && rate < mLastRate * ADAPT_GAIN) {
        mAdaptMost = 0;
        return;
    }
    mLastRate = rate;
    if (limit < mAdaptMost) mTransfers->SetLimit(static_cast<int>(std::min(mAdaptMost, limit + ADAPT_STEP)));
}

void DownloadQueue::Poll() {
    Adapt(std::chrono::steady_clock::now());
    mSendUntil = std::chrono::steady_clock::now() + SEND_BUDGET;
    Fill();
    for (auto& entry : mWindow) Poll(entry);
}

// The head is polled here too, so its digest gets started even if Poll has not run since the
// transfer ended. With `until` already past, this just reports the current state.
bool DownloadQueue::HeadReady(std::chrono::steady_clock::time_point until) {
    if (mWindow.empty() || !mWindow.front().request) return true;
    Entry& head = mWindow.front();
    if (!head.request->isDone()) return false;
    Poll(head);
    return !head.digest || mDigests->Wait(*head.digest, until);
}

// The job is read without the worker's lock, which is sound only after HeadReady returned true.
// The pointer leads into the head's job, so copy the text before calling Next.
const std::string* DownloadQueue::HeadMd5() const {
    const DigestWorker::Job* job = mWindow.empty() ? nullptr : mWindow.front().digest.get();
    if (!job) return nullptr;
    if (!job->error.empty()) throw std::runtime_error(job->error);
    return &job->md5;
}

const std::string* DownloadQueue::HeadSha256() const {
    const std::string* md5 = HeadMd5();
    return md5 && mWindow.front().digest->withSha256 ? &mWindow.front().digest->sha256 : nullptr;
}

void DownloadQueue::Next() {
    if (Finished()) return;
    if (!mWindow.empty()) {
        if (mWindow.front().request) {
            mTakenBytes += mWindow.front().request->downloadedBytes();
            mWindow.front().request->Dispose();
        }
        mWindow.pop_front();
    }
    ++mHead;
    Fill();
}

// The sum drops when Next takes a head out, because that request's bytes leave with it.
uint64_t DownloadQueue::BytesInFlight() const {
    uint64_t bytes = 0;
    for (const auto& entry : mWindow)
        if (entry.request) bytes += entry.request->downloadedBytes();
    return bytes;
}

void DownloadQueue::CancelRest() {
    for (size_t i = 1; i < mWindow.size(); ++i) Cancel(mWindow[i].request);
    if (mWindow.size() > 1) mWindow.erase(mWindow.begin() + 1, mWindow.end());
    // Nothing more is sent: the queue ends with the head.
    mCount = std::min(mCount, mHead + 1);
    mNextToSend = mCount;
    LUMEN_ASSERT(mWindow.size() == mNextToSend - mHead);
}

void DownloadQueue::Cancel(const std::shared_ptr<engine::net::WebRequest>& request) {
    if (!request) return;
    request->Abort();
    // Also the file of a transfer that ended but whose turn never came: it is not stored.
    if (!request->downloadFile().empty()) {
        std::error_code ignored;
        std::filesystem::remove(request->downloadFile(), ignored);
        std::filesystem::remove(engine::net::WebRequest::ValidatorPath(request->downloadFile()), ignored);
    }
}

}  // namespace lumen
