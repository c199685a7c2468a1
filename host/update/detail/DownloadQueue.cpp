#include "host/update/detail/DownloadQueue.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/net/TransferQueue.h"
#include "engine/net/WebRequest.h"

namespace lumen {

DownloadQueue::DownloadQueue(size_t count, size_t concurrency, Starter start)
    : mCount(count),
      mTransfers(std::make_shared<engine::net::TransferQueue>(static_cast<int>(std::max<size_t>(1, concurrency)))),
      mStart(std::move(start)) {
    Fill();
}

DownloadQueue::~DownloadQueue() {
    for (const auto& request : mWindow) Cancel(request);
}

void DownloadQueue::Fill() {
    while (mNextToSend < mCount && mWindow.size() < FILES_AHEAD) mWindow.push_back(mStart(mNextToSend++, mTransfers));
}

engine::net::WebRequest* DownloadQueue::Head() const { return mWindow.empty() ? nullptr : mWindow.front().get(); }

void DownloadQueue::Next() {
    if (Finished()) return;
    if (!mWindow.empty()) {
        if (mWindow.front()) mWindow.front()->Dispose();
        mWindow.pop_front();
    }
    ++mHead;
    Fill();
}

uint64_t DownloadQueue::BytesInFlight() const {
    uint64_t bytes = 0;
    for (const auto& request : mWindow)
        if (request) bytes += request->downloadedBytes();
    return bytes;
}

void DownloadQueue::CancelRest() {
    for (size_t i = 1; i < mWindow.size(); ++i) Cancel(mWindow[i]);
    if (mWindow.size() > 1) mWindow.erase(mWindow.begin() + 1, mWindow.end());
    // Nothing more is sent: the queue ends with the head.
    mCount = std::min(mCount, mHead + 1);
    mNextToSend = mCount;
}

void DownloadQueue::Cancel(const std::shared_ptr<engine::net::WebRequest>& request) {
    if (!request) return;
    request->Abort();
    // Also the file of a transfer that ended but whose turn never came: it is not stored.
    if (!request->downloadFile().empty()) {
        std::error_code ignored;
        std::filesystem::remove(request->downloadFile(), ignored);
    }
}

}  // namespace lumen
