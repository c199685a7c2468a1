#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/net/WebRequestDriver.h"

namespace engine::net {
namespace {

std::chrono::milliseconds gDefaultStall{30'000};

// Bodies from a server that announces a huge length are not reserved up front beyond this.
constexpr int64_t MAX_RESERVE = 64 * 1024 * 1024;
constexpr long MAX_REDIRECTS = 16;

CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }

template <class T>
void SetOption(CURL* curl, CURLoption option, T value) {
    CURLcode rc = curl_easy_setopt(curl, option, value);
    if (rc != CURLE_OK) throw std::runtime_error(std::string("Web request setup failed: ") + curl_easy_strerror(rc));
}

std::string TrimLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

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

std::chrono::milliseconds WebRequest::DefaultStallTimeout() { return gDefaultStall; }

WebRequest::WebRequest(Private, std::string method, std::string url)
    : mMethod(std::move(method)), mUrl(std::move(url)), mStallTimeout(gDefaultStall) {}

WebRequest::~WebRequest() {
    CloseFile(false);
    ReleaseHandle();
}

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
    if (!mFilePath.empty()) {
        mFile = ::open(mFilePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (mFile < 0) {
            FailNetwork("Cannot write " + mFilePath + ": " + std::strerror(errno));
            return;
        }
    }
    CURL* curl = curl_easy_init();
    if (!curl) throw std::runtime_error("Cannot create a web request for " + mUrl);
    mCurl = curl;
    try {
        SetOption(curl, CURLOPT_URL, mUrl.c_str());
        SetOption(curl, CURLOPT_PRIVATE, static_cast<void*>(this));
        SetOption(curl, CURLOPT_NOSIGNAL, 1L);
        // Only what the host serves itself from: a redirect never leads to a local file.
        SetOption(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
        SetOption(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        SetOption(curl, CURLOPT_FOLLOWLOCATION, 1L);
        SetOption(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
        SetOption(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        SetOption(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        SetOption(curl, CURLOPT_TCP_KEEPALIVE, 1L);
        SetOption(curl, CURLOPT_USERAGENT, "Lumen");
        SetOption(curl, CURLOPT_ERRORBUFFER, mErrorBuffer);
        SetOption(curl, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
        SetOption(curl, CURLOPT_WRITEDATA, static_cast<void*>(this));
        SetOption(curl, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
        SetOption(curl, CURLOPT_HEADERDATA, static_cast<void*>(this));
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
        mHeaderList = list;
        if (list) SetOption(curl, CURLOPT_HTTPHEADER, list);
        mLastActivity = std::chrono::steady_clock::now();
        WebRequestDriver::Instance().Add(this);
    } catch (...) {
        ReleaseHandle();
        throw;
    }
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    size_t n = size * count;
    request->mLastActivity = std::chrono::steady_clock::now();
    const uint64_t limit = request->mMaxBytes;
    if (request->mExpectedLength < 0) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(Easy(request->mCurl), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
            length >= 0) {
            request->mExpectedLength = length;
            if (limit > 0 && static_cast<uint64_t>(length) > limit) return request->StopTooLarge();
            if (request->mFile < 0)
                request->mBody.reserve(static_cast<size_t>(std::min<int64_t>(length, MAX_RESERVE)));
        } else {
            request->mExpectedLength = 0;  // unknown: progress stays 0 until done
        }
    }
    if (limit > 0 && request->mReceived + n > limit) return request->StopTooLarge();
    if (request->mFile >= 0) {
        const char* bytes = data;
        size_t left = n;
        while (left > 0) {
            ssize_t wrote = ::write(request->mFile, bytes, left);
            if (wrote < 0) {
                if (errno == EINTR) continue;
                request->mStopReason = "Cannot write " + request->mFilePath + ": " + std::strerror(errno);
                return 0;
            }
            bytes += wrote;
            left -= static_cast<size_t>(wrote);
        }
    } else {
        request->mBody.append(data, n);
    }
    request->mReceived += n;
    return n;
}

size_t WebRequest::StopTooLarge() {
    mStopReason = "Response too large: more than " + std::to_string(mMaxBytes) + " bytes";
    return 0;  // anything but the size given ends the transfer
}

void WebRequest::RestartBody() {
    mExpectedLength = -1;
    mReceived = 0;
    mBody.clear();
    if (mFile >= 0) {
        if (::ftruncate(mFile, 0) != 0 || ::lseek(mFile, 0, SEEK_SET) != 0)
            mStopReason = "Cannot write " + mFilePath + ": " + std::strerror(errno);
    }
}

void WebRequest::CloseFile(bool keep) {
    if (mFile < 0) return;
    // A file that is to stay is on disk before the caller renames it into place.
    bool ok = !keep || ::fsync(mFile) == 0;
    int error = errno;
    if (::close(mFile) != 0 && ok) {
        ok = false;
        error = errno;
    }
    mFile = -1;
    if (keep && !ok && !mNetworkError) {
        mNetworkError = true;
        mError = "Cannot write " + mFilePath + ": " + std::strerror(error);
    }
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    size_t n = size * count;
    request->mLastActivity = std::chrono::steady_clock::now();
    std::string line(data, n);
    // After a redirect the last status line is the one that counts.
    if (line.rfind("HTTP/", 0) == 0) {
        request->mStatusLine = TrimLineEnd(std::move(line));
        request->RestartBody();
    }
    return n;
}

void WebRequest::Finish(int curlCode) {
    CURL* curl = Easy(mCurl);
    long code = 0;
    if (curl) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    mResponseCode = code;
    if (!mStopReason.empty()) {
        mNetworkError = true;
        mError = mStopReason;
    } else if (curlCode != CURLE_OK) {
        mNetworkError = true;
        mError = mErrorBuffer[0] ? std::string(mErrorBuffer) : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    } else if (code >= 400) {
        mHttpError = true;
        mError = mStatusLine.empty() ? "HTTP " + std::to_string(code) : mStatusLine;
    }
    mDone = true;
    CloseFile(!mNetworkError && !mHttpError);
    ReleaseHandle();
}

void WebRequest::FailNetwork(std::string message) {
    mNetworkError = true;
    mHttpError = false;
    mError = std::move(message);
    mDone = true;
    CloseFile(false);
    ReleaseHandle();
}

void WebRequest::Abort() {
    if (mStarted && !mDone) FailNetwork("Request aborted");
}

void WebRequest::Dispose() {
    Abort();
    ReleaseHandle();
}

void WebRequest::ReleaseHandle() {
    if (mCurl) {
        WebRequestDriver::Instance().Remove(this);
        curl_easy_cleanup(Easy(mCurl));
        mCurl = nullptr;
    }
    if (mHeaderList) {
        curl_slist_free_all(static_cast<curl_slist*>(mHeaderList));
        mHeaderList = nullptr;
    }
}

float WebRequest::downloadProgress() const {
    if (mDone) return 1.0f;
    if (mExpectedLength <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(mReceived) / static_cast<double>(mExpectedLength)));
}

}  // namespace engine::net
