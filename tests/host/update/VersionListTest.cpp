// Version lists: decoding "name|md5|size" lines, comparing against the cache, and the guard that
// keeps list and archive names inside the cache folder.
#include <gtest/gtest.h>

#include <chrono>

#include <sys/stat.h>

#include "host/update/GameManager.h"
#include "host/update/UpdateFixture.h"
#include "host/update/detail/CachePathGuard.h"
#include "host/util/UtilFile.h"

using lumen::AppConst;
using lumen::CachePathGuard;
using lumen::GameManager;
namespace Util = lumen::Util;
using lumen::VersionDigests;
using lumen::VersionSizes;
using namespace updatetest;

namespace {

// Checks three steps separately: list text decoded into a digest map and a size map, two digest
// maps compared to produce a list of files to fetch, and a name resolved against a root folder.
// Decoding and path checks need no engine, so they are plain tests. Comparison reads and deletes
// files in the cache folder, so its tests run on UpdateFixture. D1 and D2 are simply two different
// well-formed digests.
const std::string D1 = "0123456789abcdef0123456789abcdef";
const std::string D2 = "fedcba9876543210fedcba9876543210";

std::vector<std::pair<std::string, std::string>> Entries(const VersionDigests& d) { return {d.begin(), d.end()}; }

TEST(DecodeVersionFile, ReadsLinesOfNameDigestAndSize) {
    VersionDigests dict;
    VersionSizes size;
    GameManager::DecodeVersionFile("a.ab|" + D1 + "|10\n", dict, size);
    EXPECT_EQ(Entries(dict), (std::vector<std::pair<std::string, std::string>>{{"a.ab", D1}}));
    ASSERT_NE(size.Find("a.ab"), nullptr);
    EXPECT_EQ(*size.Find("a.ab"), 10u);
    EXPECT_EQ(size.size(), 1u) << "the empty line after the last line feed adds nothing";
}

TEST(DecodeVersionFile, KeepsTheListOrderAndTheOddLinesAsTheyStand) {
    VersionDigests dict;
    VersionSizes size;
    // A carriage return stays in the last field: a size still reads, a digest does not match.
    std::string text = "z.ab|" + D1 + "|18446744073709551615\r\n" + "m.ab|" + D2 + "\r\n" + "single\n" + "b.ab|" + D2 +
                       "|7|extra|fields\n\n";
    GameManager::DecodeVersionFile(text, dict, size);
    EXPECT_EQ(Entries(dict),
              (std::vector<std::pair<std::string, std::string>>{{"z.ab", D1}, {"m.ab", D2 + "\r"}, {"b.ab", D2}}));
    EXPECT_EQ(*size.Find("z.ab"), 18446744073709551615u);
    EXPECT_EQ(size.Find("m.ab"), nullptr) << "a line of two fields has no size";
    EXPECT_EQ(*size.Find("b.ab"), 7u);
}

TEST(DecodeVersionFile, NamesADuplicateAndAddsToWhatTheMapsHold) {
    engine::LogCapture log;
    VersionDigests dict;
    VersionSizes size;
    dict.Set("old.ab", D1);
    GameManager::DecodeVersionFile("a.ab|" + D1 + "|1\na.ab|" + D2 + "|2\n", dict, size);
    EXPECT_TRUE(log.Contains(": Same key name:a.ab"));
    // The later line wins in both maps, and a.ab still appears once. Since old.ab survives, a
    // caller who wants only the new list must pass empty maps.
    EXPECT_EQ(Entries(dict), (std::vector<std::pair<std::string, std::string>>{{"old.ab", D1}, {"a.ab", D2}}));
    EXPECT_EQ(*size.Find("a.ab"), 2u);
}

TEST(DecodeVersionFile, ASizeThatIsNotANumberFails) {
    for (const std::string bad : {"ten", "-1", "1.5", "12abc", "", "99999999999999999999"}) {
        VersionDigests dict;
        VersionSizes size;
        EXPECT_THROW(GameManager::DecodeVersionFile("a.ab|" + D1 + "|" + bad + "\n", dict, size), std::invalid_argument)
            << bad;
    }
}

class CompareVersionFileTest : public UpdateFixture {
protected:
    // The order matters: the base SetUp resets AppConst, so the version is set after it, and
    // Cache() builds its path from that version.
    void SetUp() override {
        UpdateFixture::SetUp();
        AppConst::AppVersion = std::string("2.0.1");
        fs::create_directories(Cache());
    }
    void Cached(const std::string& name, const std::string& bytes) { WriteFile(Cache() / name, bytes); }
};

// One name per outcome. trusted.ab has equal digests in both lists, so its damaged content goes
// unnoticed. unlisted.ab is absent from the local list, but its content matches the remote digest.
// stale.ab matches neither way, so it is listed and deleted. new.ab has no file. local-only.ab is
// not in the remote list and is left alone.
TEST_F(CompareVersionFileTest, ListsMissingAndChangedFilesInTheRemoteOrderAndDeletesStaleOnes) {
    Cached("trusted.ab", "damaged, but the local list vouches for it");
    Cached("unlisted.ab", "right content");
    Cached("stale.ab", "old content");
    Cached("local-only.ab", "stays");
    VersionDigests local, remote;
    local.Set("trusted.ab", D1);
    local.Set("stale.ab", D2);
    local.Set("local-only.ab", D2);
    remote.Set("new.ab", D1);
    remote.Set("stale.ab", Util::md5("new content"));
    remote.Set("trusted.ab", D1);
    remote.Set("unlisted.ab", Util::md5("right content"));

    // The entry already present must stay first: results are appended, not assigned.
    std::vector<std::string> files{"already.ab"};
    GameManager::CompareVersionFile(local, remote, files);
    EXPECT_EQ(files, (std::vector<std::string>{"already.ab", "new.ab", "stale.ab"}));
    EXPECT_FALSE(fs::exists(Cache() / "stale.ab"));
    EXPECT_TRUE(fs::exists(Cache() / "trusted.ab"));
    EXPECT_TRUE(fs::exists(Cache() / "unlisted.ab"));
    EXPECT_TRUE(fs::exists(Cache() / "local-only.ab"));
}

TEST_F(CompareVersionFileTest, ScriptBundlesOfTheOtherWordSizeAreLeftOut) {
    const bool is64 = sizeof(void*) == 8;
    VersionDigests remote;
    for (const char* name : {"lua32_main.ab", "lua64_main.ab", "luaconfig.ab", "luatools.ab", "ui.ab"}) remote.Set(name, D1);
    std::vector<std::string> files;
    GameManager::CompareVersionFile({}, remote, files);
    EXPECT_EQ(files, (std::vector<std::string>{is64 ? "lua64_main.ab" : "lua32_main.ab", "luaconfig.ab", "ui.ab"}));
    EXPECT_EQ(GameManager::ScriptBundlePrefix(), is64 ? "lua64" : "lua32");
}

TEST_F(CompareVersionFileTest, NamesLeavingTheCacheAreListedWithoutTouchingTheDisk) {
    // A file outside the cache whose digest differs: comparing must neither hash nor delete it.
    WriteFile(Cache().parent_path() / "victim.ab", "outside");
    VersionDigests remote;
    remote.Set("../victim.ab", D1);
    remote.Set("ok.ab", D1);
    std::vector<std::string> files;
    GameManager::CompareVersionFile({}, remote, files);
    // The escaping name is still listed, so being in this list does not prove that a name resolves
    // inside the cache.
    EXPECT_EQ(files, (std::vector<std::string>{"../victim.ab", "ok.ab"}));
    EXPECT_TRUE(fs::exists(Cache().parent_path() / "victim.ab"));
}

// A local list vouches only for files written no later than it was: a file an update stored
// after it (and was killed before its own list came) is hashed, whatever the list says of it.
TEST_F(CompareVersionFileTest, TheLocalListVouchesOnlyForFilesWrittenBeforeIt) {
    const auto listWritten = fs::file_time_type::clock::now() - std::chrono::hours(1);
    Cached("old.ab", "damaged, but older than the list");
    fs::last_write_time(Cache() / "old.ab", listWritten - std::chrono::minutes(1));
    Cached("newer.ab", "stored after the list");
    Cached("newer-right.ab", "right content");
    VersionDigests local, remote;
    for (const char* name : {"old.ab", "newer.ab", "newer-right.ab"}) local.Set(name, D1);
    remote.Set("old.ab", D1);
    remote.Set("newer.ab", D1);
    remote.Set("newer-right.ab", Util::md5("right content"));
    local.Set("newer-right.ab", Util::md5("right content"));

    GameManager::LocalListTrust trust;
    trust.written = listWritten;
    std::vector<std::string> files;
    GameManager::CompareVersionFile(local, remote, files, trust);
    EXPECT_EQ(files, (std::vector<std::string>{"newer.ab"}));
    EXPECT_FALSE(fs::exists(Cache() / "newer.ab"));
    EXPECT_TRUE(fs::exists(Cache() / "old.ab"));
    // The file taken on its digest is noted: the list that will vouch for it flushes it first.
    EXPECT_EQ(trust.hashed, (std::vector<std::string>{(Cache() / "newer-right.ab").string()}));

    // A list of unknown age vouches for nothing (newer.ab is gone since).
    GameManager::LocalListTrust none;
    files.clear();
    GameManager::CompareVersionFile(local, remote, files, none);
    EXPECT_EQ(files, (std::vector<std::string>{"old.ab", "newer.ab"}));
}

// A cache of every kind of entry, large enough to be looked at on several threads: each result
// lands on its own entry, in the list's order, whatever thread took it.
TEST_F(CompareVersionFileTest, ManyFilesOfEveryKindOnSeveralThreads) {
    constexpr int N = 420;
    const auto listWritten = fs::file_time_type::clock::now() - std::chrono::hours(1);
    VersionDigests local, remote;
    std::vector<std::string> expectedFiles, expectedHashed, wrong;
    fs::create_directories(Cache() / "sub");
    for (int i = 0; i < N; ++i) {
        const std::string name = (i % 11 == 0 ? "sub/f" : "f") + std::to_string(i) + ".ab";
        const std::string right = "content of " + name;
        const fs::path path = Cache() / name;
        remote.Set(name, Util::md5(right));
        switch (i % 7) {
            case 0:  // right, though no list vouches for it: hashed and kept
                Cached(name, right);
                expectedHashed.push_back(path.string());
                break;
            case 1:  // wrong: deleted and fetched
                Cached(name, "not " + right);
                wrong.push_back(name);
                expectedFiles.push_back(name);
                break;
            case 2:  // missing
                expectedFiles.push_back(name);
                break;
            case 3:  // a folder where the file should be: fetched, nothing deleted
                fs::create_directories(path);
                expectedFiles.push_back(name);
                break;
            case 4:  // damaged but vouched for by a list written after it: kept unread
                Cached(name, "damaged");
                fs::last_write_time(path, listWritten - std::chrono::minutes(1));
                local.Set(name, Util::md5(right));
                break;
            case 5:  // a link to a file with the right content is that file
                Cached("target-" + std::to_string(i), right);
                fs::create_symlink(Cache() / ("target-" + std::to_string(i)), path);
                expectedHashed.push_back(path.string());
                break;
            case 6:  // a pipe is no file (and opening it must not wait for a writer)
                ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
                expectedFiles.push_back(name);
                break;
        }
    }
    GameManager::LocalListTrust trust;
    trust.written = listWritten;
    std::vector<std::string> files;
    GameManager::CompareVersionFile(local, remote, files, trust);
    EXPECT_EQ(files, expectedFiles);
    EXPECT_EQ(trust.hashed, expectedHashed);
    for (const std::string& name : wrong) EXPECT_FALSE(fs::exists(Cache() / name)) << name;
    EXPECT_TRUE(fs::is_directory(Cache() / "f3.ab"));
    EXPECT_TRUE(fs::exists(Cache() / "f4.ab"));
}

TEST(CachePathGuard, KeepsNamesInsideTheFolder) {
    testsupport::TempDir dir;
    std::string root = dir.str() + "/cache/1.0/";
    fs::create_directories(root + "inner");
    fs::create_directories(dir.path() / "elsewhere");
    // "link/through.ab" looks harmless as text and leaves the root only through this link, so
    // checking the name alone is not enough.
    fs::create_directory_symlink(dir.path() / "elsewhere", root + "link");
    struct Case {
        std::string name;
        bool safe;
    };
    // "new/deep/c.ab" passes though its folders do not exist yet. "a..b.ab" is refused although it
    // is a single file name, so the rule is stricter than rejecting ".." as a path component. The
    // backslash and drive forms are refused on every platform.
    for (const Case& c : std::vector<Case>{{"a.ab", true},
                                           {"inner/b.ab", true},
                                           {"new/deep/c.ab", true},
                                           {"", false},
                                           {"/etc/passwd", false},
                                           {"\\evil.ab", false},
                                           {"C:/evil.ab", false},
                                           {"../evil.ab", false},
                                           {"inner/../../evil.ab", false},
                                           {"a..b.ab", false},
                                           {".", false},
                                           {"link/through.ab", false}}) {
        auto resolved = CachePathGuard::Resolve(root, c.name);
        EXPECT_EQ(resolved.has_value(), c.safe) << c.name;
        if (resolved) {
            EXPECT_EQ(*resolved, root + c.name);
        }
    }
}

}  // namespace
