// update (inside): threads that take the MD5 digests of downloaded files as their transfers end,
// so that the frame storing a file does not read it again itself (a frame that found 64 files
// ended read them all: 15 ms). One is made with the first file, more while files wait for one
// (up to a few), and all end with their owner.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumen {

class DigestWorker {
public:
    struct Job {
        std::string path;
        // Set by the worker before `done`; read once Wait said it is done.
        std::string md5;     // 32 hex digits; empty when the file could not be read or SHA-256 was asked for
        std::string sha256;  // 64 hex digits, instead of the MD5 when asked for (signed updates)
        bool withSha256 = false;
        std::string error;  // why it could not be read (Util::md5file's message)
        bool done = false;  // guarded by the worker's lock
    };

    DigestWorker() = default;
    // Finishes the file being read and drops the jobs not started.
    ~DigestWorker();
    DigestWorker(const DigestWorker&) = delete;
    DigestWorker& operator=(const DigestWorker&) = delete;

    std::shared_ptr<const Job> Submit(std::string path, bool withSha256 = false);
    // Whether `job` is done, waiting until `until` at most.
    bool Wait(const Job& job, std::chrono::steady_clock::time_point until);

    // Threads that hash at once, at most.
    static constexpr size_t MAX_THREADS = 4;
    static size_t ThreadLimit();

private:
    void Run();

    std::mutex mLock;
    std::condition_variable mWake;  // a job arrived, or the end
    std::condition_variable mDone;  // a job is done
    std::deque<std::shared_ptr<Job>> mJobs;
    bool mStop = false;
    std::vector<std::thread> mThreads;
    size_t mIdle = 0;  // threads waiting for a job
};

}  // namespace lumen
