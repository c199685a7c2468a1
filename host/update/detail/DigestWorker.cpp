#include "host/update/detail/DigestWorker.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/BackgroundWork.h"
#include "engine/core/WorkerThreads.h"
#include "host/update/UpdateTrust.h"
#include "host/util/UtilFile.h"

namespace lumen {

size_t DigestWorker::ThreadLimit() {
    const size_t cores = engine::WorkerThreads::UsableCores();
    return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, MAX_THREADS);
}

DigestWorker::~DigestWorker() {
    {
        std::lock_guard lock(mLock);
        mStop = true;
        for (size_t i = 0; i < mJobs.size(); ++i) engine::BackgroundWork::End();
        mJobs.clear();
    }
    mWake.notify_all();
    for (auto& thread : mThreads) thread.join();
}

std::shared_ptr<const DigestWorker::Job> DigestWorker::Submit(std::string path, bool withSha256) {
    auto job = std::make_shared<Job>();
    job->path = std::move(path);
    job->withSha256 = withSha256;
    {
        std::lock_guard lock(mLock);
        mJobs.push_back(job);
        // Another thread while files wait and the pool is not full: one core hashes about as
        // fast as a fast link delivers, and a frame must not wait for the digests.
        if (mThreads.size() < ThreadLimit() && mJobs.size() > mIdle) mThreads.emplace_back([this] { Run(); });
        // A headless run on the manual clock waits for the digest instead of racing frames past it.
        engine::BackgroundWork::Begin();
    }
    mWake.notify_one();
    return job;
}

bool DigestWorker::Wait(const Job& job, std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mLock);
    return mDone.wait_until(lock, until, [&] { return job.done; });
}

void DigestWorker::Run() {
    engine::WorkerThreads::MarkBackground();
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mLock);
            ++mIdle;
            mWake.wait(lock, [&] { return mStop || !mJobs.empty(); });
            --mIdle;
            if (mStop) return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
        }
        std::string md5, sha256, error;
        try {
            // A signed list's SHA-256 is the check then; MD5 would only be read for nothing.
            if (job->withSha256)
                sha256 = UpdateTrust::Sha256File(job->path);
            else
                md5 = Util::md5file(job->path);
        } catch (const std::exception& e) {
            error = e.what();
        }
        {
            std::lock_guard lock(mLock);
            job->md5 = std::move(md5);
            job->sha256 = std::move(sha256);
            job->error = std::move(error);
            job->done = true;
            // Uncounted before anyone can see it done.
            engine::BackgroundWork::End();
        }
        mDone.notify_all();
        engine::BackgroundWork::Notify();
    }
}

}  // namespace lumen
