// The worker thread: jobs queued on the main thread, unpacked on the worker, each reported to its
// own callback on the worker.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>

#include "engine/core/BackgroundWork.h"
#include "host/core/NotiConst.h"
#include "host/update/ThreadManager.h"
#include "host/update/UpdateFixture.h"

using lumen::NotiConst;
using lumen::NotiData;
using lumen::ThreadEvent;
using lumen::ThreadManager;
using namespace updatetest;

namespace {

// Collects the reports of the worker and lets the test wait for the last one.
struct Reports {
    // One report as it came in; the thread id is taken inside the callback, so a test can tell
    // which thread made the call.
    struct Item {
        std::string name;
        // The held type depends on the event: a float for progress, a std::string for a failure,
        // nothing for the end.
        std::any param;
        std::thread::id thread;
    };
    void Add(const NotiData& d) {
        std::lock_guard<std::mutex> lock(mutex);
        items.push_back({d.evName, d.evParam, std::this_thread::get_id()});
        // Notified with the mutex still held: a waiter cannot see the new item, return and let a
        // local Reports go out of scope before this call on the condition variable is over.
        changed.notify_all();
    }
    // Bounded: a worker that never reports fails the test instead of hanging it.
    bool WaitFor(const std::string& name, int count = 1) {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is also checked before the first sleep, so a report that came before the
        // wait is not missed.
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return Count(name) >= count; });
    }
    // Takes no lock, because WaitFor calls it with the mutex already held and a std::mutex cannot
    // be locked twice by one thread.
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& i : items) n += i.name == name;
        return n;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Item> items;
};

class ThreadManagerTest : public UpdateFixture {
protected:
    ThreadManager* MakeManager() {
        auto* manager = engine::GameObject::Create("Main")->AddComponent<ThreadManager>();
        runtime->Tick(dt);  // its first run starts the worker
        return manager;
    }
    // The order of the parameters matters: the archive's name within StreamingAssets first, then
    // the destination folder. They are held as untyped values, so a wrong type shows only when the
    // worker reads them.
    static ThreadEvent Extract(const std::string& archive, const std::string& destination) {
        ThreadEvent ev;
        ev.Key = NotiConst::EXTRACT_FILE;
        ev.evParams = {archive, destination};
        return ev;
    }
};

