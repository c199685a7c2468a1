// The sound and pool managers as the scripts drive them: a script state with the engine's, the
// shell's and util's bindings, both managers on the main object of a facade without start-up
// commands, and scripts that run as staged tasks over frames of Runtime::Tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/lua/Lua.h"
#include "engine/mvc/Facade.h"
#include "host/core/AppFacade.h"
#include "host/script/LuaHelper.h"
#include "host/util/PoolManager.h"
#include "host/util/SoundManager.h"
#include "support/Modules.h"
#include "support/TempDir.h"
#include "support/WavBytes.h"

namespace {

namespace fs = std::filesystem;

// The length of one tick in seconds: RunTask's default of 600 frames is 10 seconds of game time,
// and a script's coroutine.wait(1.5) takes about 90 frames.
constexpr float FRAME = 1.0f / 60.0f;

// Runs the scripts' staged tasks.
class TaskOwner : public engine::Behaviour {};

// What the scripts use besides the real bindings: the manager lookup the script host's
// LuaHelper getters make (a Manager* by name), so the class the script sees is the binding
// layer's choice.
struct Hooks {};

// Level 2 in error() makes a failed eq point at the script line that called it. expect_error
// searches with find's plain flag, so dots and brackets in the expected text are literal. Both
// functions are globals because every task is a chunk of its own.
const char* HARNESS = R"lua(
function eq(actual, expected, what)
    if actual ~= expected then
        error((what or "value") .. ": expected " .. tostring(expected) .. ", got " .. tostring(actual), 2)
    end
end
function expect_error(pattern, fn, ...)
    local ok, err = pcall(fn, ...)
    assert(not ok, "expected an error matching '" .. pattern .. "'")
    assert(tostring(err):find(pattern, 1, true), "the error was: " .. tostring(err))
end
)lua";

