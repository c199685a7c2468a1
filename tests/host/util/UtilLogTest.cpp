// The log helpers: time stamp of Log, levels, and the size-capped log file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "host/core/UtilLog.h"
#include "host/util/UtilFile.h"
#include "support/TempDir.h"

// glibc keeps the search path that LOCPATH names for the locales it loaded and never frees it;
// only the culture test sets LOCPATH, so a leak checker is told to pass over that one block.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
namespace Util = lumen::Util;

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    void Set(const char* name, const char* value) {
        if (!mSaved.count(name)) {
            const char* old = std::getenv(name);
            mSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        tzset();
    }
    ~EnvGuard() {
        for (auto& [name, value] : mSaved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        tzset();
    }

private:
    std::map<std::string, std::optional<std::string>> mSaved;
};

// A zone five and a half hours east of UTC, so a stamp in UTC instead of local time shows.
constexpr const char* EAST_ZONE = "LMN-5:30";
constexpr std::chrono::minutes EAST_OFFSET{330};

// The stamp of that zone, built from UTC by hand rather than through the local-time functions.
std::string EastStamp(std::chrono::system_clock::time_point at, const char* pattern) {
    const std::time_t shifted = std::chrono::system_clock::to_time_t(at + EAST_OFFSET);
    std::tm utc{};
    gmtime_r(&shifted, &utc);
    char text[64];
    std::strftime(text, sizeof text, pattern, &utc);
    return text;
}

// Logs once and answers the message together with the stamps of the second before and after.
struct LoggedLine {
    std::string text;
    std::string before;
    std::string after;
};

LoggedLine LogNow(const std::string& message, const char* pattern) {
    LogCapture capture;
    const auto before = std::chrono::system_clock::now();
    Util::Log(message);
    const auto after = std::chrono::system_clock::now();
    auto entries = capture.Entries();
    EXPECT_EQ(entries.size(), 1u);
    if (entries.empty()) return {};
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    return {entries[0].text, EastStamp(before, pattern), EastStamp(after, pattern)};
}

class UtilLogStampTest : public ::testing::TestWithParam<std::optional<const char*>> {};

TEST_P(UtilLogStampTest, WithoutACultureTheStampIsTheInvariantLocalDateAndTime) {
    EnvGuard env;
    env.Set("TZ", EAST_ZONE);
    env.Set("LC_ALL", nullptr);
    env.Set("LC_TIME", nullptr);
    env.Set("LANG", GetParam().value_or(nullptr));

    const LoggedLine line = LogNow("hello: world", "%m/%d/%Y %H:%M:%S");
    EXPECT_THAT(line.text, ::testing::AnyOf(line.before + ": hello: world", line.after + ": hello: world"));
}

INSTANTIATE_TEST_SUITE_P(LocaleNames, UtilLogStampTest,
                         ::testing::Values(std::nullopt, "C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"));

// A real culture is compiled with localedef into a temp folder; German writes dd.mm.yyyy.
TEST(UtilLogCultureTest, ANamedCultureFormatsTheStamp) {
    testsupport::TempDir dir;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (dir.path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE here";

    EnvGuard env;
    env.Set("TZ", EAST_ZONE);
    env.Set("LOCPATH", dir.str().c_str());
    env.Set("LC_ALL", nullptr);
    env.Set("LANG", "en_GB.UTF-8");  // not installed: LC_TIME must win over it
    env.Set("LC_TIME", "de_DE.UTF-8");

    const LoggedLine line = LogNow("x", "%d.%m.%Y %H:%M:%S");
    EXPECT_THAT(line.text, ::testing::AnyOf(line.before + ": x", line.after + ": x"));
}

TEST(UtilLogTest, WarningAndErrorPassTheTextUnchangedAtTheirLevel) {
    LogCapture capture;
    Util::LogWarning("low disk");
    Util::LogError("");
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].text, "low disk");
    EXPECT_EQ(entries[1].level, LogLevel::Error);
    EXPECT_EQ(entries[1].text, "");
}

class UtilLogFileTest : public ::testing::Test {
protected:
    static constexpr size_t LIMIT = 2'097'152;

    void SetUp() override { engine::Application::Configure(mDir.str(), mDir.str(), Persistent().string(), "UtilTest"); }
    fs::path Persistent() const { return mDir.path() / "persistent"; }
    fs::path LogPath() const { return Persistent() / "log.txt"; }

    std::string ReadLog() const {
        std::ifstream in(LogPath(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    void WriteLog(const std::string& bytes) const { std::ofstream(LogPath(), std::ios::binary) << bytes; }

    testsupport::TempDir mDir;
};

TEST_F(UtilLogFileTest, CreatesTheFileAndAppendsOneLinePerCall) {
    Util::LogFile("first");
    Util::LogFile("zweite Zeile é");
    Util::LogFile("");
    EXPECT_EQ(ReadLog(), "first\nzweite Zeile é\n\n");
}

TEST_F(UtilLogFileTest, TheConsoleHelpersNeverWriteTheFile) {
    Util::Log("a");
    Util::LogWarning("b");
    Util::LogError("c");
    EXPECT_FALSE(fs::exists(LogPath()));
}

TEST_F(UtilLogFileTest, AppendsBelowTwoMebibytesAndStartsAnewAtThem) {
    const std::string belowLimit(LIMIT - 1, 'a');
    WriteLog(belowLimit);
    Util::LogFile("kept");
    EXPECT_EQ(ReadLog(), belowLimit + "kept\n");

    WriteLog(std::string(LIMIT, 'b'));
    Util::LogFile("alone");
    EXPECT_EQ(ReadLog(), "alone\n");
}

TEST_F(UtilLogFileTest, AnUnwritableFolderRaisesTheFileSystemError) {
    // The persistent "folder" is a plain file, so nothing can be created under it.
    fs::remove_all(Persistent());
    std::ofstream(Persistent()) << "not a folder";
    EXPECT_THROW(Util::LogFile("lost"), fs::filesystem_error);

    fs::remove(Persistent());
    EXPECT_THROW(Util::LogFile("lost"), fs::filesystem_error);
}

}  // namespace
