// GameManager: version lists, the version check's stage, and the downloads and list commits that
// the version and patch checks share.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/net/TransferQueue.h"
#include "engine/net/WebRequest.h"
#include "host/core/AppConst.h"
#include "host/core/GameConfig.h"
#include "host/core/UtilLog.h"
#include "host/update/GameManager.h"
#include "host/update/ResumableDownload.h"
#include "host/update/UpdateTrust.h"
#include "host/update/detail/CachePathGuard.h"
#include "host/update/detail/CacheProbe.h"
#include "host/update/detail/DownloadQueue.h"
#include "host/update/detail/UpdateSession.h"
#include "host/util/UtilFile.h"

namespace lumen {
namespace fs = std::filesystem;
namespace {

// The part of `text` from `from` to the next `separator` (or the end), and where the next part
// begins: npos after the last.
std::string_view NextPart(std::string_view text, size_t& from, char separator) {
    const size_t at = text.find(separator, from);
    std::string_view part = text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    from = at == std::string_view::npos ? std::string_view::npos : at + 1;
    return part;
}

bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Decimal digits with an optional "+", white space around allowed (a carriage return left at
// the end of the line's last field among it).
uint64_t ParseSize(std::string_view text, const std::string& name) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsNumberSpace(text[begin])) ++begin;
    while (end > begin && IsNumberSpace(text[end - 1])) --end;
    if (begin < end && text[begin] == '+') ++begin;
    uint64_t value = 0;
    auto [stop, error] = std::from_chars(text.data() + begin, text.data() + end, value);
    if (begin == end || error != std::errc() || stop != text.data() + end)
        throw std::invalid_argument("Version list: the size of '" + name + "' is not a number: '" + std::string(text) + "'");
    return value;
}

// A float's shortest text, fixed from 1E-4 up to 1E+15 and scientific outside, as the log has
// always shown numbers.
std::string FloatText(float value) {
    char buffer[64];
    float magnitude = value < 0 ? -value : value;
    auto format = (magnitude == 0 || (magnitude >= 1e-4f && magnitude < 1e15f)) ? std::chars_format::fixed
                                                                                : std::chars_format::scientific;
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, format);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (format == std::chars_format::scientific) {
        size_t e = text.find('e');
        if (e != std::string::npos) text[e] = 'E';
    }
    return text;
}

// A frame stores at least this many ended files, and more while it has spent less than the budget.
constexpr size_t TAKEN_PER_FRAME = 16;
constexpr std::chrono::microseconds STORE_BUDGET{1500};

bool Failed(const engine::net::WebRequest& request) { return request.isNetworkError() || request.isHttpError(); }

// A file is stored only with the digest the list promises.
std::string DigestError(const std::string& expectedMd5, const std::string& actualMd5) {
    // Empty text means success, here and in the other functions that return an error text. The
    // digests are compared exactly, letter case included.
    if (actualMd5 == expectedMd5) return {};
    return "MD5 mismatch: the list says " + expectedMd5 + ", the file has " + actualMd5;
}

}  // namespace

void GameManager::DecodeVersionFile(const std::string& content, VersionDigests& dict, VersionSizes& size) {
    // Lines at every line feed, fields at every "|"; only the first three fields are read.
    const std::string_view text(content);
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    dict.reserve(dict.size() + lines);
    size.reserve(size.size() + lines);
    for (size_t from = 0; from != std::string_view::npos;) {
        const std::string_view line = NextPart(text, from, '\n');
        size_t field = 0;
        std::string name(NextPart(line, field, '|'));
        if (field == std::string_view::npos) {
            if (dict.Contains(name)) Util::Log("Same key name:" + name);
            continue;
        }
        const std::string_view digest = NextPart(line, field, '|');
        if (!dict.Set(name, std::string(digest))) Util::Log("Same key name:" + name);
        if (field != std::string_view::npos) size.Set(name, ParseSize(NextPart(line, field, '|'), name));
    }
}

void GameManager::CompareVersionFile(const VersionDigests& local, const VersionDigests& remote,
                                     std::vector<std::string>& files) {
    LocalListTrust trust;
    trust.written = fs::file_time_type::max();
    CompareVersionFile(local, remote, files, trust);
}

