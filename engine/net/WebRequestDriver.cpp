#include "engine/net/WebRequestDriver.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/net/WebRequest.h"

namespace engine::net {
namespace {

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

bool gDriverAlive = false;

// Lives inside the frame hook; when the runtime drops its hooks, the driver learns that this
// runtime no longer pumps it.
struct HookGuard {
    const void* runtime;
    ~HookGuard() {
        if (gDriverAlive) WebRequestDriver::Instance().ForgetRuntime(runtime);
    }
};

std::string StallMessage(std::chrono::milliseconds timeout) {
    auto ms = timeout.count();
    std::string amount = ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
    return "Request stalled: nothing received for " + amount;
}

}  // namespace

WebRequestDriver& WebRequestDriver::Instance() {
    static WebRequestDriver driver;
    return driver;
}

WebRequestDriver::WebRequestDriver() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl failed to start");
    });
    mMulti = curl_multi_init();
    if (!mMulti) throw std::runtime_error("libcurl failed to create its transfer handle");
    gDriverAlive = true;
}

WebRequestDriver::~WebRequestDriver() {
    gDriverAlive = false;
    for (auto& [easy, request] : mActive) curl_multi_remove_handle(Multi(mMulti), static_cast<CURL*>(easy));
    mActive.clear();
    curl_multi_cleanup(Multi(mMulti));
}

void WebRequestDriver::Add(WebRequest* request) {
    CURLMcode rc = curl_multi_add_handle(Multi(mMulti), static_cast<CURL*>(request->mCurl));
    if (rc != CURLM_OK) throw std::runtime_error(std::string("Cannot start a web request: ") + curl_multi_strerror(rc));
    mActive[request->mCurl] = request;
    EnsureFrameHook();
}

void WebRequestDriver::Remove(WebRequest* request) {
    auto it = mActive.find(request->mCurl);
    if (it == mActive.end()) return;
    curl_multi_remove_handle(Multi(mMulti), static_cast<CURL*>(request->mCurl));
    mActive.erase(it);
}

void WebRequestDriver::CloseIdleConnections() {
    if (!mActive.empty() || mPumping) return;
    // The connection pool belongs to the multi handle: a fresh handle starts with none.
    CURLM* fresh = curl_multi_init();
    if (!fresh) return;
    curl_multi_cleanup(Multi(mMulti));
    mMulti = fresh;
}

void WebRequestDriver::ForgetRuntime(const void* runtime) { mHookedRuntimes.erase(runtime); }

void WebRequestDriver::EnsureFrameHook() {
    if (!Runtime::HasCurrent()) return;
    Runtime& runtime = Runtime::Current();
    if (mHookedRuntimes.count(&runtime)) return;
    auto guard = std::make_shared<HookGuard>(HookGuard{&runtime});
    // After Update, before the frame's task waits: a request that ends in this pump resumes its
    // task in the same frame.
    runtime.AddHook(Runtime::Phase::AfterUpdate, [guard] { WebRequestDriver::Instance().Pump(); });
    mHookedRuntimes.insert(&runtime);
}

void WebRequestDriver::Pump() {
    if (mActive.empty() || mPumping) return;
    mPumping = true;
    int running = 0;
    CURLMcode rc = curl_multi_perform(Multi(mMulti), &running);
    if (rc != CURLM_OK) {
        mPumping = false;
        throw std::runtime_error(std::string("Web requests failed: ") + curl_multi_strerror(rc));
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(mMulti), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = mActive.find(msg->easy_handle);
        if (it == mActive.end()) continue;
        it->second->Finish(msg->data.result);
    }
    auto now = std::chrono::steady_clock::now();
    std::vector<WebRequest*> stalled;
    for (auto& [easy, request] : mActive)
        if (request->mStallTimeout.count() > 0 && now - request->mLastActivity >= request->mStallTimeout)
            stalled.push_back(request);
    for (WebRequest* request : stalled) request->FailNetwork(StallMessage(request->mStallTimeout));
    mPumping = false;
}

void WebRequestDriver::Poll(int maxWaitMs) {
    if (mActive.empty()) return;
    Wait(maxWaitMs);
    Pump();
}

void WebRequestDriver::Wait(int maxWaitMs) {
    if (mActive.empty()) return;
    // A transfer due for work now (just added, a timer run out) needs no wait at all.
    long due = -1;
    curl_multi_timeout(Multi(mMulti), &due);
    if (due == 0) return;
    int wait = maxWaitMs < 0 ? 0 : maxWaitMs;
    if (due > 0 && due < wait) wait = static_cast<int>(due);
    curl_multi_poll(Multi(mMulti), nullptr, 0, wait, nullptr);
}

}  // namespace engine::net
