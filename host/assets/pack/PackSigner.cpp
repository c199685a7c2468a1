/*
 * Signs the update files of a build and manages the keys for it. The constructor loads the secret
 * keys and collects the public keys to trust; Sign then hashes a file, and for a list the files it
 * names, and writes the signed result beside it, taking its sequence number from the side file
 * already there. That makes the output folder part of the input: deleting a side file restarts its
 * numbering unless a least sequence is given. KeyGen and ParseExpiry are static and need no loaded
 * keys.
 */
#include "host/assets/pack/PackSigner.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Sha256Digest.h"
#include "host/assets/pack/PackError.h"
#include "host/util/SignedList.h"
#include "host/util/UpdateKeys.h"

namespace fs = std::filesystem;

namespace lumen::pack {
namespace {

// An empty file answers an empty string, which callers can tell from the nullopt of a file that
// cannot be opened.
std::optional<std::string> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Hashes block by block, so a large bundle is not held in memory.
std::string ShaOfFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    engine::Sha256Digest digest;
    std::vector<char> block(256 * 1024);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last read is usually short and sets the stream's fail state, yet its bytes still
        // count: 600 KiB gives 262144, 262144 and 90112 bytes, and then the loop ends.
        digest.Update(block.data(), static_cast<size_t>(in.gcount()));
    }
    return digest.Hex();
}

// O_EXCL makes creation fail when the name exists, even if it appeared after the caller's own
// check. The mode is given at creation, so a secret key is at no moment readable more widely.
void WriteExclusive(const std::string& path, const std::string& text, mode_t mode) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    // The call stands before "&& ok" so that the descriptor is closed even after a failed write or
    // sync.
    ok = ::close(fd) == 0 && ok;
    if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace

PackSigner::PackSigner(const SignOptions& options) : mOptions(options) {
    // Keeps the first occurrence only, so a key given both for signing and as trusted is listed
    // once.
    auto trust = [&](const engine::Ed25519::PublicKey& key) {
        if (std::find(mTrusted.begin(), mTrusted.end(), key) == mTrusted.end()) mTrusted.push_back(key);
    };
    for (const std::string& file : options.keyFiles) {
        auto text = ReadAll(file);
        if (!text) throw PackError(file, "cannot be read");
        try {
            mSecret.push_back(UpdateKeys::ParseSecret(*text));
        } catch (const std::invalid_argument& e) {
            throw PackError(file, e.what());
        }
        // A signing key is trusted without being named again, so the package accepts what this
        // build signs.
        trust(engine::Ed25519::PublicKeyOf(mSecret.back()));
    }
    for (const std::string& file : options.trustFiles) {
        auto text = ReadAll(file);
        if (!text) throw PackError(file, "cannot be read");
        try {
            auto keys = UpdateKeys::ParsePublic(*text);
            // Caught just below like a parse fault, which puts the file's name in front of the
            // message.
            if (keys.empty()) throw std::invalid_argument("holds no public key");
            for (const auto& key : keys) trust(key);
        } catch (const std::invalid_argument& e) {
            throw PackError(file, e.what());
        }
    }
    if (mSecret.empty() && !options.trustFiles.empty())
        throw PackError("--trust",
                        "trusted keys are only written with --sign (a package that trusts keys refuses unsigned updates)");
}

