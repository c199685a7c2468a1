#include "engine/net/WebRequestDriver.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/LocalRead.h"
#include "engine/net/Transfer.h"
#include "engine/net/TransferQueue.h"
#include "engine/net/WebRequest.h"

namespace engine::net {
namespace {

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

// A plain bool stays readable after the driver's static object is destroyed, so a HookGuard that
// dies later can tell not to call Instance().
bool gDriverAlive = false;

// How long the network thread sleeps when nothing runs (it is woken for new work), and at most
// between two looks at the stall guard while something does.
constexpr int IDLE_WAIT_MS = 60'000;
constexpr int STALL_CHECK_MS = 100;
// How long CloseIdleConnections waits for the network thread to drop the connections.
constexpr auto RESET_WAIT = std::chrono::seconds(5);
// The longest a pump waits for the network thread's next round (it is busy writing a body).
constexpr auto ROUND_WAIT = std::chrono::milliseconds(10);

// Lives inside the frame hook; when the runtime drops its hooks, the driver learns that this
// runtime no longer pumps it.
struct HookGuard {
    const void* runtime;
    ~HookGuard() {
        if (gDriverAlive) WebRequestDriver::Instance().ForgetRuntime(runtime);
    }
};

// 30000 ms reads "30 s"; 1500 ms is no whole number of seconds and stays "1500 ms".
std::string StallMessage(std::chrono::milliseconds timeout) {
    auto ms = timeout.count();
    std::string amount = ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
    return "Request stalled: nothing received for " + amount;
}

CURLM* NewMulti() {
    CURLM* multi = curl_multi_init();
    if (!multi) throw std::runtime_error("libcurl failed to create its transfer handle");
    // Requests to an HTTP/2 server share its connection.
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_MULTIPLEX));
    return multi;
}

}  // namespace

// An order from the main thread to the network thread. Orders are executed in the sequence they
// were posted, so a Remove comes after its Add. Reset carries no transfer.
struct WebRequestDriver::Command {
    enum class Kind { Add, Remove, Reset } kind;
    std::shared_ptr<Transfer> transfer;
};

WebRequestDriver& WebRequestDriver::Instance() {
    static WebRequestDriver driver;
    return driver;
}

// libcurl and its multi handle come with the first network transfer (EnsureThread).
WebRequestDriver::WebRequestDriver() { gDriverAlive = true; }

// The thread is joined before mRunning is touched, as it works on that map without a lock. libcurl
// wants the easy handles taken out before they and the multi handle are cleaned up.
WebRequestDriver::~WebRequestDriver() {
    gDriverAlive = false;
    if (mThread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mLock);
            mStop = true;
            curl_multi_wakeup(Multi(mMulti));
        }
        mThread.join();
    }
    if (mMulti) {
        for (auto& [easy, transfer] : mRunning) {
            curl_multi_remove_handle(Multi(mMulti), static_cast<CURL*>(easy));
            transfer->ReleaseHandle();
        }
        curl_multi_cleanup(Multi(mMulti));
    }
    mRunning.clear();
    mCommands.clear();
    mLocalRunning.clear();
}

// --- the main thread ------------------------------------------------------------------------

void WebRequestDriver::EnsureThread() {
    if (mThread.joinable()) return;
    if (!mMulti) mMulti = NewMulti();
    mThread = std::thread([this] { Run(); });
}

// Call with mLock held: it guards mCommands and also mMulti, which a Reset may replace.
// curl_multi_wakeup may be called from another thread, and if no poll is under way it ends the
// next one at once.
void WebRequestDriver::Post(Command command) {
    mCommands.push_back(std::move(command));
    curl_multi_wakeup(Multi(mMulti));
}

void WebRequestDriver::Add(WebRequest* request) {
    const std::shared_ptr<Transfer>& transfer = request->mTransfer;
    if (transfer->local) {
        mLocalRunning[transfer.get()] = transfer;
        mActive[transfer.get()] = request;
        EnsureFrameHook();
        return;
    }
    // Comes first because it can throw; the request is then not yet registered in mActive.
    EnsureThread();
    mActive[request->mTransfer.get()] = request;
    {
        std::lock_guard<std::mutex> lock(mLock);
        Post({Command::Kind::Add, request->mTransfer});
    }
    EnsureFrameHook();
}

