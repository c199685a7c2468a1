// The pipeline manager on its own: its creation step, progress reports, the answer of the
// download question and the patch listeners.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/mvc/SimpleCommand.h"
#include "engine/net/TestHttpServer.h"
#include "host/update/GameManager.h"
#include "host/update/ThreadManager.h"
#include "host/update/UpdateFixture.h"

using lumen::AppConst;
using lumen::AppFacade;
using lumen::GameManager;
using lumen::PatchAction;
using namespace updatetest;

namespace {

// Calls a GameManager's methods directly while its configuration load cannot succeed, so the
// pipeline stays at its first step and does not disturb what the tests count. SetUp works in a
// fixed order: addresses and version, the recorder as a mediator, the facade started on a main
// object, and the manager last. Notifications reach the recorder within the call that sends them,
// so the tests check right after each call without running frames.
class GameManagerTest : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        // Nothing answers: the configuration load just retries in the background.
        AppConst::ConfigURI = testsupport::TestHttpServer::RefusingUrl("/");
        AppConst::AssetURI = testsupport::TestHttpServer::RefusingUrl("/");
        AppConst::AppVersion = std::string("1.0.0");
        recorder = std::make_shared<PipelineRecorder>();
        // Registered before the manager is added; a recorder that came later would miss the first
        // report.
        AppFacade::Instance()->RegisterMediator(recorder);
        lumen::AppFacade::Instance()->Startup(engine::GameObject::Create("Main"));
        manager = AppFacade::Instance()->AddManager<GameManager>();
    }
};

TEST_F(GameManagerTest, CreationReportsAtOnceAndKeepsTheMainObjectAcrossScenes) {
    ASSERT_FALSE(recorder->reports.empty()) << "the first report comes while AddManager runs";
    EXPECT_EQ(recorder->reports.front().label, "Load the server configuration");
    EXPECT_EQ(recorder->reports.front().progress, 0.0f);
    EXPECT_EQ(manager->gameObject()->scene(), -1);
    EXPECT_FALSE(manager->downloadflag);
    EXPECT_TRUE(log.Has(": Load config file: " + AppConst::ConfigPath() + "?r="));
}

TEST_F(GameManagerTest, UpdateViewLimitsTheProgressAndResendsTheSameRecord) {
    // Drops the reports made during creation, so that the indices below count this test's calls
    // only.
    recorder->reports.clear();
    manager->UpdateView("x", 1.7f);
    manager->UpdateView("y", -0.2f);
    manager->UpdateView("z", 0.25f);
    ASSERT_EQ(recorder->reports.size(), 3u);
    EXPECT_EQ(recorder->reports[0].progress, 1.0f);
    EXPECT_EQ(recorder->reports[1].progress, 0.0f);
    EXPECT_EQ(recorder->reports[2].progress, 0.25f);
    EXPECT_EQ(recorder->reports[2].label, "z");
    // One record is reused for each report, so a receiver that keeps the pointer sees later
    // values. At the end the shared record says "z", while the recorder's own copies still hold 1,
    // 0 and 0.25.
    EXPECT_EQ(recorder->reports[0].record, recorder->reports[1].record);
    EXPECT_EQ(recorder->reports[0].record, manager->viewData().get());
    EXPECT_EQ(manager->viewData()->label, "z");
}

TEST_F(GameManagerTest, AnsweringOneAgreesAndAnythingElseQuits) {
    manager->DownLoadAbCon(1);
    EXPECT_TRUE(manager->downloadflag);
    EXPECT_FALSE(engine::Application::isQuitting());
    manager->DownLoadAbCon(2);
    EXPECT_TRUE(engine::Application::isQuitting());
    EXPECT_TRUE(manager->downloadflag) << "never cleared";
}

struct RestartProbe : engine::mvc::SimpleCommand {
    void Execute(const engine::mvc::INotification&) override { ++count; }
    // The command is registered by type and the test holds no instance of it, so the count is
    // static and has to be set back to zero before use.
    static inline int count = 0;
};

