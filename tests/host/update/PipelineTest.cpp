// The whole pipeline in frames against a real HTTP server on 127.0.0.1: configuration,
// extraction of an archive made by the zip program, version check, question, downloads, patch
// check, and a second start as a new process would make it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/net/TestHttpServer.h"
#include "host/ui/LayerManager.h"
#include "host/ui/MessageBox.h"
#include "host/update/GameManager.h"
#include "host/update/ThreadManager.h"
#include "host/update/UpdateFixture.h"
#include "host/util/UtilFile.h"

using lumen::AppConst;
using lumen::AppFacade;
using lumen::GameManager;
using lumen::PatchAction;
namespace Util = lumen::Util;
using testsupport::TestHttpServer;
using namespace updatetest;

namespace {

// Bytes deflate cannot shrink: the zip program stores them as they are.
std::string Noise(size_t n, uint32_t seed) {
    std::string out(n, '\0');
    for (auto& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// What the application package carries in "abfile.zip".
Files PackageFiles() {
    Files files = {{"a.ab", "alpha"},         {"b.ab", "bravo, as packaged"}, {"c.ab", "charlie"},
                   {"ui/atlas.ab", "atlas"},  {"lua32_main.ab", "l32"},       {"lua64_main.ab", "l64"},
                   {"luaconfig.ab", "config"}};
    // Enough entries that the unpacking spans many frames.
    for (uint32_t i = 0; i < 40; ++i) files.push_back({"pad/" + std::to_string(i) + ".ab", Noise(3000, i + 1)});
    return files;
}

// What the resource server publishes now: b.ab changed, d.ab is new, and so is the script
// bundle of the other word size (which must not be fetched).
Files ServerFiles() {
    Files files = PackageFiles();
    const std::string otherScripts = GameManager::ScriptBundlePrefix() == "lua64" ? "lua32_main.ab" : "lua64_main.ab";
    for (auto& [name, bytes] : files) {
        if (name == "b.ab") bytes = "bravo, as published";
        if (name == otherScripts) bytes = "changed";
    }
    files.insert(files.begin() + 3, {"d.ab", "delta"});
    return files;
}

// The "?r=" value of a logged URL.
std::string Stamp(const std::string& line) {
    size_t at = line.find("?r=");
    if (at == std::string::npos) return {};
    size_t end = line.find_first_not_of("0123456789", at + 3);
    return line.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3);
}

class PipelineTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        server = std::make_unique<TestHttpServer>();
        server->ServeFolder(ServerRoot());
        WritePackage(PackageFiles());
        Publish(ServerFiles());
        PublishConfig();
    }
    void TearDown() override {
        UpdateFixture::TearDown();
        server.reset();
    }

    fs::path ServerRoot() const { return dir.path() / "server"; }

    void WritePackage(const Files& files) {
        fs::path res = dir.path() / "package";
        fs::remove_all(res);
        for (const auto& [name, bytes] : files) WriteFile(res / name, bytes);
        fs::remove(fs::path(StreamingAssets()) / "abfile.zip");
        ZipFolderWithZipTool(res, fs::path(StreamingAssets()) / "abfile.zip");
    }
    // The files and their list under "android/".
    void Publish(const Files& files, const std::string& list = {}) {
        for (const auto& [name, bytes] : files) WriteFile(ServerRoot() / "android" / name, bytes);
        WriteFile(ServerRoot() / "android/version.txt", list.empty() ? ListOf(files) : list);
    }
    std::string PublishedList() const { return ReadFile(ServerRoot() / "android/version.txt"); }
    void PublishConfig(bool ask = false, bool showUpdates = true, const std::string& moreLines = {}) {
        WriteFile(ServerRoot() / "1.0.0/config.txt",
                  "URL_RESOURCES_SERVER=" + server->Url("/") + "\n" + "IS_VERIFY=1\r\n" +
                      "IS_SHOWUPDATA = " + (showUpdates ? "1" : "0") + "\n" + "IS_SHOWMESSAGEBOX=" + (ask ? "1" : "0") +
                      "\n" + "PAY_IP=10.0.0.7\n" + "NOTE_FOR_SCRIPTS = kept as is\n" + moreLines);
    }

    // One start of the application: the facade on a fresh main object, the UI root when a
    // question may come, the thread manager, and the pipeline manager last.
    void StartApp(const std::string& configBase = {}) {
        uiRoot = StartHost(configBase.empty() ? server->Url("/") : configBase);
        uiRoot->AddComponent<engine::ui::CanvasScaler>();
    }
    // A later start as a new process makes it: nothing in memory survives, the disk does.
    void Restart(const std::string& configBase = {}) {
        runtime.reset();
        ResetProcessState();
        engine::PlayerPrefs::Reload();
        engine::Application::ResetRunState();
        runtime = std::make_unique<engine::Runtime>();
        server->ClearRequests();
        log.Clear();
        StartApp(configBase);
    }
    bool RunToStartup() {
        return RunUntil([&] { return recorder->startups > 0; });
    }
    lumen::MessageBox* Question() const {
        if (!uiRoot) return nullptr;
        auto boxes = uiRoot->GetComponentsInChildren<lumen::MessageBox>();
        return boxes.empty() ? nullptr : boxes.back();
    }
    std::string QuestionText() const {
        auto* t = Question()->transform()->Find("Content/Text");
        return t ? t->gameObject()->GetComponent<engine::ui::Text>()->text() : std::string("<no text>");
    }
    // The files fetched from the resource server, by name.
    std::set<std::string> Downloaded() const {
        std::set<std::string> names;
        for (const auto& r : server->Requests()) {
            std::string path = r.substr(0, r.find('?'));
            if (path.rfind("/android/", 0) == 0 && path != "/android/version.txt" && path != "/android/pversion.txt")
                names.insert(path.substr(9));
        }
        return names;
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const auto& r : recorder->reports) out.push_back(r.label);
        return out;
    }

    std::unique_ptr<TestHttpServer> server;
    engine::Ref<engine::GameObject> uiRoot;
};

