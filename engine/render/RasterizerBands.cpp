/*
 * Shares numbered jobs between the calling thread and workers that sleep between runs. Run
 * publishes a job under the lock and raises a generation number to wake the workers, then caller
 * and workers alike take numbers from one atomic counter until it reaches the count. The caller
 * returns once all jobs are finished and no worker is active, so the job passed by reference need
 * not live longer.
 */
#include "engine/render/RasterizerBands.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::render {
namespace {

class Pool {
public:
    ~Pool() {
        {
            // Set under the lock so that a worker about to sleep cannot miss the wake-up.
            std::lock_guard<std::mutex> l(mLock);
            mQuit = true;
        }
        mWake.notify_all();
        for (auto& t : mWorkers) t.join();
    }

    void Run(int count, int threads, const std::function<void(int)>& job) {
        std::lock_guard<std::mutex> one(mRunLock);
        {
            std::unique_lock<std::mutex> l(mLock);
            // A worker still leaving the previous run must not see this one's counters half set.
            mDone.wait(l, [&] { return mActive == 0; });
            while (static_cast<int>(mWorkers.size()) < threads - 1) {
                const int id = static_cast<int>(mWorkers.size());
                mWorkers.emplace_back([this, id] { Work(id); });
            }
            mJob = &job;
            mCount = count;
            mHelpers = threads - 1;
            mFinished = 0;
            mNext.store(0, std::memory_order_relaxed);
            ++mGeneration;
        }
        if (threads > 1) mWake.notify_all();
        Claim(job, count);
        std::unique_lock<std::mutex> l(mLock);
        mDone.wait(l, [&] { return mFinished == mCount && mActive == 0; });
        mJob = nullptr;
    }

private:
    void Claim(const std::function<void(int)>& job, int count) {
        // Relaxed order is enough: the counter only hands out distinct numbers, while the job and
        // its results pass between threads through mLock.
        for (int k; (k = mNext.fetch_add(1, std::memory_order_relaxed)) < count;) {
            job(k);
            std::lock_guard<std::mutex> l(mLock);
            if (++mFinished == count) mDone.notify_all();
        }
    }

    void Work(int id) {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> l(mLock);
        for (;;) {
            mWake.wait(l, [&] { return mQuit || mGeneration != seen; });
            if (mQuit) return;
            seen = mGeneration;
            // After a run on 4 threads the pool holds ids 0 to 2; a run on 2 sets mHelpers to 1,
            // so ids 1 and 2 wait again. A null mJob means the run ended before this worker woke.
            if (id >= mHelpers || !mJob) continue;
            const std::function<void(int)>* job = mJob;
            const int count = mCount;
            ++mActive;
            l.unlock();
            Claim(*job, count);
            l.lock();
            if (--mActive == 0) mDone.notify_all();
        }
    }

    std::mutex mRunLock;  // one run at a time
    std::mutex mLock;     // guards what follows, but mNext
    std::condition_variable mWake, mDone;
    std::vector<std::thread> mWorkers;
    const std::function<void(int)>* mJob = nullptr;
    int mCount = 0, mHelpers = 0, mFinished = 0, mActive = 0;
    uint64_t mGeneration = 0;
    bool mQuit = false;
    std::atomic<int> mNext{0};
};

}  // namespace

void RasterizerBands::Run(int count, int threads, const std::function<void(int)>& job) {
    if (count <= 0) return;
    if (threads <= 1 || count == 1) {
        for (int k = 0; k < count; ++k) job(k);
        return;
    }
    static Pool pool;
    pool.Run(count, threads, job);
}

}  // namespace engine::render
