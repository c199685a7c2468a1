// net: the one libcurl multi handle behind every web request. The current runtime pumps it once a
// frame (a hook added with the first request); programs without a frame loop pump it themselves.
#pragma once
#include <cstddef>
#include <set>
#include <unordered_map>

namespace engine::net {

class WebRequest;

class WebRequestDriver {
public:
    static WebRequestDriver& Instance();
    ~WebRequestDriver();
    WebRequestDriver(const WebRequestDriver&) = delete;
    WebRequestDriver& operator=(const WebRequestDriver&) = delete;

    // Moves every transfer on as far as it can without waiting, finishes the ended ones and
    // applies the stall guard.
    void Pump();
    // Waits up to maxWaitMs for network activity, then pumps. Answers at once when nothing runs.
    void Poll(int maxWaitMs);
    // Only the wait of Poll: the transfers move on at the next pump.
    void Wait(int maxWaitMs);
    size_t ActiveCount() const { return mActive.size(); }
    // Closes the kept-alive connections of finished transfers (when none is running), e.g. before
    // the server they lead to goes away.
    void CloseIdleConnections();
    // Called by the hook's guard when a runtime drops its hooks.
    void ForgetRuntime(const void* runtime);

private:
    friend class WebRequest;
    WebRequestDriver();
    void Add(WebRequest* request);
    void Remove(WebRequest* request);
    void EnsureFrameHook();

    void* mMulti = nullptr;  // CURLM*
    std::unordered_map<void*, WebRequest*> mActive;  // easy handle -> request
    // Runtimes that carry our hook; a guard captured by the hook takes its runtime off the set
    // when that runtime throws its hooks away.
    std::set<const void*> mHookedRuntimes;
    bool mPumping = false;
};

}  // namespace engine::net