// Files changed on the server that this process fetches (the other word size's script is not).
const std::set<std::string> CHANGED = {"b.ab", "d.ab"};

TEST_F(PipelineTest, FirstStartUnpacksFetchesOnlyWhatChangedAndStartsOnce) {
    StartApp();
    ASSERT_TRUE(RunToStartup());
    Frames(30);
    EXPECT_EQ(recorder->startups, 1);

    // The configuration: its five keys in AppConst, every key in the settings store.
    EXPECT_EQ(lumen::TextOf(AppConst::AssetURI), server->Url("/"));
    EXPECT_TRUE(AppConst::IsVerify);
    EXPECT_TRUE(AppConst::IsShowUpdata);
    EXPECT_FALSE(AppConst::IsShowMessageBox);
    EXPECT_EQ(lumen::TextOf(AppConst::Pay_ip), "10.0.0.7");
    EXPECT_EQ(lumen::GameConfig::Get("NOTE_FOR_SCRIPTS"), "keptasis");
    EXPECT_TRUE(log.Has(": Load config finish\nURL_RESOURCES_SERVER="));

    // The archive: unpacked without the other word size's scripts, progress rising to the end.
    EXPECT_TRUE(log.Has(": Extract zip file: abfile.zip"));
    EXPECT_TRUE(log.Has(": Extract zip file finish."));
    std::string other = GameManager::ScriptBundlePrefix() == "lua64" ? "lua32_main.ab" : "lua64_main.ab";
    std::string own = GameManager::ScriptBundlePrefix() + "_main.ab";
    EXPECT_FALSE(fs::exists(Cache() / other));
    EXPECT_EQ(ReadFile(Cache() / own), own == "lua64_main.ab" ? "l64" : "l32");
    EXPECT_EQ(ReadFile(Cache() / "ui/atlas.ab"), "atlas");
    // The marker follows once the unpacked files are on disk, which the game need not wait for.
    EXPECT_TRUE(RunUntil([] { return engine::PlayerPrefs::GetString("Version") == "1.0.0"; }));
    std::vector<float> unzipping;
    size_t finishedAt = 0;
    for (size_t i = 0; i < recorder->reports.size(); ++i) {
        const auto& r = recorder->reports[i];
        if (r.label == "Unzipping the file") unzipping.push_back(r.progress);
        if (r.label == "Unzipping the file finished" && !finishedAt) {
            finishedAt = i;
            EXPECT_EQ(r.progress, 1.0f);
        }
    }
    ASSERT_GT(finishedAt, 0u);
    EXPECT_EQ(recorder->reports[finishedAt - 1].label, "Unzipping the file");
    ASSERT_FALSE(unzipping.empty());
    EXPECT_EQ(unzipping.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(unzipping.begin(), unzipping.end()));
    // The view samples the worker's progress once a frame, so how many distinct values it shows
    // depends on how the threads were scheduled (a busy machine may unpack it all in one frame);
    // the worker's report per entry is the archive tests' business.
    EXPECT_LE(unzipping.back(), 1.0f);

    // The version check: the list fetched once, only the changed files downloaded, each request
    // with its own stamp, the local list a copy of the server's.
    EXPECT_EQ(server->CountOf("/1.0.0/config.txt"), 1);
    EXPECT_EQ(server->CountOf("/android/version.txt"), 1);
    EXPECT_EQ(Downloaded(), CHANGED);
    for (const auto& r : server->Requests()) EXPECT_FALSE(Stamp("x" + r).empty()) << r;
    EXPECT_EQ(ReadFile(Cache() / "b.ab"), "bravo, as published");
    EXPECT_EQ(ReadFile(Cache() / "d.ab"), "delta");
    EXPECT_EQ(ReadFile(Cache() / "version.txt"), PublishedList());
    EXPECT_TRUE(log.Has(": Total Download Bytes: "));
    EXPECT_TRUE(recorder->Saw("Updating files"));
    EXPECT_EQ(recorder->reports.back().label, "Check version finish..");
    EXPECT_EQ(recorder->reports.back().progress, 1.0f);
    EXPECT_TRUE(TempFilesUnder(Cache()).empty());
    EXPECT_EQ(Question(), nullptr);
}

TEST_F(PipelineTest, ASecondStartOfTheSameVersionGoesStraightToStartupAndRepairsTheCache) {
    StartApp();
    ASSERT_TRUE(RunToStartup());

    Restart();
    ASSERT_TRUE(RunToStartup());
    EXPECT_FALSE(log.Has("Extract zip file"));
    EXPECT_FALSE(log.Has("Total Download Bytes"));
    EXPECT_TRUE(Downloaded().empty());
    EXPECT_EQ(server->Requests().size(), 2u) << "the configuration and the list";
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(recorder->startups, 1);

    // The local list forgets c.ab and d.ab; c.ab is damaged, d.ab is intact.
    std::istringstream list(ReadFile(Cache() / "version.txt"));
    std::string kept;
    for (std::string line; std::getline(list, line);)
        if (line.rfind("c.ab|", 0) != 0 && line.rfind("d.ab|", 0) != 0) kept += line + "\n";
    WriteFile(Cache() / "version.txt", kept);
    WriteFile(Cache() / "c.ab", "damaged");

    Restart();
    ASSERT_TRUE(RunToStartup());
    EXPECT_EQ(Downloaded(), (std::set<std::string>{"c.ab"}));
    EXPECT_EQ(ReadFile(Cache() / "c.ab"), "charlie");
    EXPECT_EQ(ReadFile(Cache() / "d.ab"), "delta");
    EXPECT_EQ(ReadFile(Cache() / "version.txt"), PublishedList());
}

