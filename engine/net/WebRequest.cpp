#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/net/CurlLibrary.h"
#include "engine/net/Transfer.h"
#include "engine/net/WebRequestDriver.h"

namespace engine::net {
namespace {

std::chrono::milliseconds gDefaultStall{30'000};
// Lenient enough for any real network, strict enough that a server sending a byte a second
// fails within half a minute.
long gMinimumRate = 256;
std::chrono::seconds gSlowWindow{30};
std::mutex gRedirectLock;
std::vector<std::string> gRedirectHosts;
std::mutex gCaLock;
std::optional<std::string> gCaFile;

// Bodies from a server that announces a huge length are not reserved up front beyond this.
constexpr int64_t MAX_RESERVE = 64 * 1024 * 1024;
constexpr long MAX_REDIRECTS = 16;
// Bytes the transport reads from a socket at once: fewer, larger steps for big files.
constexpr long RECEIVE_BUFFER = 64 * 1024;

CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }

// curl_easy_setopt is variadic and converts nothing, so the value must already have the type the
// option expects: 1L for a long option, curl_off_t for a _LARGE one.
template <class T>
void SetOption(CURL* curl, CURLoption option, T value) {
    CURLcode rc = curl_easy_setopt(curl, option, value);
    if (rc != CURLE_OK) throw std::runtime_error(std::string("Web request setup failed: ") + curl_easy_strerror(rc));
}

// Header lines arrive with their line end, and an HTTP/2 status line has no reason phrase: "HTTP/2
// 404 \r\n" becomes "HTTP/2 404".
std::string TrimLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
}

// A prefix test that folds only the URL's letters, so `scheme` has to be given in lower case.
bool HasScheme(const std::string& url, const char* scheme) {
    size_t n = std::strlen(scheme);
    if (url.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

// The transport's callbacks, on the network thread.

size_t StopTooLarge(Transfer& t) {
    t.stopReason = "Response too large: more than " + std::to_string(t.maxBytes) + " bytes";
    return 0;  // anything but the size given ends the transfer
}

size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    size_t n = size * count;
    t.lastActivity = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> guard(t.lock);
    if (t.cancelled) return 0;
    const uint64_t limit = t.maxBytes;
    if (t.expectedLength.load(std::memory_order_relaxed) < 0) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(Easy(t.curl), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
            t.expectedLength = length;
            if (limit > 0 && static_cast<uint64_t>(length) > limit) return StopTooLarge(t);
            if (t.file < 0 && t.filePath.empty())
                t.body.reserve(static_cast<size_t>(std::min<int64_t>(length, MAX_RESERVE)));
        } else {
            t.expectedLength = 0;  // unknown: progress stays 0 until done
        }
    }
    if (limit > 0 && t.received.load(std::memory_order_relaxed) + n > limit) return StopTooLarge(t);
    if (t.bodyPending && !t.StartBody()) return 0;
    return t.Keep(data, n) ? n : 0;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of a header line "Name: value" when its name is `name` (lower case).
bool HeaderValue(const std::string& line, const char* name, std::string& value) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || Lower(line.substr(0, colon)) != name) return false;
    size_t from = line.find_first_not_of(" \t", colon + 1);
    value = from == std::string::npos ? std::string() : TrimLineEnd(line.substr(from));
    return true;
}

// Scheme and host of `target` read relative to `base`; false when it is no URL.
bool SchemeAndHost(const std::string& base, const std::string& target, std::string& scheme, std::string& host) {
    CURLU* url = curl_url();
    if (!url) return false;
    bool ok = curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
              curl_url_set(url, CURLUPART_URL, target.c_str(), 0) == CURLUE_OK;
    char* s = nullptr;
    char* h = nullptr;
    ok = ok && curl_url_get(url, CURLUPART_SCHEME, &s, 0) == CURLUE_OK &&
         curl_url_get(url, CURLUPART_HOST, &h, 0) == CURLUE_OK;
    if (ok) {
        scheme = Lower(s);
        host = Lower(h);
    }
    curl_free(s);
    curl_free(h);
    curl_url_cleanup(url);
    return ok;
}

