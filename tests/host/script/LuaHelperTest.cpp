// The managers as scripts reach them: each LuaHelper getter answers its manager as its own class
// (so its own members work), nil before it exists; and the worker-thread manager runs a script's
// job with the reports handed to the script function on the main thread, at the next frames.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ScriptFixture.h"
#include "engine/core/BackgroundWork.h"
#include "host/assets/AssetManager.h"
#include "host/platform/NetworkManager.h"
#include "host/script/TimerManager.h"
#include "host/ui/LayerManager.h"
#include "host/update/ThreadManager.h"
#include "host/update/Zip.h"
#include "host/util/PoolManager.h"
#include "host/util/SoundManager.h"

namespace scripttest {
namespace {

class LuaHelperTest : public ScriptTest {
protected:
    lumen::ThreadManager* Threads() {
        auto* m = lumen::AppFacade::Instance()->AddManager<lumen::ThreadManager>();
        Frames(1);  // its first run starts the worker
        return m;
    }
    // Frames until the script's `done` is true; bounded in real time.
    bool RunUntilDone() {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < limit) {
            engine::BackgroundWork::WaitForProgress(std::chrono::milliseconds(50));
            Frames(1);
            if (Eval("done") == "true") return true;
        }
        return false;
    }
};

TEST_F(LuaHelperTest, EachGetterAnswersItsManagerAsItsOwnClass) {
    Scripts();
    ASSERT_TRUE(Run(R"lua(
        assert(LuaHelper.GetThreadManager() == nil and LuaHelper.GetTimerManager() == nil)
    )lua"));
    auto* facade = lumen::AppFacade::Instance();
    facade->AddManager<lumen::TimerManager>();
    facade->AddManager<lumen::NetworkManager>();
    facade->AddManager<lumen::ThreadManager>();
    facade->AddManager<lumen::AssetManager>();
    facade->AddManager<lumen::SoundManager>();
    facade->AddManager<lumen::PoolManager>();
    facade->AddManager<lumen::LayerManager>();
    EXPECT_TRUE(Run(R"lua(
        local getters = {
            GetLuaManager = "LuaManager", GetTimerManager = "TimerManager", GetNetManager = "NetworkManager",
            GetThreadManager = "ThreadManager", GetAssetManager = "AssetManager", GetSoundManager = "SoundManager",
            GetPoolManager = "PoolManager", GetLayerManager = "LayerManager",
        }
        for getter, class in pairs(getters) do
            local m = LuaHelper[getter]()
            assert(m ~= nil, getter)
            local seen = tostring(m):match("^([%w_.]+):")
            assert(seen == class, getter .. " answered " .. tostring(seen))
        end
        -- Their own members, not only the base's.
        assert(LuaHelper.GetThreadManager().PendingCount == 0)
        assert(LuaHelper.GetTimerManager().Interval == 1)
        assert(type(LuaHelper.GetAssetManager().LoadSprite) == "function")
        assert(LuaHelper.GetGameManager() == nil)
    )lua"));
}

TEST_F(LuaHelperTest, AScriptJobOfTheWorkerReportsToTheScriptOnTheMainThread) {
    const std::string source = DataDir() + "/src";
    for (int i = 0; i < 5; ++i) WriteFile(source + "/part" + std::to_string(i) + ".txt", std::string(20'000, 'a' + i));
    lumen::Zip::ZipDerctory(source, AppDir() + "/StreamingAssets/abfile.zip", "", 0, 512);
    auto* threads = Threads();
    ASSERT_TRUE(Run(R"lua(
        reports, updates, done = {}, 0, false
        local out = Engine.Application.persistentDataPath .. "/out/"
        local ev = ThreadEvent.New("ExtractFile", { "abfile.zip", out })
        LuaHelper.GetThreadManager():AddEvent(ev, function(data)
            if data.evName == "ExtractUpdate" then
                updates = updates + 1
                assert(type(data.evParam) == "number" and data.evParam >= 0 and data.evParam <= 1)
            else
                reports[#reports + 1] = data.evName
            end
            done = data.evName == "ExtractFinish"
        end)
    )lua"));
    // With no frame, nothing reaches the script however far the worker gets: the five progress
    // reports wait merged into the latest, then the end.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (threads->PostedCount() < 2 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(threads->PostedCount(), 2u);
    EXPECT_EQ(Eval("#reports + updates"), "0");
    Frames(1);
    EXPECT_EQ(Eval("done"), "true");
    EXPECT_EQ(Eval("updates"), "1");
    EXPECT_EQ(Eval("table.concat(reports, ' ')"), "ExtractFinish");
    EXPECT_EQ(threads->PostedCount(), 0u);
    std::ifstream unpacked(DataDir() + "/out/src/part4.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(unpacked), {}), std::string(20'000, 'e'));

    // A job that fails says why.
    ASSERT_TRUE(Run(R"lua(
        reason, done = nil, false
        local ev = ThreadEvent.New()
        ev.Key = "ExtractFile"
        ev.evParams = { "missing.zip", "out/" }
        LuaHelper.GetThreadManager():AddEvent(ev, function(data)
            if data.evName == "ExtractFailed" then reason, done = data.evParam, true end
        end)
    )lua"));
    ASSERT_TRUE(RunUntilDone());
    EXPECT_NE(Eval("reason").find("missing.zip"), std::string::npos) << Eval("reason");
}

}  // namespace
}  // namespace scripttest