void WebRequestDriver::Remove(WebRequest* request) {
    auto it = mActive.find(request->mTransfer.get());
    if (it == mActive.end()) return;
    mActive.erase(it);
    if (request->mTransfer->local) {
        mLocalRunning.erase(request->mTransfer.get());
        return;
    }
    std::lock_guard<std::mutex> lock(mLock);
    Post({Command::Kind::Remove, request->mTransfer});
}

void WebRequestDriver::CloseIdleConnections() {
    if (!mActive.empty() || mPumping || !mThread.joinable()) return;
    std::unique_lock<std::mutex> lock(mLock);
    // The count that this reset will reach. Execute raises mResets even when it could not replace
    // the handle, so the wait does not run its full time for that.
    unsigned target = mResets + 1;
    Post({Command::Kind::Reset, nullptr});
    mEnded.wait_for(lock, RESET_WAIT, [&] { return mResets >= target; });
}

void WebRequestDriver::ForgetRuntime(const void* runtime) { mHookedRuntimes.erase(runtime); }

void WebRequestDriver::EnsureFrameHook() {
    if (!Runtime::HasCurrent()) return;
    Runtime& runtime = Runtime::Current();
    if (mHookedRuntimes.count(&runtime)) return;
    // The temporary HookGuard dies at the end of this statement and its destructor forgets the
    // runtime, so the insert has to come afterwards. The shared_ptr gives all copies of the hook
    // one guard, which ends with the last of them.
    auto guard = std::make_shared<HookGuard>(HookGuard{&runtime});
    // After Update, before the frame's task waits: a request that ended since the last frame
    // resumes its task in this one.
    runtime.AddHook(Runtime::Phase::AfterUpdate, [guard] { WebRequestDriver::Instance().Pump(); });
    mHookedRuntimes.insert(&runtime);
}

void WebRequestDriver::PumpLocal() {
    if (mLocalRunning.empty()) return;
    // Each file is read whole here, in the order asked for; an end may start new requests.
    std::vector<std::shared_ptr<Transfer>> asked;
    // A copy, because EndLocal erases from mLocalRunning during the loop. Requests added meanwhile
    // are read at the next pump.
    for (auto& [key, transfer] : mLocalRunning) asked.push_back(transfer);
    for (auto& transfer : asked) {
        if (!mLocalRunning.count(transfer.get())) continue;  // given up by an earlier end
        int code = ReadLocal(*transfer);
        EndLocal(transfer, code);
    }
}

void WebRequestDriver::EndLocal(const std::shared_ptr<Transfer>& transfer, int curlCode) {
    Transfer& t = *transfer;
    if (!mLocalRunning.erase(&t)) return;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        t.Conclude(curlCode, 0);
    }
    Hand(t);
}

void WebRequestDriver::Hand(Transfer& transfer) {
    // The address is a reliable key here: the caller's shared_ptr keeps the transfer alive, so no
    // newer transfer can have the same address.
    auto it = mActive.find(&transfer);
    if (it == mActive.end()) return;  // given up meanwhile
    WebRequest* request = it->second;
    mActive.erase(it);
    request->Finish();
}

void WebRequestDriver::Pump() {
    if (mPumping) return;
    mPumping = true;
    try {
        PumpLocal();
    } catch (...) {
        mPumping = false;
        throw;
    }
    std::vector<std::shared_ptr<Transfer>> ended;
    {
        std::unique_lock<std::mutex> lock(mLock);
        // More active than local transfers means that some are on the network: 3 active with 1
        // local leaves 2.
        if (mThread.joinable() && mActive.size() > mLocalRunning.size()) {
            // The round under way may already be past its libcurl step, so the wait is for the one
            // after it: if round 7 has begun, round 8 has to finish. Ends found in that round are
            // on mDone before mRoundsDone moves, so this pump delivers them.
            uint64_t round = mRoundsBegun + 1;
            curl_multi_wakeup(Multi(mMulti));
            mEnded.wait_for(lock, ROUND_WAIT, [&] { return mRoundsDone >= round || mStop; });
        }
        // Taken out under the lock but handed over without it, since Add and Remove lock mLock
        // themselves.
        ended.swap(mDone);
    }
    for (const auto& transfer : ended) Hand(*transfer);
    mPumping = false;
}