TEST_F(PipelineTest, AnUnreachableConfigurationIsRetriedEveryThreeSecondsWithANewStamp) {
    dt = 0.1f;
    int port = TestHttpServer::FreePort();
    std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    StartApp(base);
    ASSERT_TRUE(RunUntil([&] { return log.Count("Failed to load config file: ") == 2; }));
    // Up again where the client looks for it.
    TestHttpServer config(port);
    config.ServeFolder(ServerRoot());
    ASSERT_TRUE(RunToStartup());

    auto failures = log.With("Failed to load config file: ");
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(Stamp(failures[0].text), Stamp(failures[1].text));
    EXPECT_NE(failures[0].text.find("\n"), std::string::npos) << "the error text follows on its own line";
    // Each retry starts 3 s of frame time after the failure (within the frame that passes the
    // mark); how soon a refusal shows depends on the socket, so failures are at least 3 s apart.
    auto attempts = log.With(": Load config file: ");
    ASSERT_EQ(attempts.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(attempts[i + 1].time - failures[i].time, 3.0 - 1e-4);
        EXPECT_LT(attempts[i + 1].time - failures[i].time, 3.0 + dt);
        EXPECT_EQ(Stamp(attempts[i].text), Stamp(failures[i].text));
    }
    EXPECT_GE(failures[1].time - failures[0].time, 3.0 - 1e-4);
    EXPECT_NE(Stamp(attempts[1].text), Stamp(attempts[2].text));
    auto finish = log.With(": Load config finish\n");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_GE(finish[0].time - failures[1].time, 3.0 - 1e-4);
    EXPECT_EQ(config.CountOf("/1.0.0/config.txt"), 1);
    for (const auto& r : recorder->reports) {
        if (r.label == "Unzipping the file") break;
        EXPECT_EQ(r.label, "Load the server configuration");
    }
}

TEST_F(PipelineTest, AFailedVersionListIsShownAndRetriedAfterThreeSeconds) {
    dt = 0.1f;
    server->SetFault("/android/version.txt", TestHttpServer::Fault::Status, 500);
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Failed to load version file: "); }));
    server->ClearFaults();
    ASSERT_TRUE(RunToStartup());

    auto shown = std::find_if(recorder->reports.begin(), recorder->reports.end(),
                              [](auto& r) { return r.label.rfind("Check the game version failed", 0) == 0; });
    ASSERT_NE(shown, recorder->reports.end());
    EXPECT_EQ(shown->label, "Check the game version failedHTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(shown->progress, 0.0f);
    auto failure = log.With("Failed to load version file: ");
    ASSERT_EQ(failure.size(), 1u);
    EXPECT_NE(failure[0].text.find("version.txt?r=" + Stamp(failure[0].text) + "\nHTTP/1.1 500"), std::string::npos);
    auto checks = log.With(": check game version: ");
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_GE(checks[1].time - failure[0].time, 3.0 - 1e-3);
    EXPECT_LT(std::stoll(Stamp(checks[0].text)), std::stoll(Stamp(checks[1].text)));
    EXPECT_EQ(server->CountOf("/android/version.txt"), 2);
    EXPECT_EQ(Downloaded(), CHANGED);
}

TEST_F(PipelineTest, TheQuestionNamesTheSizeAndAnsweringOneDownloads) {
    PublishConfig(true);
    // Sizes as the list gives them: 1 MiB and 2 MiB to fetch, and one entry without a size.
    Files files = ServerFiles();
    files.push_back({"nosize.ab", "no size"});
    Publish(files,
            ListOf(ServerFiles(), {{"b.ab", 1'048'576}, {"d.ab", 2'097'152}}) + "nosize.ab|" + Util::md5("no size") + "\n");
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return Question() != nullptr; }));
    Frames(30);
    EXPECT_EQ(QuestionText(), "Updates need to be downloaded.3.00M resource,continue\xEF\xBC\x9F");
    EXPECT_TRUE(log.Has(": Total Download Bytes: 3072 KB..."));
    EXPECT_TRUE(Downloaded().empty()) << "nothing before the answer";
    EXPECT_EQ(recorder->startups, 0);

    Question()->OnClickConfirm();
    ASSERT_TRUE(RunToStartup());
    EXPECT_TRUE(manager->downloadflag);
    EXPECT_EQ(Downloaded(), (std::set<std::string>{"b.ab", "d.ab", "nosize.ab"}));
    EXPECT_FALSE(engine::Application::isQuitting());
}

TEST_F(PipelineTest, AnsweringTwoQuitsWithoutDownloading) {
    PublishConfig(true);
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return Question() != nullptr; }));
    Frames(5);
    Question()->OnClickCancel();
    EXPECT_TRUE(engine::Application::isQuitting());
    Frames(60);
    EXPECT_TRUE(Downloaded().empty());
    EXPECT_EQ(recorder->startups, 0);
    EXPECT_FALSE(manager->downloadflag);
}

struct FileFault {
    const char* name;
    const char* failing;  // the file whose download fails
    const char* errorPart;
};