TEST_F(GameManagerTest, UpdateCompleteSendsStartupAndRestartOnlyWhileOneIsRegistered) {
    RestartProbe::count = 0;
    manager->UpdateComplete();
    EXPECT_EQ(recorder->startups, 1);
    EXPECT_EQ(recorder->reports.back().label, "Check version finish..");
    EXPECT_EQ(recorder->reports.back().progress, 1.0f);
    // The first completion ran without this command and the second with it, which gives two
    // startups but one restart.
    AppFacade::Instance()->RegisterCommand<RestartProbe>(lumen::NotiConst::RESTART);
    manager->UpdateComplete();
    EXPECT_EQ(recorder->startups, 2);
    EXPECT_EQ(RestartProbe::count, 1);
    EXPECT_EQ(log.Count(": Check version finish..."), 2);
}

TEST_F(GameManagerTest, PatchListenersRunFromTheLastAddedAndCanRemoveThemselves) {
    std::vector<std::string> calls;
    // This listener is added before any table exists and is dropped: it stays silent after
    // CheckPatch as well, as the exact call lists below show.
    PatchAction early([&] { calls.push_back("early"); });
    manager->AddPatchEvent("p.ab", early);
    manager->InvokePatchEvent("p.ab");
    EXPECT_TRUE(calls.empty()) << "listeners wait for the first CheckPatch";

    manager->CheckPatch();
    PatchAction a([&] { calls.push_back("A"); });
    PatchAction b([&] { calls.push_back("B"); });
    PatchAction once;
    // The action has to name itself for its own removal, but it is not assigned yet while the
    // lambda is built. The lambda therefore keeps the address of the variable and reads it when
    // called.
    once = PatchAction([&, self = &once] {
        calls.push_back("once");
        manager->RemovePatchEvent("p.ab", *self);
    });
    manager->AddPatchEvent("p.ab", a);
    manager->AddPatchEvent("p.ab", b);
    manager->AddPatchEvent("p.ab", once);
    manager->InvokePatchEvent("p.ab");
    // The entry that runs first removes itself during the walk, and B and A must still each be
    // called once.
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "B", "A"}));

    calls.clear();
    manager->InvokePatchEvent("p.ab");
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"})) << "the list stays, minus the one that removed itself";
    manager->InvokePatchEvent("other.ab");
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(GameManagerTest, RemovingAListenerAddedTwiceTakesOneEntryAndAKeyGivesWrapsOneIdentity) {
    manager->CheckPatch();
    int count = 0;
    PatchAction a([&] { ++count; });
    manager->AddPatchEvent("p.ab", a);
    manager->AddPatchEvent("p.ab", a);
    // Two equal entries are in the list and one is removed, so a single call remains.
    manager->RemovePatchEvent("p.ab", a);
    manager->InvokePatchEvent("p.ab");
    EXPECT_EQ(count, 1);

    // Two wraps of one script function share its key, so either one removes the other.
    int scripted = 0;
    int scriptFunction = 0;
    // The address serves as the key. The wrap passed for removal has a different, empty body, so a
    // match can only come from the key.
    manager->AddPatchEvent("q.ab", PatchAction(&scriptFunction, [&] { ++scripted; }));
    manager->RemovePatchEvent("q.ab", PatchAction(&scriptFunction, [] {}));
    manager->RemovePatchEvent("missing.ab", a);
    manager->InvokePatchEvent("q.ab");
    EXPECT_EQ(scripted, 0);
}

TEST_F(GameManagerTest, ANewCheckDropsTheListenersEvenFromInsideOne) {
    manager->CheckPatch();
    int later = 0;
    manager->AddPatchEvent("p.ab", PatchAction([&] { ++later; }));
    // Added last, so it runs first and replaces the table before the walk reaches the counting
    // listener. The second invocation then finds no listeners at all.
    manager->AddPatchEvent("p.ab", PatchAction([&] { manager->CheckPatch(); }));
    manager->InvokePatchEvent("p.ab");
    EXPECT_EQ(later, 0) << "the table the walk came from is gone";
    manager->InvokePatchEvent("p.ab");
    EXPECT_EQ(later, 0);
}

TEST_F(GameManagerTest, DestroyingTheManagerLogsIt) {
    engine::DestroyImmediate(manager);
    EXPECT_TRUE(log.Has(": GameManager was destroyed"));
}

}  // namespace