// Tests pass a script to RunTask and then look at the same objects from C++ through mMain, mSound
// and mPools. Scripts can change stored settings and loaded clips, so SetUp clears that shared
// state and builds everything anew for each test.
class ManagerScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The facade is one instance for the whole process, so one left by an earlier test would
        // bring its managers along.
        engine::mvc::Facade::DestroyInstance();
        engine::AudioBackend::Initialize(true);
        lumen::test::AddModules({&engine::AUDIO_MODULE});
        // Scripts name the file without the Resources folder and the extension, as Sound/bgm_main.
        // The lengths matter: one second of music is outlasted by a wait of 1.5, the click of 0.05
        // seconds by a wait of 0.2.
        Write("Resources/Sound/bgm_main.wav", testsupport::WavBytes(1.0f));
        Write("Resources/Sound/bgm_battle.wav", testsupport::WavBytes(1.0f));
        Write("Resources/Sound/click.wav", testsupport::WavBytes(0.05f));
        // The child Shine is what the pool test looks for to see that a copy holds the template's
        // children.
        Write("Resources/Prefabs/Coin.json",
              R"({"name": "Coin", "components": [{"type": "AudioSource"}], "children": [{"name": "Shine"}]})");
        engine::Application::Configure(mDir.str(), mDir.str() + "/StreamingAssets", mDir.str() + "/data",
                                       "ManagerScriptTest");
        // Loaded resources and stored settings belong to the process, not to the test. They are
        // cleared after Configure has set the new folders; a music switch left at 0 would break
        // the check that nothing stored counts as on.
        engine::Resources::UnloadAll();
        engine::PlayerPrefs::Reload();
        engine::PlayerPrefs::DeleteAll();

        lumen::test::AddEngineModules();
        lumen::test::AddModules({&lumen::CORE_MODULE});
        lumen::test::AddModules({&lumen::UTIL_MODULE});
        // Registered before BindAll, which puts the bindings into the new script state. TearDown
        // removes the entry by this same name, so the next test can add it again.
        engine::lua::LuaBindings::Add("ManagerScriptTestHooks", [](engine::lua::LuaBinder& b) {
            b.Class<Hooks>("Test").Static("GetManager",
                                          [](const std::string& name) { return lumen::LuaHelper::GetManager(name); });
        });

        mRuntime = std::make_unique<engine::Runtime>();
        mMain = engine::GameObject::Create("Main");
        // Has to be on the main object before the first Tick, when the sound manager looks for its
        // player. The scripts reach the same component through AppFacade.Instance.MainObject.
        mMain->AddComponent<engine::AudioSource>();
        lumen::AppFacade::Instance()->Startup(mMain);
        mSound = lumen::AppFacade::Instance()->AddManager<lumen::SoundManager>();
        mPools = lumen::AppFacade::Instance()->AddManager<lumen::PoolManager>();

        mState = std::make_unique<engine::lua::LuaState>();
        mState->BindAll();
        mState->tasks().Register();
        // Staged tasks need a Behaviour to run on; with this owner they move forward whenever
        // Runtime::Tick runs a frame.
        mState->tasks().SetOwner(mMain->AddComponent<TaskOwner>());
        mState->Start();
        // Lua shows a chunk name that starts with "=" as it stands, so errors read harness:3: and
        // not as a quoted piece of source.
        ASSERT_TRUE(mState->DoString(HARNESS, "=harness"));
        mRuntime->Tick(FRAME);  // the managers' first frame: the sound manager finds its player
    }
    void TearDown() override {
        // The script state goes first, as its values refer to objects of the runtime and the
        // managers, which are taken down after it.
        mState.reset();
        mRuntime.reset();
        engine::lua::LuaBindings::Remove("ManagerScriptTestHooks");
        engine::Resources::UnloadAll();
        engine::mvc::Facade::DestroyInstance();
    }

    void Write(const std::string& relative, const std::string& bytes) {
        fs::path p = mDir.path() / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before anything loads it.
        std::ofstream(p, std::ios::binary) << bytes;
    }

    // Runs `body` as one staged task and ticks frames until it has finished; a failure shows
    // the script's error.
    ::testing::AssertionResult RunTask(const std::string& body, int maxFrames = 600) {
        // Marks the end of the log so far, so that a failure shows an error of this task and not
        // one from an earlier RunTask in the same test.
        size_t before = mLog.Entries().size();
        std::string code = "__done = false\ncoroutine.start(function()\n" + body + "\n__done = true\nend)";
        if (!mState->DoString(code, "=task")) return Failure(before);
        // Done is asked before each tick, so a body that ended within DoString needs no frame. A
        // task that has failed still uses up all maxFrames, because only __done is watched here.
        for (int i = 0; i < maxFrames && !Done(); ++i) mRuntime->Tick(FRAME);
        if (!Done()) return Failure(before);
        return ::testing::AssertionSuccess();
    }
    bool Done() {
        lua_State* L = mState->L();
        lua_getglobal(L, "__done");
        bool done = lua_toboolean(L, -1) != 0;
        // Takes the global off the stack again; Done runs once per frame, and values left there
        // would pile up over hundreds of calls.
        lua_pop(L, 1);
        return done;
    }
    ::testing::AssertionResult Failure(size_t before) {
        auto entries = mLog.Entries();
        // Reached only after a task has failed, so errors that a passing task logs on purpose,
        // such as an unknown pool name, do no harm. Without any logged error the task simply ran
        // out of frames.
        for (size_t i = before; i < entries.size(); ++i)
            if (entries[i].level == engine::LogLevel::Error) return ::testing::AssertionFailure() << entries[i].text;
        return ::testing::AssertionFailure() << "the task did not finish";
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the log, the
    // runtime and the script state.
    testsupport::TempDir mDir;
    engine::LogCapture mLog;
    std::unique_ptr<engine::Runtime> mRuntime;
    std::unique_ptr<engine::lua::LuaState> mState;
    // These three are plain pointers to objects held by the runtime and the facade; the fixture
    // does not delete them.
    engine::GameObject* mMain = nullptr;
    lumen::SoundManager* mSound = nullptr;
    lumen::PoolManager* mPools = nullptr;
};