// A redirect may keep to the request's host or go to a listed one, and never from https to http.
bool RefuseRedirect(Transfer& t, const std::string& location) {
    char* current = nullptr;
    if (curl_easy_getinfo(Easy(t.curl), CURLINFO_EFFECTIVE_URL, &current) != CURLE_OK || !current) current = t.url.data();
    std::string fromScheme, fromHost, toScheme, toHost;
    if (!SchemeAndHost(current, current, fromScheme, fromHost) || !SchemeAndHost(current, location, toScheme, toHost)) {
        t.stopReason = "Refused redirect to '" + location + "': not a URL";
        return true;
    }
    if (fromScheme == "https" && toScheme != "https") {
        t.stopReason = "Refused redirect from https to " + toScheme + ": " + location;
        return true;
    }
    if (toHost != t.originHost &&
        std::find(t.redirectHosts.begin(), t.redirectHosts.end(), toHost) == t.redirectHosts.end()) {
        t.stopReason = "Refused redirect to another host, " + toHost + ": " + location;
        return true;
    }
    return false;
}

size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    size_t n = size * count;
    t.lastActivity = std::chrono::steady_clock::now();
    std::string line(data, n);
    std::string value;
    // After a redirect the last status line is the one that counts: the body starts again, and
    // the file with it (at its first byte, which tells a resumed answer from a whole one).
    if (line.rfind("HTTP/", 0) == 0) {
        t.statusLine = TrimLineEnd(std::move(line));
        size_t space = t.statusLine.find(' ');
        t.status = space == std::string::npos ? 0 : std::atol(t.statusLine.c_str() + space + 1);
        t.etag.clear();
        t.lastModified.clear();
        t.contentRange.clear();
        std::lock_guard<std::mutex> guard(t.lock);
        t.expectedLength = -1;
        t.received = 0;
        t.body.clear();
        t.bodyPending = true;
    } else if (HeaderValue(line, "location", value)) {
        if (t.status >= 300 && t.status < 400 && RefuseRedirect(t, value)) return 0;
    } else if (HeaderValue(line, "etag", value)) {
        t.etag = value;
    } else if (HeaderValue(line, "last-modified", value)) {
        t.lastModified = value;
    } else if (HeaderValue(line, "content-range", value)) {
        t.contentRange = value;
    }
    return n;
}

}  // namespace

Transfer::~Transfer() {
    {
        std::lock_guard<std::mutex> guard(lock);
        CloseFile(false);
    }
    ReleaseHandle();
}

bool Transfer::OpenFile() {
    std::lock_guard<std::mutex> guard(lock);
    if (cancelled || file >= 0) return true;
    // What a cut-off transfer of this file left, and the answer it came from.
    std::string validator;
    if (!validatorPath.empty()) {
        std::ifstream in(validatorPath);
        std::getline(in, validator);
        struct stat st {};
        if (!validator.empty() && ::stat(filePath.c_str(), &st) == 0 && st.st_size > 0 &&
            (wholeSize == 0 || static_cast<uint64_t>(st.st_size) < wholeSize))
            resumeFrom = static_cast<uint64_t>(st.st_size);
    }
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (resumeFrom > 0 ? 0 : O_TRUNC);
    file = ::open(filePath.c_str(), flags, 0644);
    if (file < 0 && errno == ENOENT) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(filePath).parent_path(), ec);
        file = ::open(filePath.c_str(), flags, 0644);
    }
    if (file < 0) {
        stopReason = "Cannot write " + filePath + ": " + std::strerror(errno);
        return false;
    }
    if (resumeFrom > 0 && ::lseek(file, 0, SEEK_END) != static_cast<off_t>(resumeFrom)) resumeFrom = 0;
    if (resumeFrom == 0 || !curl) return true;
    curl_slist* list = static_cast<curl_slist*>(headerList);
    for (const std::string& header : {"Range: bytes=" + std::to_string(resumeFrom) + "-", "If-Range: " + validator}) {
        curl_slist* grown = curl_slist_append(list, header.c_str());
        if (!grown) {
            headerList = list;
            stopReason = "Cannot set the headers of a web request";
            return false;
        }
        list = grown;
    }
    headerList = list;
    if (curl_easy_setopt(Easy(curl), CURLOPT_HTTPHEADER, list) != CURLE_OK) {
        stopReason = "Cannot set the headers of a web request";
        return false;
    }
    return true;
}