void GameManager::CompareVersionFile(const VersionDigests& local, const VersionDigests& remote,
                                     std::vector<std::string>& files, LocalListTrust& trust) {
    const std::string prefix = ScriptBundlePrefix();
    const std::string cache = AppConst::CachePath();
    CachePathGuard guard(cache);
    // First which entries are compared and where their files lie, in list order; then what the
    // cache holds for them, on all cores; then, in list order again, what stays, what goes and
    // what to fetch.
    struct Entry {
        const std::string* name = nullptr;
        const std::string* digest = nullptr;
        size_t item = SIZE_MAX;  // into `items`, for a file that may be there
    };
    std::vector<Entry> entries;
    entries.reserve(remote.size());
    std::vector<CacheProbe::Item> items;
    items.reserve(remote.size());
    for (const auto& [name, digest] : remote) {
        // Script bundles of the other word size are neither fetched nor compared.
        if (name.rfind("lua", 0) == 0 && name != "luaconfig.ab" && name.rfind(prefix, 0) != 0) continue;
        Entry& e = entries.emplace_back();
        e.name = &name;
        e.digest = &digest;
        auto path = guard.Resolve(name);
        if (!path) continue;
        const std::string* known = local.Find(name);
        e.item = items.size();
        CacheProbe::Item& item = items.emplace_back();
        item.path = std::move(*path);
        item.listed = known && *known == digest;
    }
    CacheProbe::Run(cache, items, trust.written);

    for (const Entry& e : entries) {
        if (e.item != SIZE_MAX) {
            CacheProbe::Item& item = items[e.item];
            if (item.found == CacheProbe::Found::Vouched) continue;
            if (item.found == CacheProbe::Found::Hashed) {
                if (item.error) std::rethrow_exception(item.error);
                if (item.md5 == *e.digest) {
                    trust.hashed.push_back(std::move(item.path));
                    continue;
                }
                fs::remove(item.path);
            }
        }
        files.push_back(*e.name);
    }
}

std::string GameManager::FetchError(const engine::net::WebRequest& request, const std::string& expectedMd5) {
    if (Failed(request)) return request.error();
    return DigestError(expectedMd5, Util::md5(request.text()));
}

std::string GameManager::FetchFileError(const engine::net::WebRequest& request, const std::string& expectedMd5,
                                        const std::string* fileMd5) {
    if (Failed(request)) return request.error();
    return DigestError(expectedMd5, fileMd5 ? *fileMd5 : std::string());
}

std::shared_ptr<engine::net::WebRequest> GameManager::StartDownload(
    const std::string& url, const std::string& target, const uint64_t* listedSize,
    const std::shared_ptr<engine::net::TransferQueue>& transfers) {
    auto request = engine::net::WebRequest::Get(url);
    // The body streams to disk and may not run (much) past what the list promises; a file cut
    // off before is continued.
    ResumableDownload::Prepare(*request, target, listedSize);
    request->SetDownloadFileSync(false);
    request->SetTransferQueue(transfers);
    request->SetMaxBytes(listedSize ? *listedSize + DOWNLOAD_SLACK_BYTES : MAX_UNSIZED_DOWNLOAD_BYTES);
    request->SendWebRequest();
    return request;
}

int GameManager::DownloadConcurrency() {
    if (GameConfig::Get(DOWNLOAD_CONCURRENCY_KEY).empty()) return DEFAULT_DOWNLOAD_CONCURRENCY;
    int value = GameConfig::GetInt(DOWNLOAD_CONCURRENCY_KEY);
    // Zero selects the default, like an empty setting, and is not raised to the minimum. Other
    // values are clamped into the allowed range.
    if (value == 0) return DEFAULT_DOWNLOAD_CONCURRENCY;
    return std::clamp(value, MIN_DOWNLOAD_CONCURRENCY, MAX_DOWNLOAD_CONCURRENCY);
}

std::string GameManager::StoreDownload(const engine::net::WebRequest& request, const std::string& target) {
    std::error_code ec;
    // The transfer removed its validator as it ended well.
    fs::rename(request.downloadFile(), target, ec);
    return ec ? "Cannot store " + target + ": " + ec.message() : std::string();
}

void GameManager::DiscardDownload(const engine::net::WebRequest& request) { ResumableDownload::Discard(request); }

void GameManager::RemoveLeftoverTemporaryFiles(const std::string& cache) {
    std::error_code ec;
    if (!fs::is_directory(cache, ec)) return;
    std::vector<fs::path> leftovers;
    for (fs::recursive_directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().filename().string().find(".tmp-") != std::string::npos &&
            !ResumableDownload::IsPartial(it->path().filename().string()))
            leftovers.push_back(it->path());
    for (const fs::path& path : leftovers) fs::remove(path, ec);
}

GameManager::FlushHold::FlushHold(GameManager& manager, UpdateSession& session) : manager(manager), session(session) {
    if (manager.mUnflushed && manager.mExtractionLock) session.folderLock().TakeOver(*manager.mExtractionLock);
}

GameManager::FlushHold::~FlushHold() {
    if (manager.mUnflushed && manager.mExtractionLock) manager.mExtractionLock->TakeOver(session.folderLock());
}

engine::Co GameManager::ClaimFolder(UpdateSession& session) {
    if (!session.Claim()) co_await engine::Wait::Until([&session] { return session.Claim(); });
}