// GetManager hands out a base Manager*, yet the script must see the derived class with its own
// methods as well as the base's. Reading an unknown member raises an error instead of giving nil,
// which is why those reads are wrapped in functions.
TEST_F(ManagerScriptTest, ManagersReachTheScriptAsTheirOwnClass) {
    ASSERT_TRUE(RunTask(R"lua(
        local sound = Test.GetManager("SoundManager")
        eq(tostring(sound):match("^%a+"), "SoundManager", "a Manager* goes out as the most derived bound class")
        eq(sound, Test.GetManager("SoundManager"), "the same object each time")
        eq(type(sound.PlayBacksound), "function")
        eq(tostring(Test.GetManager("PoolManager")):match("^%a+"), "PoolManager")
        eq(Test.GetManager("Nothing"), nil)
        sound:Initialize()                                  -- a member of the base, Manager
        expect_error("has no member", function() return sound.audio end)
        expect_error("has no member", function() return Test.GetManager("PoolManager").CreatePoolOf end)
    )lua"));
}

// The second argument of PlayBacksound decides: true starts the named clip or leaves it running if
// it is the current one, false stops the player and clears its clip. The script passes the stored
// switch there, so turning music off takes effect with the next call.
TEST_F(ManagerScriptTest, AScriptTurnsTheMusicOffAndOn) {
    ASSERT_TRUE(RunTask(R"lua(
        local sound = Test.GetManager("SoundManager")
        local player = AppFacade.Instance.MainObject:GetComponent(Engine.AudioSource)
        eq(sound:CanPlayBackSound(), true, "nothing stored counts as on")

        sound:PlayBacksound("Sound/bgm_main", sound:CanPlayBackSound())
        eq(player.clip.name, "bgm_main")
        eq(player.loop, true)
        eq(player.isPlaying, true)
        local main = player.clip
        coroutine.wait(1.5)                                 -- longer than the clip: it loops
        eq(player.isPlaying, true)
        sound:PlayBacksound("Sound/bgm_main", true)         -- the same music goes on
        eq(player.clip, main)

        Engine.PlayerPrefs.SetInt("Lumen_BackSound", 0)     -- the player switches music off
        eq(sound:CanPlayBackSound(), false)
        sound:PlayBacksound("Sound/bgm_main", sound:CanPlayBackSound())
        eq(player.isPlaying, false)
        eq(player.clip, nil)
        coroutine.step()

        Engine.PlayerPrefs.SetInt("Lumen_BackSound", 1)
        sound:PlayBacksound("Sound/bgm_battle", sound:CanPlayBackSound())
        eq(player.clip.name, "bgm_battle")
        eq(player.isPlaying, true)
        eq(sound:LoadAudioClip("Sound/bgm_main"), main, "clips stay cached")
        eq(sound:LoadAudioClip("Sound/none"), nil)
    )lua"));
    // The host looks at the same player after the task: the last music started has to go on
    // without the script.
    engine::AudioSource* player = mMain->GetComponent<engine::AudioSource>();
    ASSERT_NE(player->clip(), nullptr);
    EXPECT_EQ(player->clip()->name(), "bgm_battle");
    EXPECT_TRUE(player->isPlaying());
    // The default of -1 would come back if the script's literal "Lumen_BackSound" and the
    // manager's key were not the same.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(lumen::SoundManager::BACK_SOUND_KEY, -1), 1);
}

// With the switch at 0 Play creates nothing. At 1 it makes an object named "One shot audio" at the
// given point, which is gone after the wait of 0.2 seconds, about 12 frames. A nil clip is
// ignored, while a position that is no vector raises an error.
TEST_F(ManagerScriptTest, EffectsPlayAtAPointOnlyWithTheSwitchOn) {
    ASSERT_TRUE(RunTask(R"lua(
        local sound = Test.GetManager("SoundManager")
        local click = sound:LoadAudioClip("Sound/click")
        assert(click ~= nil)
        Engine.PlayerPrefs.SetInt("Lumen_SoundEffect", 0)
        eq(sound:CanPlaySoundEffect(), false)
        sound:Play(click, Engine.Vector3.New(3, 4, 5))
        eq(Engine.GameObject.Find("One shot audio"), nil)

        Engine.PlayerPrefs.SetInt("Lumen_SoundEffect", 1)
        sound:Play(click, { x = 3, y = 4, z = 5 })          -- a plain table is a position too
        local shot = Engine.GameObject.Find("One shot audio")
        assert(shot ~= nil, "an effect plays at the point")
        eq(shot.transform.position, Engine.Vector3.New(3, 4, 5))
        eq(shot:GetComponent(Engine.AudioSource).isPlaying, true)
        sound:Play(nil, Engine.Vector3.New(0, 0, 0))        -- no clip, nothing to play
        coroutine.wait(0.2)
        eq(Engine.GameObject.Find("One shot audio"), nil, "the source goes once the clip has ended")
        expect_error("Vector3", function() sound:Play(click, "here") end)
    )lua"));
}

// The pool holds its initSize of 3 copies, and the maxSize of 10 does not let it grow, so the
// fourth Get gives nil. The free count then goes from 0 to 2 with a and b released, to 0 with both
// taken again in reverse order, and to 1 with c returned.
TEST_F(ManagerScriptTest, AScriptPoolsCopiesOfATemplate) {
    ASSERT_TRUE(RunTask(R"lua(
        local pools = Test.GetManager("PoolManager")
        local coin = Engine.Resources.Load("Prefabs/Coin")
        local pool = pools:CreatePool("coins", 3, 10, coin)
        eq(pool.poolName, "coins")
        eq(pool.initSize, 3)
        eq(pool.maxSize, 10)
        eq(pool.availableCount, 3)
        eq(pools:GetPool("coins"), pool)
        local root = pools.PoolRootObject
        eq(root.gameObject.name, "ObjectPool")
        eq(root.parent, AppFacade.Instance.MainObject.transform)
        eq(root.childCount, 3)
        coroutine.step()

        local a, b, c = pools:Get("coins"), pools:Get("coins"), pools:Get("coins")
        assert(a and b and c and a ~= b and b ~= c and a ~= c, "three distinct copies")
        eq(a.activeSelf, true)
        assert(a.transform:Find("Shine") ~= nil, "copies hold the template's children")
        eq(a.transform.parent, root, "handed out under the root")
        eq(pools:Get("coins"), nil, "the pool never grows")
        a.transform.position = Engine.Vector3.New(10, 0, 0)
        coroutine.step()

        pools:Release("coins", a)
        pools:Release("coins", b)
        eq(a.activeSelf, false)
        eq(pools:Get("coins"), b, "last in, first out")
        eq(pool:NextAvailableObject(), a)
        pool:ReturnObjectToPool(c)
        eq(pool.availableCount, 1)

        eq(pools:GetPool("nope"), nil)
        eq(pools:Get("nope"), nil)
        pools:Release("nope", b)
        eq(b.activeSelf, true, "nothing happens without a pool")
    )lua"));
    // An empty pool and an unknown name are answered with nil and log lines, not with script
    // errors, so the task passes and the messages are checked here.
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Warning, "No object available & cannot grow pool: coins"));
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Warning,
                              "No object available in pool. Consider setting fixedSize to false.: coins"));
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Error, "Invalid pool name specified: nope"));
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Warning, "No pool available with name: nope"));
    EXPECT_EQ(mPools->GetPool("coins")->availableCount(), 1u);
}