class PipelineFileFailureTest : public PipelineTest, public ::testing::WithParamInterface<FileFault> {};

TEST_P(PipelineFileFailureTest, StopsTheUpdateAndTheNextStartFetchesOnlyWhatIsMissing) {
    const FileFault& c = GetParam();
    const std::string kind = c.name;
    PublishConfig(true);
    StartApp();
    // The question holds the pipeline after the list arrived: the fault comes in now.
    ASSERT_TRUE(RunUntil([&] { return Question() != nullptr; }));
    int port = server->port();
    if (kind == "Status500") server->SetFault("/android/d.ab", TestHttpServer::Fault::Status, 500);
    if (kind == "Truncated") server->SetFault("/android/d.ab", TestHttpServer::Fault::Truncate, 2);
    if (kind == "WrongDigest") server->Put("/android/d.ab", "not what the list says");
    if (kind == "Refused") server.reset();
    Question()->OnClickConfirm();
    ASSERT_TRUE(RunUntil([&] { return log.Has("update stop."); }));
    Frames(60);

    EXPECT_EQ(recorder->reports.back().label, std::string("Update files failed") + c.failing);
    EXPECT_EQ(recorder->reports.back().progress, 0.0f);
    auto line = log.With("', update stop.\n");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].text.find("Failed to load '" + ("http://127.0.0.1:" + std::to_string(port) + "/android/") + c.failing +
                                "?r="),
              line[0].text.find(": ") + 2);
    EXPECT_NE(line[0].text.find(c.errorPart), std::string::npos) << line[0].text;
    EXPECT_EQ(recorder->startups, 0);
    EXPECT_FALSE(fs::exists(Cache() / "version.txt"));
    EXPECT_FALSE(fs::exists(Cache() / c.failing)) << "a failed file is never stored";
    EXPECT_TRUE(TempFilesUnder(Cache()).empty());

    // Mended server, next start without the question.
    if (!server) server = std::make_unique<TestHttpServer>(port);
    server->ServeFolder(ServerRoot());
    server->ClearFaults();
    server->Remove("/android/d.ab");
    PublishConfig(false);
    Restart();
    ASSERT_TRUE(RunToStartup());
    std::set<std::string> missing = kind == "Refused" ? CHANGED : std::set<std::string>{"d.ab"};
    EXPECT_EQ(Downloaded(), missing);
    EXPECT_EQ(ReadFile(Cache() / "d.ab"), "delta");
    EXPECT_EQ(ReadFile(Cache() / "version.txt"), PublishedList());
}

