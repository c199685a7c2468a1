// net: web requests over one libcurl multi handle. The transfers run on the network thread of
// WebRequestDriver, beside the frames and at the network's pace; the frame loop only hears of
// their ends, once per frame, on the main thread. Connections are kept alive and, where the
// server offers HTTP/2, requests to it share one connection.
// GET and URL-encoded form POST over absolute http, https and file URLs only; a stall guard ends
// a transfer that receives nothing for a while; TLS peers are verified. A body can go to a file
// as it arrives and have a size limit. A staged task waits for one with
//   auto req = WebRequest::Get(url); co_await req->SendWebRequest();
// Requests live on the main thread: create, send, read and drop them there.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Co.h"

namespace engine::net {

struct Transfer;
class TransferQueue;

// Fields of a URL-encoded form, sent in this order.
using WebForm = std::vector<std::pair<std::string, std::string>>;

class WebRequest : public IAsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(const std::string& url);
    static std::shared_ptr<WebRequest> Post(const std::string& url, const WebForm& form);
    // "a=1&b=x%20y": names and values percent-encoded.
    static std::string EncodeForm(const WebForm& form);

    // A transfer that receives nothing for this long ends as a network error. Applies to
    // requests made afterwards.
    static void SetDefaultStallTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds DefaultStallTimeout();
    // A transfer slower than `bytesPerSecond` over `window` ends as a network error, so a server
    // that drips its answer cannot hold a request for hours (0 bytes: no limit). Applies to
    // requests made afterwards.
    static void SetDefaultMinimumRate(long bytesPerSecond, std::chrono::seconds window);
    // The hosts, besides a request's own, that a redirect may lead to (a CDN the configuration
    // names). Any other host, and https to http, ends the transfer as a network error. Applies
    // to requests sent afterwards.
    static void SetRedirectHosts(std::vector<std::string> hosts);
    static std::vector<std::string> RedirectHosts();
    // A PEM file of the certificates https servers are checked against instead of the system's
    // (a developer's own server with a self-made certificate); peer and host are still verified.
    // Empty: the system's. Starts as the environment's "LUMEN_CA_FILE". Applies to requests
    // sent afterwards.
    static void SetCaFile(std::string path);
    static std::string CaFile();
    // True for an absolute http, https or file URL, the only ones ever requested.
    static bool IsRequestableUrl(const std::string& url);

    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return mUrl; }
    const std::string& method() const { return mMethod; }
    void SetRequestHeader(const std::string& name, const std::string& value);
    void SetStallTimeout(std::chrono::milliseconds timeout) { mStallTimeout = timeout; }
    // A body longer than this (announced or as it arrives) stops the transfer as a network
    // error; 0 sets no limit. Set before sending.
    void SetMaxBytes(uint64_t limit) { mMaxBytes = limit; }
    // The body goes to this file as it arrives (created or emptied when the transfer starts, by
    // the network thread, with its folder when that is missing) instead of text(); the caller
    // removes it after a failure. Set before sending.
    void SetDownloadFile(std::string path) { mFilePath = std::move(path); }
    // Whether a kept download file is flushed to disk before the request ends (on by default).
    // A caller that stores many files and flushes them together turns it off; the write-back of
    // each file still starts as it ends.
    void SetDownloadFileSync(bool sync) { mSyncFile = sync; }
    const std::string& downloadFile() const { return mFilePath; }
    // A download file cut off by a dropped connection or a killed process is continued: the
    // response's validator (its ETag, else its Last-Modified) is kept beside the file in
    // `<file>.validator`, and a later request for that file asks for the missing bytes only
    // (Range, guarded by If-Range); a server whose file changed meanwhile sends it whole, and the
    // file starts again, as does one already `wholeSize` bytes long or longer (0: any length
    // continues). A transfer that ends well removes the validator itself; the caller removes the
    // file once it is stored or given up, and both after a failure. Set before sending.
    void SetResumable(bool resumable, uint64_t wholeSize = 0) {
        mResumable = resumable;
        mWholeSize = wholeSize;
    }
    static std::string ValidatorPath(const std::string& downloadFile) { return downloadFile + ".validator"; }
    // The bytes the file held before this transfer continued it; 0 when it was fetched whole.
    uint64_t resumedFrom() const { return mResumedFrom; }
    // Runs the transfer within the group's limit of transfers at once. Set before sending.
    void SetTransferQueue(std::shared_ptr<TransferQueue> queue) { mQueue = std::move(queue); }

    // Starts the transfer (once; later calls only wait) and answers the wait for its end.
    WaitAwaiter SendWebRequest();
    // Ends a running transfer as a network error ("Request aborted").
    void Abort();
    // Ends the transfer and frees its connection handle; the results read so far stay.
    void Dispose();

    bool isDone() const override { return mDone; }
    bool isNetworkError() const { return mNetworkError; }
    bool isHttpError() const { return mHttpError; }
    // Empty on success; the transport's message, or the HTTP status line ("HTTP/1.1 404 Not Found").
    const std::string& error() const { return mError; }
    // HTTP status; 0 for file URLs and before a response arrived.
    long responseCode() const { return mResponseCode; }
    // 0..1 of the announced body length; 0 while the length is unknown, 1 once done.
    float downloadProgress() const;
    // Body bytes received so far (in text() or in the download file).
    uint64_t downloadedBytes() const;
    const std::string& text() const { return mBody; }
    std::span<const uint8_t> bytes() const { return {reinterpret_cast<const uint8_t*>(mBody.data()), mBody.size()}; }

private:
    friend class WebRequestDriver;
    struct Private {};

public:
    WebRequest(Private, std::string method, std::string url);

private:
    void Start();
    // Takes the results of the ended transfer (on the main thread, from the driver's pump).
    void Finish();
    void FailNetwork(std::string message);
    // Stops the transfer (its file closed and left to the caller) and lets the network thread
    // drop it.
    void Cancel();

    std::string mMethod;
    std::string mUrl;
    std::string mPostBody;
    std::vector<std::string> mHeaders;
    std::chrono::milliseconds mStallTimeout;
    // What the network thread works on while the transfer runs; shared, so that a request
    // dropped meanwhile leaves it valid until that thread lets go.
    std::shared_ptr<Transfer> mTransfer;

    bool mStarted = false;
    bool mDone = false;
    bool mNetworkError = false;
    bool mHttpError = false;
    long mResponseCode = 0;
    int64_t mExpectedLength = -1;
    std::string mError;
    std::string mBody;
    uint64_t mMaxBytes = 0;
    uint64_t mReceived = 0;
    std::string mFilePath;
    bool mSyncFile = true;
    bool mResumable = false;
    uint64_t mWholeSize = 0;
    uint64_t mResumedFrom = 0;
    long mMinimumRate = 0;
    long mSlowWindow = 0;
    std::shared_ptr<TransferQueue> mQueue;
};

}  // namespace engine::net
