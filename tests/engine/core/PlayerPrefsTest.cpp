// Persistent values: surviving a restart (Reload reads the file as a new process would), typed
// reads, atomic writes, and a damaged file.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "EngineFixture.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/PlayerPrefs.h"

namespace coretest {
namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    return out;
}

class PlayerPrefsTest : public EngineTest {};

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetInt("min", INT_MIN);
    PlayerPrefs::SetInt("max", INT_MAX);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("name", "Zoë \"the\" player\n");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::SetInt("level", 13);  // overwritten
    PlayerPrefs::Save();

    EXPECT_EQ(PlayerPrefs::FilePath(), (PersistentDir() / "prefs.json").string());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 13);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f) << "a float comes back exactly";
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Zoë \"the\" player\n");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("gone", -1), -1);

    // Reads answer the default for a missing key or one of another kind.
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("name", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("level", "x"), "x");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);

    // Another data folder is another set of values; coming back finds the first again.
    testsupport::TempDir other;
    engine::Application::Configure(AppDir().string(), "", other.str(), "LumenTest");
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::SetInt("level", 1);
    engine::Application::Configure(AppDir().string(), "", PersistentDir().string(), "LumenTest");
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 13);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(PlayerPrefsTest, TheFileIsWrittenAtomically) {
    for (int i = 0; i < 20; ++i) PlayerPrefs::SetInt("k" + std::to_string(i), i);
    Tick();  // the frame's changes land at its end
    EXPECT_EQ(FilesIn(PersistentDir()), (std::vector<std::string>{"prefs.json"})) << "no temp file left";
    auto parsed = nlohmann::json::parse(ReadFile(PersistentDir() / "prefs.json"));
    EXPECT_EQ(parsed.size(), 20u);

    // A write that cannot land leaves the old file alone and no temp file behind.
    fs::path blocked = PersistentDir() / "blocked";
    fs::create_directories(blocked / "inside");
    try {
        engine::AtomicFile::Write(blocked.string(), "new");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_EQ(FilesIn(PersistentDir()).size(), 2u);

    // Missing folders are made; an existing file is replaced whole.
    fs::path nested = PersistentDir() / "a" / "b" / "file.txt";
    engine::AtomicFile::Write(nested.string(), "first version, longer");
    engine::AtomicFile::Write(nested.string(), "second");
    EXPECT_EQ(ReadFile(nested), "second");
    EXPECT_EQ(FilesIn(nested.parent_path()), (std::vector<std::string>{"file.txt"}));
}

TEST_F(PlayerPrefsTest, ADamagedFileIsIgnoredWithAWarningAndReplacedOnTheNextChange) {
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::Save();
    const std::string damages[] = {"{\"level\": {\"int\": 3", std::string("\x00\x01garbage", 9), "", "[1, 2]"};
    for (const std::string& damage : damages) {
        SCOPED_TRACE(damage);
        std::ofstream(PersistentDir() / "prefs.json", std::ios::binary | std::ios::trunc) << damage;
        mLog.Clear();
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
        EXPECT_TRUE(LoggedWarning("PlayerPrefs: ignoring unreadable")) << "the damaged file is reported";
        PlayerPrefs::SetInt("level", 4);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    }
}

// A game's multi-key save is whole or not at all: the changes of a frame reach the disk
// together in one atomic write at the frame's end, or at once on Save().
TEST_F(PlayerPrefsTest, TheChangesOfAFrameAreWrittenTogetherAtItsEnd) {
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::SetInt("old", 1);
    PlayerPrefs::Save();
    const std::string before = ReadFile(PersistentDir() / "prefs.json");
    ASSERT_NE(before.find("coins"), std::string::npos) << "Save writes at once";

    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetString("item", "sword");
    PlayerPrefs::DeleteKey("old");
    EXPECT_EQ(ReadFile(PersistentDir() / "prefs.json"), before) << "nothing is written in the middle of a frame";
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5) << "reads see the changes at once";
    Tick();
    auto saved = nlohmann::json::parse(ReadFile(PersistentDir() / "prefs.json"));
    EXPECT_EQ(saved["coins"]["int"], 5);
    EXPECT_EQ(saved["item"]["string"], "sword");
    EXPECT_FALSE(saved.contains("old"));
    EXPECT_EQ(FilesIn(PersistentDir()), (std::vector<std::string>{"prefs.json"}));

    // A frame without changes writes nothing; the runtime going away (the player quitting)
    // writes what is left.
    fs::remove(PersistentDir() / "prefs.json");
    Tick();
    EXPECT_FALSE(fs::exists(PersistentDir() / "prefs.json"));
    PlayerPrefs::SetInt("last", 7);
    mRuntime.reset();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(PersistentDir() / "prefs.json"))["last"]["int"], 7);
    mRuntime = std::make_unique<engine::Runtime>();
}

TEST_F(PlayerPrefsTest, TemporaryFilesOfKilledRunsAreRemovedAtStart) {
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::Save();
    // The pids of runs that ended (a child that has exited), and of one still running (this
    // process's parent: another player on the same data folder, in the middle of its write).
    std::vector<std::string> ended;
    for (int i = 0; i < 2; ++i) {
        pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ASSERT_GT(child, 0);
        ::waitpid(child, nullptr, 0);
        ended.push_back("prefs.json.tmp-" + std::to_string(child));
    }
    const std::string running = "prefs.json.tmp-" + std::to_string(::getppid());
    for (const std::string& name : {ended[0], ended[1], running})
        std::ofstream(PersistentDir() / name) << "{\"half\": {\"int\"";
    std::ofstream(PersistentDir() / "notes.txt.tmp-5") << "not ours";
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    auto files = FilesIn(PersistentDir());
    std::sort(files.begin(), files.end());
    std::vector<std::string> left = {"notes.txt.tmp-5", "prefs.json", running};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(files, left);
}

}  // namespace
}  // namespace coretest