INSTANTIATE_TEST_SUITE_P(Faults, PipelineFileFailureTest,
                         ::testing::Values(FileFault{"Status500", "d.ab", "HTTP/1.1 500 Internal Server Error"},
                                           FileFault{"Refused", "b.ab", "onnect"},
                                           FileFault{"Truncated", "d.ab", "transfer closed"},
                                           FileFault{"WrongDigest", "d.ab", "MD5 mismatch: the list says "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipelineTest, AListNameOutsideTheCacheStopsTheUpdateWithOneLine) {
    Files files = ServerFiles();
    std::string list = ListOf(files) + "../escape.ab|" + Util::md5("x") + "|1\n";
    Publish(files, list);
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Refused file name"); }));
    Frames(30);
    EXPECT_EQ(log.Count("../escape.ab"), 1);
    EXPECT_EQ(recorder->reports.back().label, "Update files failed../escape.ab");
    EXPECT_EQ(recorder->startups, 0);
    EXPECT_TRUE(Downloaded().empty());
    EXPECT_FALSE(fs::exists(Cache().parent_path() / "escape.ab"));
    EXPECT_FALSE(fs::exists(Cache() / "version.txt"));
}

class PipelineArchiveFailureTest : public PipelineTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PipelineArchiveFailureTest, AnArchiveThatCannotBeUnpackedIsLoggedOnceAndEverythingIsDownloaded) {
    fs::path archive = fs::path(StreamingAssets()) / "abfile.zip";
    const std::string kind = GetParam();
    if (kind == "Missing") fs::remove(archive);
    if (kind == "Unreadable") {
        fs::remove(archive);
        fs::create_directories(archive);  // a folder where the file should be
    }
    if (kind == "Broken") WriteFile(archive, "PK\x03\x04 and then nothing an archive needs");
    if (kind == "Truncated") {
        std::string bytes = ReadFile(archive);
        WriteFile(archive, bytes.substr(0, bytes.size() - 100));  // no central directory
    }
    if (kind == "DamagedEntry") {
        // A stored entry in the middle fails its checksum: what came before it is unpacked.
        std::string bytes = ReadFile(archive);
        size_t at = bytes.find(Noise(3000, 21)) + 1500;
        for (size_t i = 0; i < 16; ++i) bytes[at + i] = static_cast<char>(bytes[at + i] ^ 0x33);
        WriteFile(archive, bytes);
    }
    StartApp();
    ASSERT_TRUE(RunToStartup());
    auto errors = log.With("abfile.zip");
    int errorLines = 0;
    for (const auto& l : errors) errorLines += l.level == engine::LogLevel::Error;
    EXPECT_EQ(errorLines, 1);
    EXPECT_EQ(log.Count("Failed to extract zip file: abfile.zip"), 1);
    std::set<std::string> everything;
    for (const auto& [name, bytes] : ServerFiles())
        if (!(name.rfind("lua3", 0) == 0 || name.rfind("lua6", 0) == 0) ||
            name.rfind(GameManager::ScriptBundlePrefix(), 0) == 0)
            everything.insert(name);
    if (kind == "DamagedEntry") {
        // What did come out of the archive passes the digest test and is kept.
        std::set<std::string> fetched = Downloaded();
        EXPECT_TRUE(std::includes(everything.begin(), everything.end(), fetched.begin(), fetched.end()));
        EXPECT_LT(fetched.size(), everything.size());
        EXPECT_TRUE(std::includes(fetched.begin(), fetched.end(), CHANGED.begin(), CHANGED.end()));
        EXPECT_TRUE(fetched.count("pad/20.ab"));
    } else {
        EXPECT_EQ(Downloaded(), everything);
    }
    EXPECT_EQ(ReadFile(Cache() / "version.txt"), PublishedList());
}

INSTANTIATE_TEST_SUITE_P(Archives, PipelineArchiveFailureTest,
                         ::testing::Values("Missing", "Unreadable", "Broken", "Truncated", "DamagedEntry"),
                         [](const auto& info) { return info.param; });

TEST_F(PipelineTest, ThePatchCheckCallsListenersPerFileSkipsFailuresAndWritesTheListLast) {
    StartApp();
    ASSERT_TRUE(RunToStartup());

    Files patches = {{"p1.ab", "patch one"}, {"p2.ab", "patch two"}, {"p3.ab", "patch three"}, {"p4.ab", "four"}};
    for (const auto& [name, bytes] : patches) WriteFile(ServerRoot() / "android" / name, bytes);
    std::string list = ListOf(patches) + "../outside.ab|" + Util::md5("x") + "|1\n";
    WriteFile(ServerRoot() / "android/pversion.txt", list);
    server->SetFault("/android/p2.ab", TestHttpServer::Fault::Status, 500);
    server->Put("/android/p4.ab", "not four");

    std::vector<std::string> calls;
    manager->CheckPatch();
    bool listWrittenBeforeLastListener = false;
    manager->AddPatchEvent("p1.ab", PatchAction([&] { calls.push_back("p1:A"); }));
    manager->AddPatchEvent("p1.ab", PatchAction([&] { calls.push_back("p1:B"); }));
    manager->AddPatchEvent("p2.ab", PatchAction([&] { calls.push_back("p2"); }));
    manager->AddPatchEvent("p3.ab", PatchAction([&] {
                               calls.push_back("p3");
                               listWrittenBeforeLastListener = fs::exists(Cache() / "pversion.txt");
                           }));
    manager->AddPatchEvent("p4.ab", PatchAction([&] { calls.push_back("p4"); }));
    ASSERT_TRUE(RunUntil([&] { return log.Has("Check patch version finish..."); }));

    EXPECT_EQ(calls, (std::vector<std::string>{"p1:B", "p1:A", "p3"}));
    EXPECT_FALSE(listWrittenBeforeLastListener);
    EXPECT_EQ(ReadFile(Cache() / "pversion.txt"), list);
    EXPECT_EQ(ReadFile(Cache() / "p1.ab"), "patch one");
    EXPECT_FALSE(fs::exists(Cache() / "p2.ab"));
    EXPECT_FALSE(fs::exists(Cache() / "p4.ab"));
    EXPECT_EQ(log.Count("Failed to load patch file: '"), 2);
    EXPECT_EQ(log.Count("../outside.ab"), 1);
    EXPECT_TRUE(log.Has(": Check patch version: " + server->Url("/android/pversion.txt?r=")));

    // Unchanged list: nothing fetched but what failed before (it is not in the cache).
    server->ClearFaults();
    server->Remove("/android/p4.ab");
    server->ClearRequests();
    log.Clear();
    manager->CheckPatch();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Check patch version finish..."); }));
    EXPECT_EQ(Downloaded(), (std::set<std::string>{"p2.ab", "p4.ab"}));
    server->ClearRequests();
    log.Clear();
    manager->CheckPatch();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Check patch version finish..."); }));
    EXPECT_TRUE(Downloaded().empty());
}

// An update killed after its files and before its list, and a server rolled back to the list
// the cache still holds: each next start ends with the cache and its list equal to the server's.
TEST_F(PipelineTest, AKilledUpdatesFilesAreNeverVouchedForByTheOldListAndARollbackIsFollowed) {
    StartApp();
    ASSERT_TRUE(RunToStartup());
    const std::string first = PublishedList();
    Files second = ServerFiles();
    for (auto& [name, bytes] : second)
        if (name == "b.ab") bytes = "bravo, second";
    // What a run killed in the middle of the update to the second list leaves: its file stored,
    // the first list still installed.
    auto kill = [&] {
        fs::last_write_time(Cache() / "version.txt", fs::file_time_type::clock::now() - std::chrono::hours(1));
        WriteFile(Cache() / "b.ab", "bravo, second");
    };

    // The server went on to the second list: nothing left to fetch, but its list is installed.
    kill();
    Publish(second);
    Restart();
    ASSERT_TRUE(RunToStartup());
    EXPECT_TRUE(Downloaded().empty());
    EXPECT_EQ(ReadFile(Cache() / "version.txt"), PublishedList());

    // Rolled back to the first list: its file comes back.
    Publish(ServerFiles());
    Restart();
    ASSERT_TRUE(RunToStartup());
    EXPECT_EQ(Downloaded(), (std::set<std::string>{"b.ab"}));
    EXPECT_EQ(ReadFile(Cache() / "b.ab"), "bravo, as published");
    EXPECT_EQ(ReadFile(Cache() / "version.txt"), first);

    // Killed again, and the server rolled back before the next start: the first list names the
    // file with the digest it had, yet the file is fetched again.
    kill();
    Restart();
    ASSERT_TRUE(RunToStartup());
    EXPECT_EQ(Downloaded(), (std::set<std::string>{"b.ab"}));
    EXPECT_EQ(ReadFile(Cache() / "b.ab"), "bravo, as published");

    // An installed list equal to the server's is left as it is.
    const auto written = fs::last_write_time(Cache() / "version.txt");
    Restart();
    ASSERT_TRUE(RunToStartup());
    EXPECT_TRUE(Downloaded().empty());
    EXPECT_EQ(fs::last_write_time(Cache() / "version.txt"), written);
    EXPECT_TRUE(TempFilesUnder(Cache()).empty());
}

// A script may call CheckPatch twice: the second check joins the first instead of fetching the
// same files into the same places beside it. The new listener table hears of what is stored
// from then on.
TEST_F(PipelineTest, ASecondPatchCheckJoinsTheRunningOne) {
    StartApp();
    ASSERT_TRUE(RunToStartup());
    Files patches;
    for (uint32_t i = 0; i < 6; ++i) patches.push_back({"p" + std::to_string(i) + ".ab", Noise(30'000, 500 + i)});
    for (const auto& [name, bytes] : patches) WriteFile(ServerRoot() / "android" / name, bytes);
    const std::string list = ListOf(patches);
    WriteFile(ServerRoot() / "android/pversion.txt", list);
    server->SetFault("/android/p3.ab", TestHttpServer::Fault::Stall, 0);
    server->ClearRequests();
    log.Clear();

    int before = 0, after = 0;
    manager->CheckPatch();
    manager->AddPatchEvent("p5.ab", PatchAction([&] { ++before; }));
    ASSERT_TRUE(RunUntil([&] { return server->CountOf("/android/p3.ab") == 1; }));
    manager->CheckPatch();
    manager->AddPatchEvent("p5.ab", PatchAction([&] { ++after; }));
    Frames(5);
    server->ReleaseStalls();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Check patch version finish..."); }));
    Frames(10);

    EXPECT_EQ(log.Count(": Check patch version: "), 1);
    EXPECT_EQ(log.Count("Check patch version finish..."), 1);
    EXPECT_EQ(log.Count("Failed"), 0);
    EXPECT_EQ(server->CountOf("/android/pversion.txt"), 1);
    for (const auto& [name, bytes] : patches) {
        EXPECT_EQ(server->CountOf("/android/" + name), 1) << name;
        EXPECT_EQ(ReadFile(Cache() / name), bytes) << name;
    }
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(ReadFile(Cache() / "pversion.txt"), list);
    EXPECT_TRUE(TempFilesUnder(Cache()).empty());
}

}  // namespace

// Remote data is bounded: a file sent past the size its list gives and a list past the cap end
// as failed transfers, on the step's normal failure path, without holding the body in memory.
TEST_F(PipelineTest, AFileSentPastItsListedSizeIsStoppedAsAFailedDownload) {
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has("check game version: "); }));
    server->Put("/android/d.ab", std::string(2 << 20, 'x'));  // listed at 5 bytes
    ASSERT_TRUE(RunUntil([&] { return log.Has("update stop."); }));
    EXPECT_EQ(recorder->reports.back().label, "Update files failedd.ab");
    auto line = log.With("', update stop.\n");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_NE(line[0].text.find("more than " + std::to_string(5 + GameManager::DOWNLOAD_SLACK_BYTES) + " bytes"),
              std::string::npos)
        << line[0].text;
    EXPECT_FALSE(fs::exists(Cache() / "d.ab"));
    EXPECT_TRUE(TempFilesUnder(Cache()).empty());
    EXPECT_EQ(recorder->startups, 0);
}

