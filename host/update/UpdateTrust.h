// update: what a player whose package carries update keys (StreamingAssets/UpdateKeys.txt)
// demands of the server configuration, the version list and the patch list: a side file
// ("<file>.sig", SignedList) signed by one of those keys, vouching for the file's exact bytes
// with SHA-256, not expired, with a sequence no smaller than the installed one's, and holding the
// SHA-256 of every listed file, which each stored file must then have as well as its MD5. A
// package without the file keeps the unsigned behaviour exactly: no side file is fetched.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Co.h"
#include "engine/core/Ed25519.h"
#include "engine/net/WebRequest.h"
#include "host/update/GameManager.h"
#include "host/util/SignedList.h"

namespace lumen {

class UpdateTrust {
public:
    // The check of one fetched file against its side file.
    struct Verdict {
        std::string refusal;                       // why it is refused, naming the file; empty: accepted
        std::optional<SignedList> accepted;        // the side file, once accepted
        std::string sideText;                      // its exact text, stored beside the file it vouches for
        std::optional<SignedList> installed;       // the installed side file, when there is one
        std::optional<std::string> installedText;  // the configuration it vouches for
    };

    // Whether the package lists update keys (then every check below applies). Read from the
    // packaged-files location on first use and again when that location changes; a keys file
    // that cannot be read or holds no key refuses every update.
    static bool Enabled();
    static const std::vector<engine::Ed25519::PublicKey>& Keys();
    // Reads the package's keys again on next use (a test that writes another keys file).
    static void Forget();

    // Fetches the side file of the configuration `url` (without query) and checks `text` against
    // it and against the last accepted configuration of this version, which is kept with its
    // side file in ConfigFolder (outside the cache, which a first start empties).
    // `side`: its request, asked for with AskSide beside the configuration's own (or null).
    static engine::Co VouchConfig(std::string url, std::string text, std::shared_ptr<Verdict> out,
                                  std::shared_ptr<engine::net::WebRequest> side = nullptr);
    // Keeps the accepted configuration and its side file as the installed ones.
    static void CommitConfig(const Verdict& verdict, const std::string& text);
    static std::string ConfigFolder(const std::string& version);

    // Fetches the side file of the list `listName` under `base` and checks the list's `text`
    // against it and against the installed side file in `cache`.
    static engine::Co VouchList(std::string base, std::string listName, std::string cache, std::string text,
                                std::shared_ptr<Verdict> out, std::shared_ptr<engine::net::WebRequest> side = nullptr);
    // Sends the request for the side file of the file at `url` (without query) now, so that it
    // travels beside the file's own request instead of after it: one round trip, not two.
    static std::shared_ptr<engine::net::WebRequest> AskSide(const std::string& url);
    // Stores the accepted side file beside the list in `cache` (after the list).
    static void CommitList(const std::string& cache, const std::string& listName, const Verdict& verdict);

    // The names of `remote` the MD5 comparison left in the cache are kept only with the signed
    // SHA-256 (an MD5 can be matched on purpose): vouched for alike by the installed side file, or
    // hashed. A file that differs is deleted and its name joins `files`, which stays in list order.
    static void RecheckCurrent(const std::string& cache, const VersionDigests& remote, const Verdict& verdict,
                               std::vector<std::string>& files);
    // Why a downloaded file of `name` cannot be stored: its SHA-256 (`sha256`, none when it was
    // not taken) is not the signed one. Empty when it can be.
    static std::string FileRefusal(const Verdict& verdict, const std::string& name, const std::string* sha256);
    // The same for a download `request`: its transfer's error first.
    static std::string FileError(const engine::net::WebRequest& request, const Verdict& verdict, const std::string& name,
                                 const std::string* sha256);

    // The MD5 of a file and, with `sha256`, its SHA-256, in one read. Throws as Util::md5file.
    static std::string DigestFile(const std::string& path, std::string* sha256);
    // The SHA-256 of a file alone.
    static std::string Sha256File(const std::string& path);

private:
    static std::string Check(const std::string& name, const std::string& text, const std::optional<std::string>& side,
                             const std::string& fetchError, bool isList, Verdict& verdict);
    static std::string DigestFile(const std::string& path, std::string* sha256, bool withMd5);
    static engine::Co FetchSide(std::string url, std::shared_ptr<std::optional<std::string>> text,
                                std::shared_ptr<std::string> error, std::shared_ptr<engine::net::WebRequest> asked);
};

}  // namespace lumen