void WebRequestDriver::Poll(int maxWaitMs) {
    if (mActive.empty()) return;
    Wait(maxWaitMs);
    Pump();
}

void WebRequestDriver::Wait(int maxWaitMs) {
    // Local reads move on at the next pump: nothing to wait for.
    if (mActive.empty() || !mLocalRunning.empty()) return;
    std::unique_lock<std::mutex> lock(mLock);
    mEnded.wait_for(lock, std::chrono::milliseconds(maxWaitMs < 0 ? 0 : maxWaitMs), [&] { return !mDone.empty(); });
}

// --- the network thread ---------------------------------------------------------------------

void WebRequestDriver::Run() {
    for (;;) {
        std::vector<Command> commands;
        uint64_t round = 0;
        {
            std::lock_guard<std::mutex> lock(mLock);
            if (mStop) return;
            commands.swap(mCommands);
            round = ++mRoundsBegun;
        }
        Execute(commands);
        // Dropped before the poll below; otherwise the vector would keep removed transfers alive
        // while the thread sleeps, which can be a minute.
        commands.clear();
        if (!mRunning.empty()) {
            int running = 0;
            CURLMcode rc = curl_multi_perform(Multi(mMulti), &running);
            if (rc != CURLM_OK) {
                // Nothing can move on: every transfer ends with the reason.
                std::vector<std::shared_ptr<Transfer>> all;
                // A copy, because End erases from mRunning and may add to it when it starts a
                // waiting transfer.
                for (auto& [easy, transfer] : mRunning) all.push_back(transfer);
                for (auto& transfer : all) {
                    transfer->stopReason = std::string("Web requests failed: ") + curl_multi_strerror(rc);
                    // CURLE_OK does not make this a success: Conclude looks at `stopReason` first.
                    End(transfer, CURLE_OK);
                }
            }
            Collect();
            ApplyStallGuard();
        }
        {
            std::lock_guard<std::mutex> lock(mLock);
            mRoundsDone = round;
        }
        mEnded.notify_all();
        long due = -1;
        if (!mRunning.empty()) curl_multi_timeout(Multi(mMulti), &due);
        int wait = mRunning.empty() ? IDLE_WAIT_MS : STALL_CHECK_MS;
        // libcurl's own timer can shorten the sleep. With transfers running, a due time of 30
        // gives 30 ms, 400 leaves it at 100, and 0 skips the poll; -1 means that no timer is set.
        if (due >= 0 && due < wait) wait = static_cast<int>(due);
        if (wait > 0) curl_multi_poll(Multi(mMulti), nullptr, 0, wait, nullptr);
    }
}

void WebRequestDriver::Execute(std::vector<Command>& commands) {
    for (Command& c : commands) {
        switch (c.kind) {
            case Command::Kind::Add: Begin(c.transfer); break;
            case Command::Kind::Remove: {
                Transfer& t = *c.transfer;
                if (t.waiting) {
                    auto& line = t.queue->mWaiting;
                    line.erase(std::remove(line.begin(), line.end(), c.transfer), line.end());
                    t.waiting = false;
                    t.ReleaseHandle();
                    break;
                }
                auto it = mRunning.find(t.curl);
                if (it == mRunning.end()) break;  // ended already
                curl_multi_remove_handle(Multi(mMulti), static_cast<CURL*>(it->first));
                it->second->ReleaseHandle();
                mRunning.erase(it);
                if (t.queue) Release(*t.queue);
                break;
            }
            case Command::Kind::Reset: {
                // The connection pool belongs to the multi handle: a fresh handle starts with none.
                CURLM* old = nullptr;
                if (mRunning.empty()) {
                    CURLM* fresh = nullptr;
                    try {
                        fresh = NewMulti();
                    } catch (const std::exception&) {
                    }
                    if (fresh) {
                        std::lock_guard<std::mutex> lock(mLock);
                        old = Multi(mMulti);
                        mMulti = fresh;
                    }
                }
                if (old) curl_multi_cleanup(old);
                {
                    std::lock_guard<std::mutex> lock(mLock);
                    ++mResets;
                }
                mEnded.notify_all();
                break;
            }
        }
    }
}