TEST_F(PipelineTest, AVersionListPastTheCapIsAFailedListAndRetried) {
    dt = 0.1f;
    WriteFile(ServerRoot() / "android/version.txt", std::string(GameManager::MAX_LIST_BYTES + 1, '\n'));
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Failed to load version file: "); }));
    Publish(ServerFiles());
    ASSERT_TRUE(RunToStartup());
    auto failure = log.With("Failed to load version file: ");
    ASSERT_EQ(failure.size(), 1u);
    EXPECT_NE(failure[0].text.find("more than " + std::to_string(GameManager::MAX_LIST_BYTES) + " bytes"), std::string::npos)
        << failure[0].text;
    EXPECT_EQ(server->CountOf("/android/version.txt"), 2);
    EXPECT_EQ(Downloaded(), CHANGED);
}

TEST_F(PipelineTest, AConfigurationPastTheCapIsAFailedConfigurationAndRetried) {
    dt = 0.1f;
    WriteFile(ServerRoot() / "1.0.0/config.txt", std::string(GameManager::MAX_LIST_BYTES + 1, '\n'));
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has("Failed to load config file: "); }));
    PublishConfig();
    ASSERT_TRUE(RunToStartup());
    auto failure = log.With("Failed to load config file: ");
    ASSERT_EQ(failure.size(), 1u);
    EXPECT_NE(failure[0].text.find("more than "), std::string::npos) << failure[0].text;
}

// A base that is not an absolute URL is never turned into a request (the transport would guess
// a scheme and ask whatever host the text names): one error line per attempt, and the step's
// normal retry.
struct BaseCase {
    const char* name;
    bool configuration;  // the settings' server, else the configuration's resource server
    const char* base;    // "@" stands for "127.0.0.1:<port>/"
};