engine::Co GameManager::CommitList(UpdateSession& session) {
    session.StartCommit();
    co_await engine::Wait::Until([&session] { return session.CommitEnded(); });
    session.FinishCommit();
}

engine::Co GameManager::VersionStage(StageEnd& end) {
    UpdateView("Checking the game version", 1);
    const std::string cache = AppConst::CachePath();
    UpdateSession session(UpdateSession::Kind::Version, cache, AppConst::VerionName);
    FlushHold hold(*this, session);
    co_await ClaimFolder(session);
    session.ReadLocalList();
    // The folder is this session's: what a temporary name holds now, a killed run left.
    RemoveLeftoverTemporaryFiles(cache);

    if (!engine::net::WebRequest::IsRequestableUrl(AppConst::AssetPath())) {
        const std::string why = "the configuration's resource server URL '" + TextOf(AppConst::AssetURI) +
                                "' is not an absolute http, https or file URL";
        UpdateView("Check the game version failed" + why, 0);
        Util::LogError("Cannot check the game version: " + why);
        end = StageEnd::Retry;
        co_return;
    }
    // Asked for while the archive unpacked, or now.
    std::shared_ptr<engine::net::WebRequest> list = std::exchange(mListAhead, nullptr);
    std::shared_ptr<engine::net::WebRequest> side = std::exchange(mListSideAhead, nullptr);
    if (!list || list->url().rfind(AppConst::AssetPath() + "version.txt?r=", 0) != 0) {
        list = engine::net::WebRequest::Get(AppConst::AssetPath() + "version.txt?r=" + std::to_string(NextStamp()));
        list->SetMaxBytes(MAX_LIST_BYTES);
    }
    // The side file travels beside the list (VouchList drops one asked for another address).
    if (UpdateTrust::Enabled() && !side) side = UpdateTrust::AskSide(AppConst::AssetPath() + AppConst::VerionName);
    const std::string url = list->url();
    Util::Log("check game version: " + url);
    co_await list->SendWebRequest();
    if (Failed(*list)) {
        UpdateView("Check the game version failed" + list->error(), 0);
        Util::Log("Failed to load version file: " + url + "\n" + list->error());
        list->Dispose();
        if (side) side->Dispose();
        end = StageEnd::Retry;
        co_return;
    }
    std::string remoteText = list->text();
    list->Dispose();
    if (UpdateTrust::Enabled()) {
        co_await UpdateTrust::VouchList(AppConst::AssetPath(), AppConst::VerionName, cache, remoteText, session.vouched,
                                        std::move(side));
        if (!session.vouched->refusal.empty()) {
            UpdateView("Check the game version failed" + session.vouched->refusal, 0);
            Util::Log("Failed to load version file: " + url + "\n" + session.vouched->refusal);
            // Nothing refused is stored: the installed version plays on, as a retry would meet the
            // same list. Without one there is nothing to play yet.
            end = fs::exists(cache + AppConst::VerionName) ? StageEnd::Next : StageEnd::Retry;
            co_return;
        }
    }
    std::string unreadable;
    try {
        session.CompareWith(std::move(remoteText));
        UpdateTrust::RecheckCurrent(cache, session.remote, *session.vouched, session.files);
    } catch (const std::exception& e) {
        unreadable = e.what();
    }
    if (!unreadable.empty()) {
        // A list that cannot be read is a failed list, not a failed task.
        const std::string why = "Refused " + AppConst::VerionName + ": " + unreadable;
        UpdateView("Check the game version failed" + why, 0);
        Util::Log("Failed to load version file: " + url + "\n" + why);
        end = StageEnd::Retry;
        co_return;
    }
    const std::vector<std::string>& files = session.files;
    if (files.empty()) {
        // Every file is current, but a list other than the installed one (a killed update's
        // files, a server rolled back to files the cache has) still becomes the installed one.
        if (session.ListChanged()) co_await CommitList(session);
        UpdateTrust::CommitList(cache, AppConst::VerionName, *session.vouched);
        end = StageEnd::Next;
        co_return;
    }
    // A name that would leave the cache folder can never be stored: the update cannot complete.
    CachePathGuard guard(cache);
    for (const std::string& name : files) {
        if (guard.IsSafe(name)) continue;
        UpdateView("Update files failed" + name, 0);
        Util::LogError("Refused file name '" + name + "' of " + AppConst::VerionName +
                       ": it would leave the cache folder or has a part too long for it, update stop.");
        end = StageEnd::Stop;
        co_return;
    }

    float total = 0;
    for (const std::string& name : files)
        if (const uint64_t* bytes = session.remoteSizes.Find(name)) total += static_cast<float>(*bytes);
    Util::Log("Total Download Bytes: " + FloatText(total / 1024) + " KB...");
    if (AppConst::IsShowMessageBox) {
        AskToDownload("Updates need to be downloaded." + fmt::format("{:.2f}", total / 1024 / 1024) +
                      "M resource,continue\xEF\xBC\x9F");
        co_await engine::Wait::Until([this] { return downloadflag; });
    }

    bool stopped = false;
    co_await FetchFiles(session, stopped);
    if (stopped) {
        end = StageEnd::Stop;
        co_return;
    }
    // The files are on disk before the list that vouches for them.
    co_await CommitList(session);
    UpdateTrust::CommitList(cache, AppConst::VerionName, *session.vouched);
    end = StageEnd::Next;
}