// Expects at least one loaded key; the packer asks signing() before it calls this.
std::string PackSigner::Sign(const fs::path& file, const std::string& name, const fs::path* folder) const {
    auto bytes = ReadAll(file);
    if (!bytes) throw std::runtime_error("cannot read " + file.string());
    SignedList list;
    list.file = name;
    list.sha256 = engine::Sha256Digest::Of(*bytes);
    list.expires = mOptions.expires;
    if (folder) {
        // Takes the text before the first bar of each line as a file name:
        // "ui_login.ab|<md5>|5120" hashes ui_login.ab in the folder. Lines without a bar are
        // passed over, and a listed file that cannot be read stops the signing.
        for (size_t from = 0; from < bytes->size();) {
            size_t end = bytes->find('\n', from);
            // A last line without a newline runs to the end of the text; the next start then lies
            // past the size and ends the loop.
            if (end == std::string::npos) end = bytes->size();
            const std::string line = bytes->substr(from, end - from);
            from = end + 1;
            const size_t bar = line.find('|');
            if (bar == std::string::npos) continue;
            const std::string listed = line.substr(0, bar);
            list.entries.emplace_back(listed, ShaOfFile(*folder / listed));
        }
    }
    // The previous build's side file sets the floor; an unchanged one keeps its number.
    const fs::path side = file.string() + SignedList::SUFFIX;
    uint64_t sequence = 1;
    if (auto old = ReadAll(side)) {
        try {
            SignedList previous = SignedList::Parse(*old);
            // The copy borrows the old number, so that the comparison of the bodies shows a change
            // in the content and not in the sequence itself.
            SignedList same = list;
            same.sequence = previous.sequence;
            sequence = same.Body() == previous.Body() ? previous.sequence : previous.sequence + 1;
        } catch (const std::invalid_argument&) {
            // Starting again at 1 could fall below a number already published, so an unreadable
            // side file stops the build.
            throw PackError(side.string(), "is not a signed list; remove it, and give --sequence above every one published");
        }
    }
    // With 7 in the old side file, unchanged content gives 7 and changed content 8; a requested 20
    // raises either to 20, a requested 5 changes nothing.
    list.sequence = std::max(sequence, mOptions.sequence.value_or(0));
    const std::string text = list.Signed(mSecret);
    engine::AtomicFile::Write(side.string(), text);
    return text;
}

void PackSigner::WritePackageKeys(const fs::path& streaming) const {
    const fs::path path = streaming / UpdateKeys::FILE_NAME;
    if (!signing()) {
        // The error code overload does not throw, so having no old key file is no fault.
        std::error_code ec;
        fs::remove(path, ec);
        return;
    }
    std::string text = "# The keys whose signatures this game's player takes updates under (lumen-pack --sign).\n";
    for (const auto& key : mTrusted) text += UpdateKeys::PublicLine(key) + "\n";
    engine::AtomicFile::Write(path.string(), text);
}

void PackSigner::RemoveSide(const fs::path& file) {
    std::error_code ec;
    fs::remove(file.string() + SignedList::SUFFIX, ec);
}

void PackSigner::KeyGen(const std::string& file) {
    const std::string pub = file + ".pub";
    std::error_code ec;
    // Both names are checked before anything is made, so an existing public file does not leave a
    // new secret key without its partner.
    if (fs::exists(file, ec)) throw std::runtime_error(file + " exists; a key is never overwritten");
    if (fs::exists(pub, ec)) throw std::runtime_error(pub + " exists; a key is never overwritten");
    engine::Ed25519::PublicKey publicKey;
    engine::Ed25519::SecretKey secretKey;
    engine::Ed25519::MakeKeyPair(publicKey, secretKey);
    // A key usually goes into a folder of its own (keys/game.key): make it, readable by its owner alone.
    const fs::path folder = fs::path(file).parent_path();
    // Only a folder made here gets the narrow permissions; one that exists keeps its own.
    if (!folder.empty() && !fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) throw std::runtime_error("cannot create the folder " + folder.string() + ": " + ec.message());
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    WriteExclusive(file, UpdateKeys::SecretText(secretKey), 0600);
    WriteExclusive(pub, UpdateKeys::PublicLine(publicKey) + "\n", 0644);
}

std::optional<int64_t> PackSigner::ParseExpiry(const std::string& text) {
    // "+30d" gives the text "30" and adds 30 * 86400 = 2592000 seconds to the present time. Five
    // digits at most keep the sum far inside 64 bits. Text of this shape with a bad number answers
    // nothing and is not tried as a date.
    if (text.size() > 2 && text[0] == '+' && text.back() == 'd') {
        const std::string days = text.substr(1, text.size() - 2);
        if (days.empty() || days.size() > 5 || days.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return static_cast<int64_t>(std::time(nullptr)) + std::stoll(days) * 86400;
    }
    // Ten characters are taken for a plain date, which expires at its first second in UTC.
    if (text.size() == 10) return SignedList::ParseTime(text + "T00:00:00Z");
    return SignedList::ParseTime(text);
}

}  // namespace lumen::pack