class PipelineBaseTest : public PipelineTest, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(PipelineBaseTest, ARelativeOrEmptyBaseIsOneErrorLineAndTheNormalRetry) {
    const BaseCase& c = GetParam();
    dt = 0.1f;
    std::string base = c.base;
    if (base == "@") base = "127.0.0.1:" + std::to_string(server->port()) + "/";
    const std::string expected = c.configuration ? "Cannot load the configuration: the server setting '"
                                                 : "Cannot check the game version: the configuration's resource "
                                                   "server URL '";
    if (c.configuration) {
        StartApp(base.empty() ? " " : base);  // StartApp takes an empty text for "the test server"
        if (base.empty()) AppConst::ConfigURI = std::nullopt;
    } else {
        WriteFile(ServerRoot() / "1.0.0/config.txt", "URL_RESOURCES_SERVER=" + base + "\nIS_SHOWMESSAGEBOX=0\n");
        StartApp();
    }
    ASSERT_TRUE(RunUntil([&] { return log.Count(expected) == 2; }));
    auto lines = log.With(expected);
    EXPECT_GE(lines[1].time - lines[0].time, 3.0 - 1e-3);
    EXPECT_NE(lines[0].text.find("not an absolute http, https or file URL"), std::string::npos) << lines[0].text;
    // Nothing but the configuration itself reached the server.
    for (const auto& r : server->Requests()) EXPECT_EQ(r.rfind("/1.0.0/config.txt", 0), 0u) << r;
    if (c.configuration) {
        EXPECT_TRUE(server->Requests().empty());
    }
    EXPECT_EQ(recorder->startups, 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, PipelineBaseTest,
                         ::testing::Values(BaseCase{"NoServerSetting", true, ""},
                                           BaseCase{"SchemelessServerSetting", true, "@"},
                                           BaseCase{"NoResourceServer", false, ""},
                                           BaseCase{"SchemelessResourceServer", false, "@"},
                                           BaseCase{"RelativeResourceServer", false, "/res/"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Transfers run ahead of the file whose turn it is, at most DOWNLOAD_CONCURRENCY at once, over
// kept-alive connections; files are still stored and logged in list order, and every file whose
// transfer has ended is stored in the frame in which its turn comes.
class PipelineAheadTest : public PipelineTest {
protected:
    void SetUp() override {
        PipelineTest::SetUp();
        files = ServerFiles();
        for (uint32_t i = 0; i < 8; ++i) files.push_back({"q" + std::to_string(i) + ".ab", Noise(20'000, 100 + i)});
        Publish(files);
        PublishConfig(false, true, "DOWNLOAD_CONCURRENCY = 4\n");
    }
    // The changed files in list order: b, d, then q0..q7.
    static std::vector<std::string> Changed() {
        std::vector<std::string> names{"b.ab", "d.ab"};
        for (int i = 0; i < 8; ++i) names.push_back("q" + std::to_string(i) + ".ab");
        return names;
    }
    // The names of the "Update file: " lines, in log order, with the lines.
    std::vector<std::pair<std::string, LogRecorder::Line>> UpdateLines() const {
        std::vector<std::pair<std::string, LogRecorder::Line>> out;
        const std::string prefix = "Update file: " + server->Url("/android/");
        for (const auto& line : log.With(prefix)) {
            size_t at = line.text.find(prefix) + prefix.size();
            out.push_back({line.text.substr(at, line.text.find('?', at) - at), line});
        }
        return out;
    }
    // Frames until the temporary files of `names` hold their whole bodies.
    bool RunUntilArrived(const std::vector<std::string>& names) {
        return RunUntil([&] {
            for (const auto& name : names) {
                bool whole = false;
                for (const auto& temp : TempFilesUnder(Cache()))
                    if (fs::path(temp).filename().string().rfind(name + ".tmp-", 0) == 0)
                        whole = fs::file_size(temp) == ReadFile(ServerRoot() / "android" / name).size();
                if (!whole) return false;
            }
            return true;
        });
    }
    Files files;
};

TEST_F(PipelineAheadTest, AtMostTheSettingsNumberOfTransfersRunAtOnce) {
    const std::vector<std::string> held = {"d.ab", "q0.ab", "q1.ab", "q2.ab"};
    for (const auto& name : held) server->SetFault("/android/" + name, TestHttpServer::Fault::Stall, 0);
    StartApp();
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(held.begin(), held.end(), [&](auto& n) { return server->CountOf("/android/" + n) == 1; });
    }));
    Frames(10);
    // b came and was stored; the four held ones fill the limit, so q3 waits.
    EXPECT_EQ(ReadFile(Cache() / "b.ab"), "bravo, as published");
    EXPECT_EQ(server->CountOf("/android/q3.ab"), 0);
    ASSERT_EQ(UpdateLines().size(), 2u);
    EXPECT_EQ(UpdateLines()[1].first, "d.ab");

    server->ReleaseStalls();
    ASSERT_TRUE(RunToStartup());
    std::vector<std::string> order;
    for (const auto& [name, line] : UpdateLines()) order.push_back(name);
    EXPECT_EQ(order, Changed());
    for (const auto& name : Changed())
        EXPECT_EQ(ReadFile(Cache() / name), ReadFile(ServerRoot() / "android" / name)) << name;
    EXPECT_EQ(ReadFile(Cache() / "version.txt"), PublishedList());
    EXPECT_TRUE(TempFilesUnder(Cache()).empty());
    // One connection for the configuration and the list, at most four beside it for the files.
    EXPECT_LE(server->ConnectionCount(), 5u);
}

TEST_F(PipelineAheadTest, FilesThatArriveEarlyWaitForTheirTurnAndAreStoredInOneFrame) {
    server->SetFault("/android/b.ab", TestHttpServer::Fault::Stall, 0);
    StartApp();
    std::vector<std::string> behind = Changed();
    behind.erase(behind.begin());
    // While b holds its turn, everything behind it arrives (four at a time), unstored and unlogged.
    ASSERT_TRUE(RunUntilArrived(behind));
    ASSERT_TRUE(RunUntil([] { return engine::net::WebRequestDriver::Instance().ActiveCount() == 1; }));
    Frames(5);
    ASSERT_EQ(UpdateLines().size(), 1u);
    EXPECT_EQ(UpdateLines()[0].first, "b.ab");
    for (const auto& name : behind) EXPECT_FALSE(fs::exists(Cache() / name)) << name;

    server->ReleaseStalls();
    ASSERT_TRUE(RunToStartup());
    auto lines = UpdateLines();
    std::vector<std::string> order;
    for (const auto& [name, line] : lines) order.push_back(name);
    EXPECT_EQ(order, Changed());
    // The frame that took b stored all the others as well.
    ASSERT_EQ(lines.size(), Changed().size());
    for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].second.time, lines[1].second.time) << lines[i].first;
    for (const auto& name : Changed())
        EXPECT_EQ(ReadFile(Cache() / name), ReadFile(ServerRoot() / "android" / name)) << name;
    EXPECT_EQ(ReadFile(Cache() / "version.txt"), PublishedList());
    EXPECT_TRUE(TempFilesUnder(Cache()).empty());
}

TEST_F(PipelineAheadTest, AFailedFileStopsTheUpdateThereAndCancelsTheTransfersBehindIt) {
    server->SetFault("/android/d.ab", TestHttpServer::Fault::Status, 404);
    // q0 is held for the whole test: its transfer still runs when d's failure is taken.
    server->SetFault("/android/q0.ab", TestHttpServer::Fault::Stall, 1000);
    StartApp();
    ASSERT_TRUE(RunUntil([&] { return log.Has("update stop."); }));
    EXPECT_EQ(engine::net::WebRequestDriver::Instance().ActiveCount(), 0u) << "q0's transfer was cancelled";
    Frames(30);

    std::vector<std::string> order;
    for (const auto& [name, line] : UpdateLines()) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"b.ab", "d.ab"}));
    auto stop = log.With("', update stop.\n");
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_NE(stop[0].text.find("Failed to load '" + server->Url("/android/d.ab?r=")), std::string::npos) << stop[0].text;
    EXPECT_NE(stop[0].text.find("HTTP/1.1 404 Not Found"), std::string::npos) << stop[0].text;
    EXPECT_EQ(recorder->reports.back().label, "Update files failedd.ab");
    EXPECT_EQ(ReadFile(Cache() / "b.ab"), "bravo, as published");
    for (const char* name : {"d.ab", "q0.ab", "q1.ab"}) EXPECT_FALSE(fs::exists(Cache() / name)) << name;
    EXPECT_TRUE(TempFilesUnder(Cache()).empty());
    EXPECT_EQ(server->CountOf("/android/q0.ab"), 1);
    EXPECT_FALSE(fs::exists(Cache() / "version.txt"));
    EXPECT_EQ(recorder->startups, 0);
    server->ReleaseStalls();
}