bool Transfer::Keep(const char* bytes, size_t n) {
    if (file >= 0) {
        // write may take only a part: when 40000 of 65536 bytes are written, 25536 are left for
        // the next turn. EINTR means a signal came before anything was written, so the same call
        // is repeated.
        for (size_t left = n; left > 0;) {
            ssize_t wrote = ::write(file, bytes, left);
            if (wrote < 0) {
                if (errno == EINTR) continue;
                stopReason = "Cannot write " + filePath + ": " + std::strerror(errno);
                return false;
            }
            bytes += wrote;
            left -= static_cast<size_t>(wrote);
        }
    } else {
        body.append(bytes, n);
    }
    // A load and a store do instead of an atomic add, because writers hold `lock`; the main thread
    // reads the value only as a counter, so relaxed order is enough.
    received.store(received.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
    return true;
}

bool Transfer::StartBody() {
    bodyPending = false;
    if (file < 0) return true;
    // "206" continuing exactly where the file ends: append. Anything else is the whole body.
    const std::string expected = "bytes " + std::to_string(resumeFrom) + "-";
    if (!(resumeFrom > 0 && status == 206 && contentRange.rfind(expected, 0) == 0)) {
        resumeFrom = 0;
        if (::ftruncate(file, 0) != 0 || ::lseek(file, 0, SEEK_SET) != 0) {
            stopReason = "Cannot write " + filePath + ": " + std::strerror(errno);
            return false;
        }
    }
    if (validatorPath.empty()) return true;
    // A weak ETag cannot guard a range; the date then does.
    std::string validator = !etag.empty() && etag.rfind("W/", 0) != 0 ? etag : lastModified;
    if (status != 200 && status != 206) validator.clear();
    if (validator.empty()) {
        ::unlink(validatorPath.c_str());
        return true;
    }
    int fd = ::open(validatorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        validator += "\n";
        bool ok = ::write(fd, validator.data(), validator.size()) == static_cast<ssize_t>(validator.size());
        if (::close(fd) != 0 || !ok) ::unlink(validatorPath.c_str());
    }
    return true;
}

void Transfer::Conclude(int curlCode, long status) {
    // An answer without a body still replaces what a resumable file held.
    if (bodyPending && !local && curlCode == CURLE_OK && status < 400 && stopReason.empty()) StartBody();
    responseCode = status;
    if (!stopReason.empty()) {
        networkError = true;
        error = stopReason;
    } else if (curlCode != CURLE_OK) {
        networkError = true;
        error = errorBuffer[0] ? std::string(errorBuffer) : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    } else if (status >= 400) {
        httpError = true;
        error = statusLine.empty() ? "HTTP " + std::to_string(status) : statusLine;
    }
    const bool whole = CloseFile(!networkError && !httpError) && !networkError && !httpError;
    // A body that arrived whole is resumed no more: its validator goes here, on this thread.
    if (whole && !validatorPath.empty()) ::unlink(validatorPath.c_str());
}

bool Transfer::CloseFile(bool keep) {
    if (file < 0) return true;
    bool ok = true;
    int failure = 0;
    if (keep) {
        // A file that is to stay is on disk before the caller renames it into place, or, for a
        // caller that flushes many at once, at least on its way there.
        if (syncFile) {
            ok = ::fsync(file) == 0;
        } else {
            ::sync_file_range(file, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
        // Saved before close can overwrite errno. After a successful fsync the value may be stale,
        // but it is used only when `ok` is false.
        failure = errno;
    }
    if (::close(file) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    file = -1;
    if (keep && !ok) {
        networkError = true;
        httpError = false;
        error = "Cannot write " + filePath + ": " + std::strerror(failure);
    }
    return ok;
}

// The easy handle goes first because it refers to the header list. Both pointers are cleared, so
// the destructor can call this again after the network thread did.
void Transfer::ReleaseHandle() {
    if (curl) {
        curl_easy_cleanup(Easy(curl));
        curl = nullptr;
    }
    if (headerList) {
        curl_slist_free_all(static_cast<curl_slist*>(headerList));
        headerList = nullptr;
    }
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    return std::make_shared<WebRequest>(Private{}, "GET", url);
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const WebForm& form) {
    auto request = std::make_shared<WebRequest>(Private{}, "POST", url);
    request->mPostBody = EncodeForm(form);
    return request;
}

std::string WebRequest::EncodeForm(const WebForm& form) {
    auto escape = [](const std::string& text) {
        // A length of 0 makes libcurl measure the text itself, which gives 0 again for an empty
        // string, so an empty value is sent as "name=". The result is libcurl's memory and goes
        // back through curl_free.
        char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
        if (!escaped) throw std::runtime_error("Cannot encode a form field");
        std::string out(escaped);
        curl_free(escaped);
        return out;
    };
    std::string body;
    for (const auto& [name, value] : form) {
        if (!body.empty()) body += '&';
        body += escape(name) + "=" + escape(value);
    }
    return body;
}

bool WebRequest::IsRequestableUrl(const std::string& url) {
    // A local file is read without the network library: "file:///path" or
    // "file://localhost/path".
    if (HasScheme(url, "file:")) {
        size_t at = std::strlen("file://");
        if (!HasScheme(url, "file://")) return false;
        if (url.size() >= at + 10 && HasScheme(url.substr(at), "localhost/")) at += 9;
        return url.size() > at && url[at] == '/';
    }
    // Parsed the way the transport will read it, without its habit of guessing a scheme for a
    // bare host or path.
    CURLU* parsed = curl_url();
    if (!parsed) return false;
    bool ok = false;
    if (!url.empty() && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme) {
            std::string s(scheme);
            if (s == "file") {
                ok = true;
            } else if (s == "http" || s == "https") {
                // "http:///x" would be read as host "x": a host must follow the slashes at once.
                size_t slashes = url.find("://");
                char* host = nullptr;
                ok = slashes == s.size() && url.size() > slashes + 3 && url[slashes + 3] != '/' &&
                     curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
                curl_free(host);
            }
        }
        curl_free(scheme);
    }
    curl_url_cleanup(parsed);
    return ok;
}

void WebRequest::SetDefaultStallTimeout(std::chrono::milliseconds timeout) { gDefaultStall = timeout; }

void WebRequest::SetDefaultMinimumRate(long bytesPerSecond, std::chrono::seconds window) {
    gMinimumRate = std::max(0L, bytesPerSecond);
    gSlowWindow = std::max(std::chrono::seconds(1), window);
}

void WebRequest::SetRedirectHosts(std::vector<std::string> hosts) {
    for (auto& host : hosts) host = Lower(host);
    std::lock_guard<std::mutex> guard(gRedirectLock);
    gRedirectHosts = std::move(hosts);
}

std::vector<std::string> WebRequest::RedirectHosts() {
    std::lock_guard<std::mutex> guard(gRedirectLock);
    return gRedirectHosts;
}

void WebRequest::SetCaFile(std::string path) {
    std::lock_guard<std::mutex> guard(gCaLock);
    gCaFile = std::move(path);
}

std::string WebRequest::CaFile() {
    std::lock_guard<std::mutex> guard(gCaLock);
    if (!gCaFile) {
        const char* value = std::getenv("LUMEN_CA_FILE");
        gCaFile = value ? value : "";
    }
    return *gCaFile;
}

std::chrono::milliseconds WebRequest::DefaultStallTimeout() { return gDefaultStall; }

WebRequest::WebRequest(Private, std::string method, std::string url)
    : mMethod(std::move(method)),
      mUrl(std::move(url)),
      mStallTimeout(gDefaultStall),
      mMinimumRate(gMinimumRate),
      mSlowWindow(static_cast<long>(gSlowWindow.count())) {}

// The driver keeps a plain pointer to a running request, so it has to be taken off there before
// the memory goes.
WebRequest::~WebRequest() { Cancel(); }

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (mStarted) throw std::logic_error("SetRequestHeader: the request to " + mUrl + " was already sent");
    mHeaders.push_back(name + ": " + value);
}

WaitAwaiter WebRequest::SendWebRequest() {
    if (!mStarted) Start();
    return Wait::For(shared_from_this());
}

void WebRequest::Start() {
    mStarted = true;
    if (!IsRequestableUrl(mUrl)) {
        FailNetwork("Refused URL '" + mUrl + "': only absolute http, https and file URLs are requested");
        return;
    }
    auto transfer = std::make_shared<Transfer>();
    Transfer& t = *transfer;
    t.url = mUrl;
    t.maxBytes = mMaxBytes;
    t.filePath = mFilePath;
    t.syncFile = mSyncFile;
    t.stallTimeout = mStallTimeout;
    t.queue = mQueue;
    t.local = HasScheme(t.url, "file:");
    if (!mFilePath.empty() && mResumable && !t.local) {
        t.validatorPath = ValidatorPath(mFilePath);
        t.wholeSize = mWholeSize;
    }
    // A local read happens in the pump, on this thread: its file opens here.
    if (t.local && !t.filePath.empty() && !t.OpenFile()) {
        FailNetwork(t.stopReason);
        return;
    }
    t.minimumRate = mMinimumRate;
    t.slowWindow = mSlowWindow;
    t.redirectHosts = RedirectHosts();
    {
        std::string scheme;
        if (!t.local) SchemeAndHost(t.url, t.url, scheme, t.originHost);
    }
    t.lastActivity = std::chrono::steady_clock::now();
    if (t.local) {
        mTransfer = std::move(transfer);
        WebRequestDriver::Instance().Add(this);
        return;
    }
    CURL* curl = curl_easy_init();
    if (!curl) throw std::runtime_error("Cannot create a web request for " + mUrl);
    t.curl = curl;
    SetOption(curl, CURLOPT_URL, t.url.c_str());
    SetOption(curl, CURLOPT_PRIVATE, static_cast<void*>(&t));
    SetOption(curl, CURLOPT_NOSIGNAL, 1L);
    // Only what the host serves itself from: a redirect never leads to a local file.
    SetOption(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // From https, only https: a redirect cannot take the transfer off TLS.
    SetOption(curl, CURLOPT_REDIR_PROTOCOLS_STR, HasScheme(t.url, "https://") ? "https" : "http,https");
    if (t.minimumRate > 0) {
        SetOption(curl, CURLOPT_LOW_SPEED_LIMIT, t.minimumRate);
        SetOption(curl, CURLOPT_LOW_SPEED_TIME, t.slowWindow);
    }
    SetOption(curl, CURLOPT_FOLLOWLOCATION, 1L);
    SetOption(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    SetOption(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const std::string ca = CaFile(); !ca.empty()) SetOption(curl, CURLOPT_CAINFO, ca.c_str());
    SetOption(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    // HTTP/2 where a TLS server offers it (its handshake says so); requests started together
    // then wait for the first connection's handshake to learn whether they can share it instead
    // of each opening one. Plain http stays HTTP/1.1 on kept-alive connections, where such a
    // wait would last until a response arrives.
    SetOption(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    if (HasScheme(t.url, "https://")) SetOption(curl, CURLOPT_PIPEWAIT, 1L);
    SetOption(curl, CURLOPT_BUFFERSIZE, RECEIVE_BUFFER);
    SetOption(curl, CURLOPT_USERAGENT, "Lumen");
    SetOption(curl, CURLOPT_ERRORBUFFER, t.errorBuffer);
    SetOption(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    SetOption(curl, CURLOPT_WRITEDATA, static_cast<void*>(&t));
    SetOption(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    SetOption(curl, CURLOPT_HEADERDATA, static_cast<void*>(&t));
    if (mMethod == "POST") {
        SetOption(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(mPostBody.size()));
        SetOption(curl, CURLOPT_COPYPOSTFIELDS, mPostBody.c_str());
    }
    curl_slist* list = nullptr;
    for (const auto& header : mHeaders) {
        curl_slist* grown = curl_slist_append(list, header.c_str());
        if (!grown) {
            curl_slist_free_all(list);
            throw std::runtime_error("Cannot set the headers of a web request");
        }
        list = grown;
    }
    t.headerList = list;
    if (list) SetOption(curl, CURLOPT_HTTPHEADER, list);
    t.lastActivity = std::chrono::steady_clock::now();
    mTransfer = std::move(transfer);
    WebRequestDriver::Instance().Add(this);
}

void WebRequest::Finish() {
    Transfer& t = *mTransfer;
    mResponseCode = t.responseCode;
    mNetworkError = t.networkError;
    mHttpError = t.httpError;
    mError = t.error;
    mBody = std::move(t.body);
    mReceived = t.received.load();
    mExpectedLength = t.expectedLength.load();
    mResumedFrom = t.networkError || t.httpError ? 0 : t.resumeFrom;
    mDone = true;
    mTransfer.reset();
}

void WebRequest::FailNetwork(std::string message) {
    mNetworkError = true;
    mHttpError = false;
    mError = std::move(message);
    mDone = true;
    Cancel();
}

// The order matters. Once `cancelled` is set under the lock, the callbacks write nothing more and
// End reports nothing, so the file can be closed here. Remove finds the transfer through
// mTransfer, which is why the reset comes last. If the network thread is just writing or flushing
// the file, this waits for it.
void WebRequest::Cancel() {
    if (!mTransfer) return;
    {
        std::lock_guard<std::mutex> guard(mTransfer->lock);
        mTransfer->cancelled = true;
        mTransfer->CloseFile(false);
    }
    mReceived = mTransfer->received.load();
    WebRequestDriver::Instance().Remove(this);
    mTransfer.reset();
}

void WebRequest::Abort() {
    if (mStarted && !mDone) FailNetwork("Request aborted");
}

void WebRequest::Dispose() { Abort(); }

uint64_t WebRequest::downloadedBytes() const {
    return mTransfer ? mTransfer->received.load(std::memory_order_relaxed) : mReceived;
}

// Any end counts as 1, a failed one too. Before that, 300 of 1200 bytes give 0.25, and the cap
// holds if more arrives than was announced.
float WebRequest::downloadProgress() const {
    if (mDone) return 1.0f;
    if (!mTransfer) return 0.0f;
    int64_t expected = mTransfer->expectedLength.load(std::memory_order_relaxed);
    if (expected <= 0) return 0.0f;
    double received = static_cast<double>(mTransfer->received.load(std::memory_order_relaxed));
    return std::min(1.0f, static_cast<float>(received / static_cast<double>(expected)));
}

}  // namespace engine::net
