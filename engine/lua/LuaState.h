// lua: one script state over LuaJIT with the standard libraries and bit; LPeg, cjson and
// LuaSocket on request. Scripts are read through the current file loader (run or required by
// name). Every error a script raises is logged at error level with its traceback and answered
// as a failure; nothing a script does takes the host down.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/lua/LuaErrorLog.h"
#include "engine/lua/LuaLimits.h"
#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaWatchdog.h"

struct lua_State;
struct lua_Debug;

namespace engine::lua {

class LuaBinder;
class LuaFunction;
class LuaTasks;

class LuaState {
public:
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // The main thread; null once closed.
    lua_State* L() const { return mL; }
    // The state a stack (main thread or coroutine) belongs to, or null for a foreign one.
    static LuaState* From(lua_State* L);
    const std::shared_ptr<LuaStateHandle>& handle() const { return mHandle; }
    bool IsOpen() const { return mL != nullptr; }

    // The extra libraries, each available to `require` and opened at once.
    void OpenLpeg();
    void OpenCjson();
    // socket.core and mime.core, with the package's Lua half (socket, ltn12, mime, socket.*).
    // Available to `require`, which runs the Lua half when a script first asks for it: it sets
    // no globals, and reading it at every start cost a quarter of a millisecond.
    void OpenSocket();
    // The sproto message codec (require "sproto"); false when this build has none.
    bool OpenSproto();
    // Where `require` looks for the Lua half of a library the host opens, after the file loader
    // (a pattern with "?"), for the modules `roots` names and theirs ("socket": "socket",
    // "socket.http"). No other module is read from there: a game must not depend on what the
    // desktop happens to have installed.
    void AddLibraryPath(const std::string& pattern, const std::vector<std::string>& roots);

    // The binding layer of this state. BindAll applies every registered binding and finishes.
    LuaBinder& binder() { return *mBinder; }
    void BindAll();
    // The script-side staged-task helpers (coroutine.start, coroutine.wait, ...).
    LuaTasks& tasks() { return *mTasks; }

    // Opens the state for running: from here on the collector runs (binding is faster without).
    void Start();
    bool started() const { return mStarted; }

    bool DoString(const std::string& code, const std::string& chunkName = "=(string)");
    // Runs one script file read by the current file loader; a missing file is logged with
    // every place that was searched.
    bool DoFile(const std::string& fileName);
    // The value of `require(name)`, or none when it failed.
    std::optional<LuaRef> Require(const std::string& name);
    // A global function by dotted name ("sdkmanager.onmessage"), or null when there is none.
    std::shared_ptr<LuaFunction> GetFunction(const std::string& dottedName);

    // The limits of this state's scripts; a new state starts with the defaults.
    void SetLimits(const LuaLimits& limits);
    const LuaLimits& limits() const { return mLimits; }
    static void SetDefaultLimits(const LuaLimits& limits);
    static LuaLimits DefaultLimits();

    // A full collection.
    void Collect();
    size_t MemoryBytes() const;
    // How many more bytes the scripts may take before the memory cap refuses them; SIZE_MAX
    // when no cap holds (none set, or no script code running for the host).
    size_t MemoryRoom() const;
    // Disposes the state: every reference and handle into it turns dead. Asked for while the
    // host is inside a call into the state (a script closing it), it happens once that call
    // has returned.
    void Close();

    // Pushes the handler that adds a traceback to an error (the errfunc of lua_pcall).
    static void PushErrorHandler(lua_State* L);
    // Logs the error on top of the stack at error level and pops it.
    static void ReportError(lua_State* L);
    // Runs the function below `nargs` arguments under the traceback handler; on failure the
    // error is logged. The stack keeps `nresults` results on success and nothing on failure.
    static bool ProtectedCall(lua_State* L, int nargs, int nresults);
    // The one way the host calls into a script: lua_pcall under the state's limits (nesting
    // depth, time, memory). Past the nesting limit the function is not run; the call fails with
    // a script error instead.
    static int PCall(lua_State* L, int nargs, int nresults, int errfunc);

    // Marks script code running for the host (a call or a coroutine's resume): the outermost
    // one starts the clock of the time limit, and the memory cap holds while any runs.
    class Run {
    public:
        explicit Run(lua_State* L);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        LuaState* mState;
        int64_t mOuterDeadlineNs = 0;
    };
    // Raises the time-limit error when the running call is past its limit. Host entry points
    // call it: a loop the JIT compiled never meets the instruction hook, but a loop that calls
    // into the host meets this. Cheap: it reads the clock on one call in 32.
    static void CheckTime(lua_State* L);
    // Host calls into scripts running now, nested.
    int runDepth() const { return mRunDepth; }

    // Registry tables the binding layer keeps: engine objects by slot and pointers, both weak.
    int objectCacheRef() const { return mObjectCache; }
    int pointerCacheRef() const { return mPointerCache; }

private:
    struct Memory;
    static int Searcher(lua_State* L);
    static int Print(lua_State* L);
    static void* Allocate(void* ud, void* ptr, size_t osize, size_t nsize);
    static void Hook(lua_State* L, lua_Debug* ar);
    void CheckLimits(lua_State* L);
    [[noreturn]] void RaiseTimeLimit(lua_State* L, int level);
    void CloseNow();

    lua_State* mL = nullptr;
    std::shared_ptr<LuaStateHandle> mHandle;
    std::unique_ptr<LuaBinder> mBinder;
    std::unique_ptr<LuaTasks> mTasks;
    struct LibraryPath {
        std::string pattern;
        std::vector<std::string> roots;
        bool Covers(const std::string& module) const;
    };
    std::vector<LibraryPath> mLibraryPaths;
    int mObjectCache = -2;
    int mPointerCache = -2;
    int mAssetRoots = 0;
    bool mStarted = false;
    LuaLimits mLimits;
    std::unique_ptr<Memory> mMemory;
    LuaErrorLog mErrors;
    std::shared_ptr<LuaWatchdog::Watch> mWatch;
    int mRunDepth = 0;
    int64_t mDeadlineNs = 0;  // of the outermost running call; 0: none
};

}  // namespace engine::lua