engine::Co GameManager::FetchFiles(UpdateSession& session, bool& stopped) {
    const bool patch = session.kind() == UpdateSession::Kind::Patch;
    const std::string& cache = session.cache();
    const std::vector<std::string>& files = session.files;
    CachePathGuard guard(cache);
    float total = 0;
    for (const std::string& name : files)
        if (const uint64_t* bytes = session.remoteSizes.Find(name)) total += static_cast<float>(*bytes);
    session.queue = std::make_unique<DownloadQueue>(
        files.size(), static_cast<size_t>(DownloadConcurrency()),
        [&session, &guard, &files, &cache](size_t i, const std::shared_ptr<engine::net::TransferQueue>& transfers)
            -> std::shared_ptr<engine::net::WebRequest> {
            const std::string& name = files[i];
            if (!guard.IsSafe(name)) return nullptr;
            return StartDownload(AppConst::AssetPath() + name + "?r=" + std::to_string(NextStamp()), cache + name,
                                 session.remoteSizes.Find(name), transfers);
        });
    ResumableDownload::RemoveStale(cache, files);
    DownloadQueue& queue = *session.queue;
    // Without a number from the configuration, the number of transfers finds the link's own.
    if (GameConfig::Get(DOWNLOAD_CONCURRENCY_KEY).empty()) queue.SetAdaptive(MAX_DOWNLOAD_CONCURRENCY);
    queue.SetSha256(session.vouched->accepted.has_value());

    uint64_t finished = 0;
    bool announced = false;
    for (;;) {
        const auto frameStart = std::chrono::steady_clock::now();
        queue.Poll();
        const auto waitUntil = frameStart + DownloadQueue::DIGEST_WAIT;
        size_t taken = 0;
        while (!queue.Finished()) {
            // A frame that found many files ended takes what its share of the frame allows and
            // leaves the rest to the next: the frame stays short whatever arrived at once.
            if (taken >= TAKEN_PER_FRAME && std::chrono::steady_clock::now() - frameStart > STORE_BUDGET) break;
            const std::string name = files[queue.head()];
            engine::net::WebRequest* request = queue.Head();
            if (!request) {
                // Only a patch check gets here: the version check refused the whole list.
                Util::LogWarning("Refused patch file name '" + name + "' of " + AppConst::PatchName +
                                 ": it would leave the cache folder or has a part too long for it, skipped.");
                queue.Next();
                continue;
            }
            if (!announced) {
                Util::Log((patch ? "Update patch file: " : "Update file: ") + request->url());
                announced = true;
            }
            if (!patch) {
                float progress = total > 0 ? static_cast<float>(finished + queue.BytesInFlight()) / total : 0;
                if (AppConst::IsShowUpdata) UpdateView("Updating files", progress);
            }
            if (!request->isDone() || !queue.HeadReady(waitUntil)) break;
            const std::string target = cache + name;
            // Under a signed list the signed SHA-256 is the check (it binds the MD5 the list gives).
            std::string error = session.vouched->accepted
                                    ? UpdateTrust::FileError(*request, *session.vouched, name, queue.HeadSha256())
                                    : FetchFileError(*request, *session.remote.Find(name), queue.HeadMd5());
            if (error.empty()) error = StoreDownload(*request, target);
            announced = false;
            if (!error.empty()) {
                DiscardDownload(*request);
                if (patch) {
                    Util::Log("Failed to load patch file: '" + request->url() + "'\n" + error);
                    queue.Next();
                    continue;
                }
                // The update stops at this file: nothing after it is stored.
                queue.CancelRest();
                UpdateView("Update files failed" + name, 0);
                Util::Log("Failed to load '" + request->url() + "', update stop.\n" + error);
                stopped = true;
                co_return;
            }
            session.Stored(target);
            finished += request->downloadedBytes();
            queue.Next();
            ++taken;
            if (patch) {
                InvokePatchEvent(name);
                // A listener may have restarted the game: nothing more is stored.
                if (session.cancelled()) {
                    stopped = true;
                    co_return;
                }
            }
        }
        if (queue.Finished()) break;
        co_await engine::Wait::NextFrame();
        if (session.cancelled()) {
            stopped = true;
            co_return;
        }
    }
    session.queue.reset();
}

}  // namespace lumen