void WebRequestDriver::Begin(const std::shared_ptr<Transfer>& transfer) {
    Transfer& t = *transfer;
    if (t.queue && !t.waiting) {
        if (t.queue->mRunning >= t.queue->limit()) {
            t.waiting = true;
            t.queue->mWaiting.push_back(transfer);
            return;
        }
    }
    t.waiting = false;
    if (t.queue) ++t.queue->mRunning;
    // The download file is made here, as the transfer starts, not on the main thread.
    if (!t.filePath.empty() && !t.OpenFile()) {
        End(transfer, CURLE_OK);
        return;
    }
    t.lastActivity = std::chrono::steady_clock::now();
    CURLMcode rc = curl_multi_add_handle(Multi(mMulti), static_cast<CURL*>(t.curl));
    if (rc != CURLM_OK) {
        t.stopReason = std::string("Cannot start a web request: ") + curl_multi_strerror(rc);
        End(transfer, CURLE_OK);
        return;
    }
    mRunning[t.curl] = transfer;
}

// Gives one place back and fills what the limit now allows. With 2 running and the limit raised
// from 2 to 4, one end leaves 1 and up to 3 waiting transfers start. With 4 running and the limit
// cut to 2, one end leaves 3 and none starts.
void WebRequestDriver::Release(TransferQueue& queue) {
    --queue.mRunning;
    while (!queue.mWaiting.empty() && queue.mRunning < queue.limit()) {
        std::shared_ptr<Transfer> next = queue.mWaiting.front();
        queue.mWaiting.pop_front();
        next->waiting = false;
        Begin(next);
    }
}

void WebRequestDriver::Collect() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(mMulti), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = mRunning.find(msg->easy_handle);
        if (it == mRunning.end()) continue;
        // The copy keeps the transfer alive when End erases its map entry. The result is passed by
        // value, as `msg` is no longer valid once the handle has left the multi handle.
        std::shared_ptr<Transfer> transfer = it->second;
        End(transfer, msg->data.result);
    }
}

// lastActivity needs no lock: the callbacks that set it run inside curl_multi_perform on this same
// thread. A timeout of 0 turns the guard off for that transfer.
void WebRequestDriver::ApplyStallGuard() {
    auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<Transfer>> stalled;
    for (auto& [easy, transfer] : mRunning)
        if (transfer->stallTimeout.count() > 0 && now - transfer->lastActivity >= transfer->stallTimeout)
            stalled.push_back(transfer);
    for (auto& transfer : stalled) {
        transfer->stopReason = StallMessage(transfer->stallTimeout);
        End(transfer, CURLE_OK);
    }
}

// The place in the group is passed on before the file is flushed and closed, so the next transfer
// is already added by then. `transfer` must not refer to an entry of mRunning, because that entry
// is erased here.
void WebRequestDriver::End(const std::shared_ptr<Transfer>& transfer, int curlCode) {
    Transfer& t = *transfer;
    CURL* curl = static_cast<CURL*>(t.curl);
    bool wasRunning = curl && mRunning.erase(curl);
    if (wasRunning) curl_multi_remove_handle(Multi(mMulti), curl);
    // Added and refused by the multi handle counts as having run.
    if (t.queue && (wasRunning || !t.waiting)) Release(*t.queue);
    long code = 0;
    if (curl) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    {
        // Cancel takes the same lock. If it came first, nothing is reported; if it comes later,
        // the file is already closed and Hand no longer finds the request.
        std::lock_guard<std::mutex> guard(t.lock);
        if (t.cancelled) {
            t.ReleaseHandle();
            return;  // the main thread gave it up and heard its end already
        }
        t.Conclude(curlCode, code);
    }
    // Done before the transfer goes on mDone, because from then on the main thread may read and
    // drop it.
    t.ReleaseHandle();
    {
        std::lock_guard<std::mutex> lock(mLock);
        mDone.push_back(transfer);
    }
    mEnded.notify_all();
}

}  // namespace engine::net