TEST_F(ThreadManagerTest, UnpacksAPackagedArchiveOnTheWorkerAndReportsProgressThenTheEnd) {
    WriteFile(dir.path() / "res/a.ab", std::string(30'000, 'a'));
    WriteFile(dir.path() / "res/sub/b.ab", "bravo");
    WriteFile(dir.path() / "res/c.ab", "charlie");
    ZipFolderWithZipTool(dir.path() / "res", fs::path(StreamingAssets()) / "abfile.zip");
    auto* manager = MakeManager();

    Reports reports;
    std::string destination = dir.str() + "/out/";
    manager->AddEvent(Extract("abfile.zip", destination), [&](const NotiData& d) { reports.Add(d); });
    // The callback refers to a local Reports and the worker is still running when the test body
    // returns, so the closing report has to be awaited before that.
    ASSERT_TRUE(reports.WaitFor(NotiConst::EXTRACT_FINISH));

    EXPECT_EQ(ReadFile(destination + "a.ab"), std::string(30'000, 'a'));
    EXPECT_EQ(ReadFile(destination + "sub/b.ab"), "bravo");
    std::lock_guard<std::mutex> lock(reports.mutex);
    ASSERT_GE(reports.items.size(), 2u);
    EXPECT_EQ(reports.items.back().name, NotiConst::EXTRACT_FINISH);
    EXPECT_FALSE(reports.items.back().param.has_value());
    float last = 0;
    // Stops before the last item, which is the end report and carries no float: with 4 reports,
    // items 0 to 2 are checked. Equal neighbours pass, since progress may stand still but not
    // fall.
    for (size_t i = 0; i + 1 < reports.items.size(); ++i) {
        const auto& item = reports.items[i];
        EXPECT_EQ(item.name, NotiConst::EXTRACT_UPDATE);
        // The pointer form of any_cast gives null on another type instead of throwing, so the
        // assertion below can say what was wrong.
        const float* p = std::any_cast<float>(&item.param);
        ASSERT_NE(p, nullptr) << "the progress is a float";
        EXPECT_GE(*p, last);
        last = *p;
    }
    for (const auto& item : reports.items) EXPECT_NE(item.thread, std::this_thread::get_id());
}

TEST_F(ThreadManagerTest, AMissingOrBrokenArchiveReportsFailureInsteadOfTheEnd) {
    WriteFile(fs::path(StreamingAssets()) / "broken.zip", "not an archive");
    auto* manager = MakeManager();
    Reports reports;
    auto callback = [&](const NotiData& d) { reports.Add(d); };
    manager->AddEvent(Extract("nothere.zip", dir.str() + "/x/"), callback);
    manager->AddEvent(Extract("broken.zip", dir.str() + "/y/"), callback);
    // Waiting for two failures also shows that the worker goes on to the next event after one has
    // failed.
    ASSERT_TRUE(reports.WaitFor(ThreadManager::EXTRACT_FAILED, 2));
    std::lock_guard<std::mutex> lock(reports.mutex);
    EXPECT_EQ(reports.Count(NotiConst::EXTRACT_FINISH), 0);
    // The first report belongs to nothere.zip, because its event was queued first.
    const auto* why = std::any_cast<std::string>(&reports.items.front().param);
    ASSERT_NE(why, nullptr);
    EXPECT_NE(why->find("nothere.zip"), std::string::npos) << *why;
}

TEST_F(ThreadManagerTest, EachEventReportsToItsOwnCallbackAndUnknownKeysAreLogged) {
    WriteFile(dir.path() / "res/a.ab", "a");
    ZipFolderWithZipTool(dir.path() / "res", fs::path(StreamingAssets()) / "abfile.zip");
    // Queued before the worker runs: all four are handled once it starts.
    auto* manager = engine::GameObject::Create("Main")->AddComponent<ThreadManager>();
    Reports first, second, third;
    manager->AddEvent(Extract("abfile.zip", dir.str() + "/one/"), [&](const NotiData& d) { first.Add(d); });
    ThreadEvent unknown;
    unknown.Key = "Nothing";
    // Shares `second` with the job queued next, so a failure reported for the unknown key would
    // show up in the zero count of failures below.
    manager->AddEvent(unknown, [&](const NotiData& d) { second.Add(d); });
    manager->AddJob(lumen::ExtractPackagedArchive{"abfile.zip", dir.str() + "/two/"},
                    [&](const NotiData& d) { second.Add(d); });
    ThreadEvent wrong = Extract("abfile.zip", dir.str() + "/three/");
    // Replaces the destination string with an int; the index counts from 0, hence "parameter 1" in
    // the expected message.
    wrong.evParams[1] = 3;
    manager->AddEvent(wrong, [&](const NotiData& d) { third.Add(d); });
    // Exact only because no frame has run yet: with the worker started, some of the four could
    // already be gone.
    EXPECT_EQ(manager->PendingCount(), 4u);
    runtime->Tick(dt);
    ASSERT_TRUE(third.WaitFor(ThreadManager::EXTRACT_FAILED));
    ASSERT_TRUE(first.WaitFor(NotiConst::EXTRACT_FINISH));
    ASSERT_TRUE(second.WaitFor(NotiConst::EXTRACT_FINISH));
    EXPECT_EQ(first.Count(NotiConst::EXTRACT_FINISH), 1);
    EXPECT_EQ(second.Count(NotiConst::EXTRACT_FINISH), 1);
    EXPECT_EQ(second.Count(ThreadManager::EXTRACT_FAILED), 0);
    EXPECT_TRUE(fs::exists(dir.path() / "one/a.ab"));
    EXPECT_TRUE(fs::exists(dir.path() / "two/a.ab"));
    // The parameter types are checked before anything is written, so not even the destination
    // folder appears.
    EXPECT_FALSE(fs::exists(dir.path() / "three"));
    const auto* why = std::any_cast<std::string>(&third.items.front().param);
    ASSERT_NE(why, nullptr);
    EXPECT_EQ(*why, "ExtractFile: parameter 1 has the wrong type");
    EXPECT_TRUE(log.Has("ThreadManager: no handler for the event \"Nothing\""));
}

// Each job is counted as background work before the worker can take it, and uncounted once it
// ended: a count raised after the worker ended the job would stay up and hold every idle
// headless frame for its whole wait.
TEST_F(ThreadManagerTest, EveryJobIsUncountedOnceItEnds) {
    WriteFile(dir.path() / "res/a.ab", "a");
    ZipFolderWithZipTool(dir.path() / "res", fs::path(StreamingAssets()) / "abfile.zip");
    auto* manager = MakeManager();
    // Compared with a starting value rather than zero, so work counted elsewhere does not matter.
    const size_t before = engine::BackgroundWork::Pending();
    Reports reports;
    // Unknown keys need no unpacking, so the worker can take a job almost as soon as it is queued;
    // 200 rounds give a count raised too late many chances to show.
    for (int i = 0; i < 200; ++i) {
        ThreadEvent unknown;
        unknown.Key = "Nothing";
        manager->AddEvent(unknown, nullptr);
    }
    manager->AddEvent(Extract("abfile.zip", dir.str() + "/end/"), [&](const NotiData& d) { reports.Add(d); });
    ASSERT_TRUE(reports.WaitFor(NotiConst::EXTRACT_FINISH));
    // The end is reported from within the job, so the count may drop a little after WaitFor
    // returns. The loop polls for that, for at most about 30 seconds.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (engine::BackgroundWork::Pending() != before && std::chrono::steady_clock::now() < limit)
        engine::BackgroundWork::WaitForProgress(std::chrono::milliseconds(100));
    EXPECT_EQ(engine::BackgroundWork::Pending(), before);
}

TEST_F(ThreadManagerTest, AStreamEventUnpacksFromMemory) {
    WriteFile(dir.path() / "res/s.ab", "stream");
    ZipFolderWithZipTool(dir.path() / "res", dir.path() / "s.zip");
    auto* manager = MakeManager();
    Reports reports;
    ThreadEvent ev;
    ev.Key = NotiConst::EXTRACT_STREAM;
    // std::any matches the exact type, so the string stream is converted to a pointer to
    // std::istream before it is stored.
    ev.evParams = {std::shared_ptr<std::istream>(std::make_shared<std::istringstream>(ReadFile(dir.path() / "s.zip"))),
                   dir.str() + "/mem/"};
    manager->AddEvent(ev, [&](const NotiData& d) { reports.Add(d); });
    ASSERT_TRUE(reports.WaitFor(NotiConst::EXTRACT_FINISH));
    EXPECT_EQ(ReadFile(dir.path() / "mem/s.ab"), "stream");
}

TEST_F(ThreadManagerTest, DestroyingTheManagerStopsTheWorkerMidArchive) {
    for (int i = 0; i < 20; ++i) WriteFile(dir.path() / ("res/f" + std::to_string(i) + ".ab"), std::string(2000, 'f'));
    ZipFolderWithZipTool(dir.path() / "res", fs::path(StreamingAssets()) / "abfile.zip");
    auto* manager = MakeManager();
    size_t jobsBefore = engine::BackgroundWork::Pending();
    // Shared with the callbacks, so it lives as long as the last of them.
    auto reports = std::make_shared<Reports>();
    // The first report holds the worker until the manager is being destroyed, so the
    // destruction surely comes mid-archive, with a second event still queued.
    manager->AddEvent(Extract("abfile.zip", dir.str() + "/out/"), [reports, manager](const NotiData& d) {
        // Recorded before the spin, so the test wakes while the worker is still held inside this
        // callback.
        reports->Add(d);
        while (!manager->stopping()) std::this_thread::yield();
    });
    ASSERT_TRUE(reports->WaitFor(NotiConst::EXTRACT_UPDATE));
    manager->AddEvent(Extract("abfile.zip", dir.str() + "/out2/"), [reports](const NotiData& d) { reports->Add(d); });
    // The held job still counts as pending next to the queued one, which makes two.
    EXPECT_EQ(engine::BackgroundWork::Pending(), jobsBefore + 2);
    // The stop flag has to be raised before the join: the worker leaves its callback only once
    // stopping() is true, and joining first would block both threads forever.
    engine::DestroyImmediate(manager->gameObject());  // joins the worker
    EXPECT_EQ(engine::BackgroundWork::Pending(), jobsBefore) << "headless frames would wait for jobs that never run";
    std::lock_guard<std::mutex> lock(reports->mutex);
    EXPECT_EQ(reports->items.size(), 1u) << "nothing after the stop: no more progress, no end, no failure";
    size_t written = 0;
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(dir.path() / "out")) ++written;
    EXPECT_LE(written, 2u) << "the entry under way when the stop came may still finish, no more";
    EXPECT_TRUE(TempFilesUnder(dir.path() / "out").empty());
}

}  // namespace