// A check stopped in the middle (the manager's tasks stopped, as a restart does) leaves nothing
// running and no temporary file, whether a transfer was running, had ended unstored, or waited.
TEST_F(PipelineAheadTest, AStoppedCheckCancelsWhatRunsAndWaitsAndLeavesNoTemporaryFile) {
    // b holds its turn with nothing sent, q0 and q1 with part of their bodies: three of the four
    // places; d and the rest take turns in the fourth and wait, ended, for their turns.
    // q7, the last, holds the fourth place once the others went through it, so that place is
    // surely busy when the stop comes however fast the rest arrived.
    server->SetFault("/android/b.ab", TestHttpServer::Fault::Stall, 0);
    for (const char* name : {"/android/q0.ab", "/android/q1.ab", "/android/q7.ab"})
        server->SetFault(name, TestHttpServer::Fault::Stall, 1000);
    StartApp();
    ASSERT_TRUE(RunUntilArrived({"d.ab", "q2.ab"}));
    ASSERT_TRUE(RunUntil([] { return engine::net::WebRequestDriver::Instance().ActiveCount() > 3; }));
    manager->StopAllCoroutines();
    EXPECT_EQ(engine::net::WebRequestDriver::Instance().ActiveCount(), 0u);
    EXPECT_TRUE(TempFilesUnder(Cache()).empty());
    server->ReleaseStalls();
    Frames(10);
    EXPECT_TRUE(TempFilesUnder(Cache()).empty());
    for (const auto& name : Changed()) EXPECT_FALSE(fs::exists(Cache() / name)) << name;
    EXPECT_FALSE(fs::exists(Cache() / "version.txt"));
}

TEST(DownloadConcurrencySetting, MissingOrNotANumberIsTheDefaultAndOthersAreHeldToTheBounds) {
    const std::vector<std::pair<std::string, int>> cases = {{"", 6},    {"0", 6},   {"many", 6},  {"1", 1}, {"4", 4},
                                                            {"16", 16}, {"17", 16}, {"1000", 16}, {"-3", 1}};
    for (const auto& [value, expected] : cases) {
        lumen::GameConfig::Clear();
        if (!value.empty()) lumen::GameConfig::Set("DOWNLOAD_CONCURRENCY=" + value);
        EXPECT_EQ(GameManager::DownloadConcurrency(), expected) << "'" << value << "'";
    }
    lumen::GameConfig::Clear();
}
