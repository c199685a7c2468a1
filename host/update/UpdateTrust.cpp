/*
 * Decides whether a fetched configuration, list or file may be used, by holding it against a
 * signed side file. VouchConfig and VouchList read the installed side file, fetch the new one and
 * let Check compare them; the outcome is left in a Verdict. The caller passes that Verdict on to
 * RecheckCurrent, FileRefusal and the Commit methods, which do nothing or refuse nothing when it
 * holds no accepted list. What a Commit method writes is what ReadInstalled finds at the next
 * check, so the lowest sequence allowed rises only with a commit.
 */
#include "host/update/UpdateTrust.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Md5Digest.h"
#include "engine/core/Sha256Digest.h"
#include "engine/net/WebRequest.h"
#include "host/core/AppConst.h"
#include "host/core/UtilLog.h"
#include "host/update/detail/CachePathGuard.h"
#include "host/util/PackageKeys.h"
#include "host/util/UtilValue.h"

namespace lumen {
namespace fs = std::filesystem;
namespace {

// The whole of a small file, or nothing when it is missing or unreadable.
std::optional<std::string> ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// The signature is verified again on each read, with the keys Keys() gives now. Expiry is not
// looked at here, so an installed list that has since expired still sets the lowest sequence
// allowed.
std::optional<SignedList> ReadInstalled(const std::string& path) {
    auto text = ReadRaw(path);
    if (!text) return std::nullopt;
    try {
        SignedList list = SignedList::Parse(*text);
        if (list.VerifiedBy(UpdateTrust::Keys())) return list;
    } catch (const std::invalid_argument&) {
    }
    // Written only once accepted: a damaged copy vouches for nothing and sets no floor.
    Util::LogWarning("The installed " + path + " is not a valid signed list; it is ignored");
    return std::nullopt;
}

// The changing number makes each request's address new, so a cache on the way has no older copy to
// answer with. FetchSide matches addresses up to the "?", so the two must change together.
std::string Stamp() { return "?r=" + std::to_string(Util::GetTime()); }

// True for script bundles built for the other word size. If the prefix were "lua64", "lua32_a.ab"
// would be one, while "lua64_a.ab", "luaconfig.ab" and "icons.ab" would not.
bool IsOtherWordSize(const std::string& name, const std::string& prefix) {
    return name.rfind("lua", 0) == 0 && name != "luaconfig.ab" && name.rfind(prefix, 0) != 0;
}

}  // namespace

bool UpdateTrust::Enabled() { return PackageKeys::Enabled(); }

const std::vector<engine::Ed25519::PublicKey>& UpdateTrust::Keys() { return PackageKeys::Keys(); }

void UpdateTrust::Forget() { PackageKeys::Forget(); }

// One folder per version, so the installed sequence of one version puts no limit on another's.
std::string UpdateTrust::ConfigFolder(const std::string& version) {
    return engine::Application::persistentDataPath() + "/trusted/" + version + "/";
}

std::shared_ptr<engine::net::WebRequest> UpdateTrust::AskSide(const std::string& url) {
    auto request = engine::net::WebRequest::Get(url + SignedList::SUFFIX + Stamp());
    request->SetMaxBytes(SignedList::MAX_BYTES);
    request->SendWebRequest();
    return request;
}

// Writes either `text` or `error`, never both. It disposes of the request in each case, one passed
// as `asked` included, so the caller must not use that one afterwards. The strings are taken by
// value because the coroutine can outlive its caller's arguments.
engine::Co UpdateTrust::FetchSide(std::string url, std::shared_ptr<std::optional<std::string>> text,
                                  std::shared_ptr<std::string> error, std::shared_ptr<engine::net::WebRequest> asked) {
    // A request asked for beside another file counts only if it is this file's side file.
    const std::string prefix = url + SignedList::SUFFIX + "?";
    if (asked && asked->url().rfind(prefix, 0) != 0) {
        asked->Dispose();
        asked = nullptr;
    }
    auto request = asked ? asked : AskSide(url);
    // One that has already arrived is read in this frame.
    if (!request->isDone()) co_await request->SendWebRequest();
    // The body of an HTTP error, such as a 404 page, must not be taken for a side file.
    if (request->isNetworkError() || request->isHttpError())
        *error = request->error();
    else
        *text = request->text();
    request->Dispose();
}

// Returns the first reason to refuse, or an empty string. verdict.installed must be filled in
// beforehand, as the sequence is compared with it; `accepted` and `sideText` are written only when
// all checks have passed.
std::string UpdateTrust::Check(const std::string& name, const std::string& text, const std::optional<std::string>& side,
                               const std::string& fetchError, bool isList, Verdict& verdict) {
    const std::string sideName = name + SignedList::SUFFIX;
    if (!side) return "not signed: " + sideName + " cannot be fetched (" + fetchError + ")";
    SignedList list;
    try {
        list = SignedList::Parse(*side);
    } catch (const std::invalid_argument& e) {
        return sideName + " is not a signed list: " + e.what();
    }
    if (!list.VerifiedBy(Keys())) return sideName + " carries no valid signature by a key of this package";
    // A valid signature does not tell which file it was made for. The configuration's name
    // includes the version, so the side file of "1.2/config.txt" is refused for "1.3/config.txt".
    if (list.file != name) return sideName + " vouches for " + list.file + ", not " + name;
    const std::string sha = engine::Sha256Digest::Of(text);
    if (sha != list.sha256) return "its SHA-256 is " + sha + ", but " + sideName + " vouches for " + list.sha256;
    // The clock is divided by 1000 to match `expires`, and the last second still counts: with
    // `expires` 1000, a clock of 1000999 gives 1000 and passes, while 1001000 gives 1001 and is
    // refused. A list without `expires` does not run out.
    const int64_t now = Util::GetTime() / 1000;
    if (list.expires && now > *list.expires) return sideName + " expired at " + SignedList::TimeText(*list.expires);
    // With sequence 7 installed, 6 is refused and 8 passes; 7 passes only with the same SHA-256,
    // so fetching the unchanged file again is no error.
    if (const auto& installed = verdict.installed) {
        if (list.sequence < installed->sequence)
            return "rollback: sequence " + std::to_string(list.sequence) + " is older than the installed " +
                   std::to_string(installed->sequence);
        if (list.sequence == installed->sequence && list.sha256 != installed->sha256)
            return "sequence " + std::to_string(list.sequence) + " is the installed one's, but the content differs";
    }
    if (isList) {
        // Every listed name must have its signed SHA-256: an unvouched name could be anything.
        for (size_t from = 0; from < text.size();) {
            size_t end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(from, end - from);
            from = end + 1;
            const size_t bar = line.find('|');
            if (bar == std::string::npos) continue;
            const std::string listed = line.substr(0, bar);
            if (!list.EntryFor(listed)) return "it lists " + listed + ", which " + sideName + " does not vouch for";
        }
    }
    verdict.accepted = std::move(list);
    verdict.sideText = *side;
    return {};
}

engine::Co UpdateTrust::VouchConfig(std::string url, std::string text, std::shared_ptr<Verdict> out,
                                    std::shared_ptr<engine::net::WebRequest> asked) {
    const std::string version = TextOf(AppConst::AppVersion);
    const std::string name = version + "/config.txt";
    const std::string folder = ConfigFolder(version);
    out->installed = ReadInstalled(folder + "config.txt" + SignedList::SUFFIX);
    if (out->installed) {
        auto installedText = ReadRaw(folder + "config.txt");
        // The stored text is handed out only if it still matches its side file. Otherwise
        // installedText stays empty, but the installed sequence still counts in Check.
        if (installedText && engine::Sha256Digest::Of(*installedText) == out->installed->sha256)
            out->installedText = installedText;
    }
    auto side = std::make_shared<std::optional<std::string>>();
    auto error = std::make_shared<std::string>();
    co_await FetchSide(url, side, error, std::move(asked));
    std::string refusal = Check(name, text, *side, *error, false, *out);
    if (!refusal.empty()) out->refusal = "Refused " + name + ": " + refusal;
}

void UpdateTrust::CommitConfig(const Verdict& verdict, const std::string& text) {
    if (!verdict.accepted) return;
    const std::string folder = ConfigFolder(TextOf(AppConst::AppVersion));
    // The text first: a side file never vouches for a text that is not there yet.
    if (ReadRaw(folder + "config.txt") != text) engine::AtomicFile::Write(folder + "config.txt", text);
    const std::string side = folder + "config.txt" + SignedList::SUFFIX;
    // If the program stops between the two writes, the new text lies beside the old side file.
    // Their hashes differ, so the next VouchConfig gives no installedText and goes on comparing
    // with the old sequence.
    if (ReadRaw(side) != verdict.sideText) engine::AtomicFile::Write(side, verdict.sideText);
}

// `base` and `cache` are joined to the name as they are, so each must bring its own trailing
// slash.
engine::Co UpdateTrust::VouchList(std::string base, std::string listName, std::string cache, std::string text,
                                  std::shared_ptr<Verdict> out, std::shared_ptr<engine::net::WebRequest> asked) {
    out->installed = ReadInstalled(cache + listName + SignedList::SUFFIX);
    auto side = std::make_shared<std::optional<std::string>>();
    auto error = std::make_shared<std::string>();
    co_await FetchSide(base + listName, side, error, std::move(asked));
    std::string refusal = Check(listName, text, *side, *error, true, *out);
    if (!refusal.empty()) out->refusal = "Refused " + listName + ": " + refusal;
}

// Call this only when the listed files are in the cache: RecheckCurrent relies on the installed
// side file and does not hash a file whose SHA-256 is the same in the new one.
void UpdateTrust::CommitList(const std::string& cache, const std::string& listName, const Verdict& verdict) {
    if (!verdict.accepted) return;
    const std::string path = cache + listName + SignedList::SUFFIX;
    if (ReadRaw(path) == verdict.sideText) return;
    engine::AtomicFile::Write(path, verdict.sideText);
}

// Walks `remote` so that the result has its order: with a, b, c listed, c already in `files` and a
// failing its check, `files` becomes a, c. If nothing fails, `files` is left untouched.
void UpdateTrust::RecheckCurrent(const std::string& cache, const VersionDigests& remote, const Verdict& verdict,
                                 std::vector<std::string>& files) {
    if (!verdict.accepted) return;
    const SignedList& signedList = *verdict.accepted;
    const std::unordered_set<std::string> fetching(files.begin(), files.end());
    const std::string prefix = GameManager::ScriptBundlePrefix();
    CachePathGuard guard(cache);
    std::vector<std::string> ordered;
    bool added = false;
    for (const auto& [name, digest] : remote) {
        if (fetching.count(name)) {
            ordered.push_back(name);
            continue;
        }
        if (IsOtherWordSize(name, prefix)) continue;
        auto path = guard.Resolve(name);
        if (!path) continue;
        const std::string* wanted = signedList.EntryFor(name);
        const std::string* known = verdict.installed ? verdict.installed->EntryFor(name) : nullptr;
        // The same SHA-256 in the installed and the new side file spares reading the file, so an
        // update hashes only entries that changed or have no installed record.
        if (wanted && known && *wanted == *known) continue;
        std::string sha;
        // Throws when the file cannot be read, and that ends the whole recheck.
        DigestFile(*path, &sha);
        if (wanted && sha == *wanted) continue;
        std::error_code ec;
        // A failed delete is not an error here: the name is queued for fetching either way.
        fs::remove(*path, ec);
        ordered.push_back(name);
        added = true;
    }
    if (added) files = std::move(ordered);
}

// Without an accepted list nothing is refused, which keeps the unsigned behaviour. With one, a
// missing digest counts as a mismatch, so the caller must have taken the SHA-256.
std::string UpdateTrust::FileRefusal(const Verdict& verdict, const std::string& name, const std::string* sha256) {
    if (!verdict.accepted) return {};
    const std::string* wanted = verdict.accepted->EntryFor(name);
    if (!wanted) return "Refused " + name + ": its list's signed side file does not vouch for it";
    if (!sha256 || *sha256 != *wanted)
        return "SHA-256 mismatch: " + verdict.accepted->file + SignedList::SUFFIX + " says " + *wanted + ", the file has " +
               (sha256 ? *sha256 : std::string("no digest"));
    return {};
}

std::string UpdateTrust::FileError(const engine::net::WebRequest& request, const Verdict& verdict, const std::string& name,
                                   const std::string* sha256) {
    // A failed transfer is named as such; its partial or missing content would otherwise be
    // reported as a SHA-256 mismatch.
    if (request.isNetworkError() || request.isHttpError()) return request.error();
    return FileRefusal(verdict, name, sha256);
}

std::string UpdateTrust::Sha256File(const std::string& path) {
    std::string sha;
    DigestFile(path, &sha, false);
    return sha;
}

std::string UpdateTrust::DigestFile(const std::string& path, std::string* sha256) { return DigestFile(path, sha256, true); }

// Feeds both digests from the same blocks, so a large file is read once and never held whole in
// memory. `*sha256` is set only after the last block; on failure it keeps its old value. Without
// `withMd5` the returned string is empty.
std::string UpdateTrust::DigestFile(const std::string& path, std::string* sha256, bool withMd5) {
    try {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("cannot open file " + path + ": " + std::strerror(errno));
        std::optional<engine::Md5Digest> md5;
        if (withMd5) md5.emplace();
        std::optional<engine::Sha256Digest> sha;
        if (sha256) sha.emplace();
        std::vector<unsigned char> block(256 * 1024);
        for (;;) {
            ssize_t got = ::read(fd, block.data(), block.size());
            // A signal may interrupt the read before any byte arrives; that is no failure, and the
            // read is tried again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                // close() may overwrite errno, so the read's own error is kept for the message.
                const int failure = errno;
                ::close(fd);
                throw std::runtime_error("cannot read file " + path + ": " + std::strerror(failure));
            }
            if (got == 0) break;
            if (md5) md5->Update(block.data(), static_cast<size_t>(got));
            if (sha) sha->Update(block.data(), static_cast<size_t>(got));
        }
        ::close(fd);
        if (sha) *sha256 = sha->Hex();
        return md5 ? md5->Hex() : std::string();
    } catch (const std::exception& failure) {
        // Open and read failures leave with this one prefix, also when only the SHA-256 was asked
        // for.
        throw std::runtime_error(std::string("md5file() fail, error:") + failure.what());
    }
}

}  // namespace lumen