// A pool the script still holds may be freed by the host: a second CreatePool of its name, or
// the manager's end. The script's value then refuses to be used instead of reading freed memory.
TEST_F(ManagerScriptTest, AnOldPoolValueIsRefusedOnceItsPoolIsGone) {
    // `first` and `kept` are globals on purpose: `kept` must still be there for the second task,
    // which is a separate chunk. The child count of 3 is the 2 copies of the replaced pool plus
    // the 1 of the new one.
    ASSERT_TRUE(RunTask(R"lua(
        local pools = Test.GetManager("PoolManager")
        local coin = Engine.Resources.Load("Prefabs/Coin")
        first = pools:CreatePool("fx", 2, 2, coin)
        local second = pools:CreatePool("fx", 1, 1, coin)
        assert(first ~= second)
        expect_error('the pool "fx" was replaced by a later CreatePool of that name', function() return first.availableCount end)
        expect_error("was replaced", function() first:NextAvailableObject() end)
        eq(pools:GetPool("fx").availableCount, 1)
        eq(pools.PoolRootObject.childCount, 3, "the first pool's copies stay under the root")
        expect_error("not an object template", function() pools:CreatePool("bad", 1, 1, Test.GetManager("SoundManager")) end)
        kept = pools:GetPool("fx")
    )lua"));
    // From here on mPools points to a manager that is gone and must not be used in this test.
    lumen::AppFacade::Instance()->RemoveManager<lumen::PoolManager>();
    mRuntime->Tick(FRAME);
    // The value kept by the script outlives the manager. Using it has to raise an error that names
    // the cause, while a new lookup by name just gives nil.
    ASSERT_TRUE(RunTask(R"lua(
        expect_error("belongs to a destroyed PoolManager", function() return kept.poolName end)
        eq(Test.GetManager("PoolManager"), nil)
    )lua"));
}

}  // namespace
