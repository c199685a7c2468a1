/*
 * Owns one Lua state from creation to close and runs host-requested script code in it under time
 * and memory limits. The constructor builds the state with the collector stopped; modules are
 * opened and classes bound next, and Start lets collection begin. DoString, DoFile and Require go
 * through ProtectedCall, which adds a traceback handler, and PCall, whose Run object sets the
 * deadline and turns on the memory cap. While a Run is alive, the instruction hook, the allocator
 * and CheckTime stop a script that exceeds its limits. The registry maps any thread of the state
 * back to its LuaState, and a shared handle tells outstanding references when the state has
 * closed.
 */
#include "engine/lua/LuaState.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "engine/asset/AssetStore.h"
#include "engine/core/Debug.h"
#include "engine/core/ScriptErrors.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaBindings.h"
#include "engine/lua/LuaCallScope.h"
#include "engine/lua/LuaFileLoader.h"
#include "engine/lua/LuaFunction.h"
#include "engine/lua/LuaObjects.h"
#include "engine/lua/LuaRandom.h"
#include "engine/lua/LuaTasks.h"
#include "engine/sproto/LuaSproto.h"

// The C halves of the Debian packages' Lua modules.
extern "C" {
int luaopen_lpeg(lua_State* L);
int luaopen_cjson(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace engine::lua {
namespace {

// The address is the registry key, not the value, so no script string or number can collide with
// it.
const char STATE_KEY = 0;

// How many script instructions run between two looks at the clock and the memory.
constexpr int HOOK_INSTRUCTIONS = 1000;

// The deadline of the outermost script call running on this thread (0: none), for the cheap
// look of CheckTime.
thread_local int64_t tDeadlineNs = 0;
// Counts calls of CheckTime on this thread, so that the clock is read on one call in 32.
thread_local unsigned tChecks = 0;

// Each new state copies these limits in its constructor, so a later change leaves existing states
// as they are.
LuaLimits& Defaults() {
    static LuaLimits limits;
    return limits;
}

// %g drops trailing zeros: 2.0 gives "2" and 0.5 gives "0.5".
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

// PCall puts this in place of the function it was asked to call once the depth limit is reached.
int NestedTooDeep(lua_State* L) {
    return luaL_error(L, "script calls from the host nested too deep (more than %d inside one another)",
                      LuaLimits::MAX_REENTRY_DEPTH);
}

// Where the Debian packages put the Lua half of LuaSocket.
const char* SYSTEM_LUA_PATH = "/usr/share/lua/5.1/?.lua";

// Runs at the point of the error, before the stack unwinds, which is why the traceback can still
// see the failing frames. A non-string error object is turned into text first, through its
// __tostring if that yields a string.
int TracebackHandler(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    if (!msg) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1))
            msg = lua_tostring(L, -1);
        else
            msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    // Level 1 leaves this handler out of the trace.
    luaL_traceback(L, L, msg, 1);
    // A bound function's own thunk shows as "[C]: at 0x55...": no name, and an address that
    // differs on every run, so two logs of one fault would differ. The frame goes.
    size_t len = 0;
    const char* text = lua_tolstring(L, -1, &len);
    std::string out(text, len);
    static constexpr std::string_view ANONYMOUS = "\n\t[C]: at 0x";
    bool dropped = false;
    // A match begins at the newline before the frame and is cut up to the next newline, or to the
    // end for the last frame, so the neighbouring lines stay intact.
    for (size_t at; (at = out.find(ANONYMOUS)) != std::string::npos; dropped = true) {
        size_t end = out.find('\n', at + 1);
        out.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    if (dropped) lua_pushlstring(L, out.data(), out.size());
    return 1;
}

// Registers `open` in package.preload without running it; the first require of `name` does that.
void Preload(lua_State* L, const char* name, lua_CFunction open) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, open);
    lua_setfield(L, -2, name);
    lua_pop(L, 2);
}

std::string ModuleFileName(std::string name) {
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

// The error_code overload makes a missing or unreadable path an empty result instead of an
// exception.
std::optional<std::string> ReadPlainFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The search resumes after the inserted name, so a '?' within the name is not expanded again.
// "/usr/share/lua/5.1/?.lua" with "socket/http" gives "/usr/share/lua/5.1/socket/http.lua".
std::string Fill(std::string pattern, const std::string& name) {
    for (size_t at = pattern.find('?'); at != std::string::npos; at = pattern.find('?', at + name.size()))
        pattern.replace(at, 1, name);
    return pattern;
}

// Walks a dotted name from the globals, under protection (a table's __index may raise).
int LookupDotted(lua_State* L) {
    std::string dotted = lua_tostring(L, 1);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    while (true) {
        size_t dot = dotted.find('.', start);
        std::string part = dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A part that is missing or not a table, with more names to follow, ends the walk with
        // nil: for "a.b" with a = 5 the result is nil, not an index error.
        if (!lua_istable(L, -1)) {
            lua_pushnil(L);
            return 1;
        }
        lua_getfield(L, -1, part.c_str());
        // Drops the parent table, so a single value stays on the stack however long the name is.
        lua_remove(L, -2);
        if (dot == std::string::npos) return 1;
        start = dot + 1;
    }
}

}  // namespace

// What the state's allocator counts. The cap is enforced only while script code runs for the
// host, so the host's own pushes and reads around a call are never refused.
struct LuaState::Memory {
    size_t used = 0;
    // Zero means no cap.
    size_t cap = 0;
    bool counted = false;  // this allocator is the state's (not LuaJIT's own)
    // The number of live Run objects on this state; the cap applies while it is above zero.
    int enforcing = 0;
};

void* LuaState::Allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* m = static_cast<Memory*>(ud);
    // Without an old block there is no old size to subtract from the count.
    if (!ptr) osize = 0;
    if (nsize == 0) {
        std::free(ptr);
        m->used -= osize;
        return nullptr;
    }
    // Only growth can be refused. With used 900 and cap 1000, growing a block from 100 to 250
    // would reach 1050, so null is returned and Lua raises its out-of-memory error.
    if (nsize > osize && m->enforcing > 0 && m->cap && m->used - osize + nsize > m->cap) return nullptr;
    void* p = std::realloc(ptr, nsize);
    // When realloc fails the old block is still valid, so the count must stay unchanged.
    if (p) m->used = m->used - osize + nsize;
    return p;
}

LuaState::LuaState() : mLimits(Defaults()), mMemory(std::make_unique<Memory>()) {
    // The state's own allocator counts its memory for the cap; a LuaJIT build that must keep
    // its own allocator gets the cap from the hook's looks at the collector's count instead.
    mL = lua_newstate(&LuaState::Allocate, mMemory.get());
    if (mL)
        mMemory->counted = true;
    else
        mL = luaL_newstate();
    if (!mL) throw std::runtime_error("cannot create a Lua state: out of memory");
    mMemory->cap = mLimits.memoryBytes;
    mWatch = LuaWatchdog::Add();
    lua_sethook(mL, &LuaState::Hook, LUA_MASKCOUNT, HOOK_INSTRUCTIONS);
    // The collector stays off while libraries and bindings are set up, until Start turns it on.
    lua_gc(mL, LUA_GCSTOP, 0);
    luaL_openlibs(mL);
    LuaRandom::Install(mL);
    mHandle = std::make_shared<LuaStateHandle>(LuaStateHandle{mL, this});
    lua_pushlightuserdata(mL, const_cast<char*>(&STATE_KEY));
    lua_pushlightuserdata(mL, this);
    lua_rawset(mL, LUA_REGISTRYINDEX);

    // Both caches have weak values: they find an existing box again without keeping it alive. The
    // members hold the registry references of the tables.
    for (int* cache : {&mObjectCache, &mPointerCache}) {
        lua_newtable(mL);
        lua_newtable(mL);
        lua_pushliteral(mL, "v");
        lua_setfield(mL, -2, "__mode");
        lua_setmetatable(mL, -2);
        *cache = luaL_ref(mL, LUA_REGISTRYINDEX);
    }

    // require reads modules through the current file loader, then the library paths; the
    // stock searchers of package.path and package.cpath are not used.
    lua_getglobal(mL, "package");
    // The new loaders table has two entries, the stock preload searcher and then Searcher, so
    // modules registered by Preload win over files.
    lua_newtable(mL);
    lua_getfield(mL, -2, "loaders");
    lua_rawgeti(mL, -1, 1);  // the preload searcher
    lua_rawseti(mL, -3, 1);
    lua_pop(mL, 1);
    lua_pushcfunction(mL, &LuaState::Searcher);
    lua_rawseti(mL, -2, 2);
    lua_setfield(mL, -2, "loaders");
    // Nothing names the desktop's folders, and no C module comes from the file system: what
    // runs here must run the same on a phone.
    lua_pushliteral(mL, "");
    lua_setfield(mL, -2, "path");
    lua_pushliteral(mL, "");
    lua_setfield(mL, -2, "cpath");
    lua_pushnil(mL);
    lua_setfield(mL, -2, "loadlib");
    lua_pop(mL, 1);
    lua_pushcfunction(mL, &LuaState::Print);
    lua_setglobal(mL, "print");

    lua_pushcfunction(mL, &LuaObjects::IsNullFunction);
    lua_setglobal(mL, "IsNull");

    mBinder = std::make_unique<LuaBinder>(mL);
    mTasks = std::make_unique<LuaTasks>(*this);

    // Assets a script holds are in use: the unused-asset sweep must not free them.
    mAssetRoots = AssetStore::AddRootProvider([this](std::vector<ObjectId>& out) {
        if (!mL) return;
        // The object cache lists the boxes scripts still hold, as collected ones drop out of its
        // weak values. The walk leaves the stack as it found it.
        lua_rawgeti(mL, LUA_REGISTRYINDEX, mObjectCache);
        lua_pushnil(mL);
        while (lua_next(mL, -2) != 0) {
            if (LuaBox* box = LuaBox::At(mL, -1); box && box->kind == LuaBox::Kind::Object) out.push_back(box->id);
            lua_pop(mL, 1);
        }
        lua_pop(mL, 1);
    });
}

LuaState::~LuaState() {
    CloseNow();
    LuaWatchdog::Remove(mWatch);
}

// Works from a coroutine too, since all threads of a state share the registry. A state without the
// key gives null.
LuaState* LuaState::From(lua_State* L) {
    if (!L) return nullptr;
    lua_pushlightuserdata(L, const_cast<char*>(&STATE_KEY));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* state = static_cast<LuaState*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return state;
}

void LuaState::OpenLpeg() {
    Preload(mL, "lpeg", &luaopen_lpeg);
    Require("lpeg");
}

void LuaState::OpenCjson() {
    Preload(mL, "cjson", &luaopen_cjson);
    // Scripts use it as a global as well as through require.
    if (auto cjson = Require("cjson")) {
        cjson->Push(mL);
        lua_setglobal(mL, "cjson");
    }
}

// Only registers the C halves and the search path; nothing is loaded until a script requires one
// of these modules.
void LuaState::OpenSocket() {
    Preload(mL, "socket.core", &luaopen_socket_core);
    Preload(mL, "mime.core", &luaopen_mime_core);
    AddLibraryPath(SYSTEM_LUA_PATH, {"socket", "ltn12", "mime"});
}

bool LuaState::OpenSproto() {
    sproto::PreloadSproto(mL);
    return Require("sproto").has_value();
}

// A pattern already known gains the new roots instead of a second entry.
void LuaState::AddLibraryPath(const std::string& pattern, const std::vector<std::string>& roots) {
    for (auto& p : mLibraryPaths)
        if (p.pattern == pattern) {
            p.roots.insert(p.roots.end(), roots.begin(), roots.end());
            return;
        }
    mLibraryPaths.push_back({pattern, roots});
}

// The root "socket" covers "socket" and "socket.http", but not "socketx": the character after the
// root must be a dot.
bool LuaState::LibraryPath::Covers(const std::string& module) const {
    for (const auto& root : roots)
        if (module == root ||
            (module.size() > root.size() && module.compare(0, root.size(), root) == 0 && module[root.size()] == '.'))
            return true;
    return false;
}

void LuaState::BindAll() {
    LuaBindings::ApplyAll(*mBinder);
    mBinder->Finish();
}

void LuaState::Start() {
    if (!mL || mStarted) return;
    lua_gc(mL, LUA_GCRESTART, 0);
    mStarted = true;
}

bool LuaState::DoString(const std::string& code, const std::string& chunkName) {
    if (!mL) return false;
    int top = lua_gettop(mL);
    if (luaL_loadbuffer(mL, code.data(), code.size(), chunkName.c_str()) != 0) {
        // A failed load leaves just its message on the stack, and ReportError pops it.
        ReportError(mL);
        return false;
    }
    LuaCallScope scope(mHandle);
    bool ok = ProtectedCall(mL, 0, 0);
    lua_settop(mL, top);
    return ok;
}

bool LuaState::DoFile(const std::string& fileName) {
    if (!mL) return false;
    LuaFileLoader& loader = LuaFileLoader::Current();
    std::optional<std::string> bytes = loader.ReadFile(fileName);
    if (!bytes) {
        ScriptErrors::Report("cannot open " + fileName + loader.FindFileError(fileName));
        return false;
    }
    return DoString(*bytes, loader.ChunkName(fileName));
}

// An empty result means require raised an error, which ProtectedCall has already reported.
std::optional<LuaRef> LuaState::Require(const std::string& name) {
    if (!mL) return std::nullopt;
    int top = lua_gettop(mL);
    lua_getglobal(mL, "require");
    lua_pushlstring(mL, name.data(), name.size());
    std::optional<LuaRef> out;
    LuaCallScope scope(mHandle);
    if (ProtectedCall(mL, 1, 1)) out = LuaRef(mL, -1);
    lua_settop(mL, top);
    return out;
}

// A missing name, a value that is not a function and an error during the lookup all give null, and
// nothing is reported. The lookup opens no Run of its own.
std::shared_ptr<LuaFunction> LuaState::GetFunction(const std::string& dottedName) {
    if (!mL) return nullptr;
    int top = lua_gettop(mL);
    lua_pushcfunction(mL, &LookupDotted);
    lua_pushlstring(mL, dottedName.data(), dottedName.size());
    std::shared_ptr<LuaFunction> fn;
    if (lua_pcall(mL, 1, 1, 0) == 0 && lua_type(mL, -1) == LUA_TFUNCTION) fn = std::make_shared<LuaFunction>(mL, -1);
    lua_settop(mL, top);
    return fn;
}

// The new cap counts from the next allocation, but the time limit is read when an outermost Run
// begins, so a call in progress keeps its deadline.
void LuaState::SetLimits(const LuaLimits& limits) {
    mLimits = limits;
    mMemory->cap = limits.memoryBytes;
}

void LuaState::SetDefaultLimits(const LuaLimits& limits) { Defaults() = limits; }

LuaLimits LuaState::DefaultLimits() { return Defaults(); }

LuaState::Run::Run(lua_State* L) : mState(From(L)) {
    if (!mState) return;
    // Only the outermost Run sets the deadline; nested calls share it, so re-entering the script
    // cannot extend its time. With callSeconds 2 and a grace of 1, the deadline is 2e9 ns from now
    // and the watchdog allows 3e9.
    if (mState->mRunDepth++ == 0) {
        int64_t now = LuaWatchdog::NowNs();
        double limit = mState->mLimits.callSeconds;
        mState->mDeadlineNs = limit > 0 ? now + static_cast<int64_t>(limit * 1e9) : 0;
        // Another state may already be running on this thread; its deadline is put back when this
        // Run ends.
        mOuterDeadlineNs = tDeadlineNs;
        if (limit > 0) {
            tDeadlineNs = mState->mDeadlineNs;
            mState->mWatch->limitSeconds = limit;
            mState->mWatch->allowedNs = static_cast<int64_t>((limit + mState->mLimits.watchdogGraceSeconds) * 1e9);
            // Non-zero marks a limited call as running, so it is set after the limits that belong
            // to it; the destructor clears it.
            mState->mWatch->startedNs = now;
            LuaWatchdog::Arm();
        }
    }
    ++mState->mMemory->enforcing;
}

LuaState::Run::~Run() {
    if (!mState) return;
    --mState->mMemory->enforcing;
    if (--mState->mRunDepth == 0) {
        tDeadlineNs = mOuterDeadlineNs;
        mState->mDeadlineNs = 0;
        mState->mWatch->startedNs = 0;
    }
}

void LuaState::Hook(lua_State* L, lua_Debug*) {
    if (LuaState* state = From(L)) state->CheckLimits(L);
}

void LuaState::CheckLimits(lua_State* L) {
    if (mRunDepth == 0) return;
    // Needed only where Allocate is not in use. The collector's count includes garbage, so a full
    // collection comes first and the error is raised only if the memory is still over the cap.
    if (!mMemory->counted && mMemory->cap && static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 > mMemory->cap) {
        lua_gc(L, LUA_GCCOLLECT, 0);
        if (static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 > mMemory->cap) luaL_error(L, "not enough memory");
    }
    // Level 0 is the function the hook interrupted.
    if (mDeadlineNs && LuaWatchdog::NowNs() > mDeadlineNs) RaiseTimeLimit(L, 0);
}

void LuaState::RaiseTimeLimit(lua_State* L, int level) {
    std::string where = "an unknown place";
    lua_Debug ar;
    // The nearest script function at or above `level` is where the script was.
    for (int at = level; lua_getstack(L, at, &ar); ++at) {
        // C functions have no current line (-1), so they are passed over until a script function
        // is found.
        if (lua_getinfo(L, "Sl", &ar) && ar.currentline > 0) {
            where = std::string(ar.short_src) + ":" + std::to_string(ar.currentline);
            break;
        }
    }
    std::string text =
        "a script call ran past its time limit of " + Seconds(mLimits.callSeconds) + " s and was stopped at " + where;
    lua_pushlstring(L, text.data(), text.size());
    lua_error(L);
    __builtin_unreachable();
}

void LuaState::CheckTime(lua_State* L) {
    // Lets a bound call notice the deadline cheaply: without a deadline there is no work, and
    // otherwise the mask lets every 32nd call through to the clock.
    if (!tDeadlineNs || (++tChecks & 31) != 0) return;
    int64_t now = LuaWatchdog::NowNs();
    if (now <= tDeadlineNs) return;
    LuaState* state = From(L);
    // The thread's deadline may belong to another state, so this state's own is checked as well.
    // Level 1 is the caller of the bound function now running.
    if (state && state->mRunDepth > 0 && state->mDeadlineNs && now > state->mDeadlineNs) state->RaiseTimeLimit(L, 1);
}

int LuaState::PCall(lua_State* L, int nargs, int nresults, int errfunc) {
    LuaState* state = From(L);
    if (!state) return lua_pcall(L, nargs, nresults, errfunc);
    if (state->mRunDepth >= LuaLimits::MAX_REENTRY_DEPTH) {
        // Raised from inside the call, so the error carries the script's traceback.
        lua_pushcfunction(L, &NestedTooDeep);
        // The new function is on top, above the arguments: with two arguments the original sits at
        // -4, which is -(2 + 2). The arguments stay and are ignored.
        lua_replace(L, -(nargs + 2));
    }
    Run run(L);
    return lua_pcall(L, nargs, nresults, errfunc);
}

void LuaState::Collect() {
    if (mL) lua_gc(mL, LUA_GCCOLLECT, 0);
}

size_t LuaState::MemoryBytes() const {
    if (!mL) return 0;
    // The collector counts whole kilobytes and the remaining bytes apart: 3 and 100 make 3172.
    return static_cast<size_t>(lua_gc(mL, LUA_GCCOUNT, 0)) * 1024 + static_cast<size_t>(lua_gc(mL, LUA_GCCOUNTB, 0));
}

// SIZE_MAX means unlimited, which holds without a cap and outside a Run. Usage at or over the cap
// gives 0 rather than wrapping around.
size_t LuaState::MemoryRoom() const {
    if (!mL || !mMemory->cap || mMemory->enforcing == 0) return SIZE_MAX;
    const size_t used = mMemory->counted ? mMemory->used : MemoryBytes();
    return used < mMemory->cap ? mMemory->cap - used : 0;
}

void LuaState::Close() {
    if (!mL) return;
    // Closing under a running call would free the stack it uses, so the request is only noted in
    // the handle.
    if (mHandle->depth > 0) {
        mHandle->closePending = true;
        return;
    }
    CloseNow();
}

void LuaState::CloseNow() {
    if (!mL) return;
    // The provider walks a table of this state, so it is withdrawn before the state goes.
    AssetStore::RemoveRootProvider(mAssetRoots);
    mHandle->closePending = false;
    if (mTasks) mTasks->StopAll();
    lua_State* L = mL;
    // References die first, so nothing reaches into the state while it is torn down.
    mHandle->L = nullptr;
    mHandle->state = nullptr;
    // Cleared before lua_close, so finalizers that reach back into this object find it closed and
    // its methods return early.
    mL = nullptr;
    lua_close(L);
    mStarted = false;
    mErrors.Flush();
}

void LuaState::PushErrorHandler(lua_State* L) { lua_pushcfunction(L, &TracebackHandler); }

void LuaState::ReportError(lua_State* L) {
    const char* msg = lua_tostring(L, -1);
    // Copied before the pop, after which Lua may collect the string.
    std::string text = msg ? msg : "(a script error without a message)";
    lua_pop(L, 1);
    // The state's log holds back repeats of one error; the overlay and --strict hear each one.
    if (LuaState* state = From(L)) {
        state->mErrors.Report(text);
        ScriptErrors::Notify(text);
    } else {
        ScriptErrors::Report(text);
    }
}

bool LuaState::ProtectedCall(lua_State* L, int nargs, int nresults) {
    // An absolute index, so it still holds after the call. With a function and two arguments
    // ending at slot 5, fn is 3: the handler goes to 3 and the function moves to 4.
    int fn = lua_gettop(L) - nargs;
    PushErrorHandler(L);
    lua_insert(L, fn);
    int status = PCall(L, nargs, nresults, fn);
    // Takes the handler out from under the results or the error message.
    lua_remove(L, fn);
    if (status != 0) {
        ReportError(L);
        return false;
    }
    return true;
}

int LuaState::Print(lua_State* L) {
    // The game's log, where replays and the error panel hear it, instead of bare standard output.
    std::string line;
    int n = lua_gettop(L);
    // Fetched once and kept on top of the stack through the loop; a script that replaces the
    // global tostring changes what print shows.
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        if (!s) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) line += '\t';
        // The explicit length keeps text with embedded zero bytes whole.
        line.append(s, len);
        lua_pop(L, 1);
    }
    Debug::Log(line);
    return 0;
}

// Follows the searcher protocol of require: a function result is the module's loader, a string is
// added to the "not found" message. "socket.http" is looked up as "socket/http.lua", first by the
// file loader, then in the library paths that cover it.
int LuaState::Searcher(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    std::string fileName = ModuleFileName(name) + ".lua";
    LuaFileLoader& loader = LuaFileLoader::Current();
    std::optional<std::string> bytes = loader.ReadFile(fileName);
    std::string chunkName = loader.ChunkName(fileName);
    LuaState* state = From(L);
    if (!bytes && state) {
        for (const auto& library : state->mLibraryPaths) {
            if (!library.Covers(name)) continue;
            std::string file = Fill(library.pattern, ModuleFileName(name));
            if ((bytes = ReadPlainFile(file))) {
                // The '@' tells Lua that the chunk name is a file name, so messages show the path.
                chunkName = "@" + file;
                break;
            }
        }
    }
    if (!bytes) {
        std::string text = loader.FindFileError(fileName);
        if (state)
            for (const auto& library : state->mLibraryPaths)
                if (library.Covers(name)) text += "\n\tno file '" + Fill(library.pattern, ModuleFileName(name)) + "'";
        lua_pushlstring(L, text.data(), text.size());
        return 1;
    }
    // A module that is found but does not compile raises at once, so its syntax error is not
    // reported as a missing module.
    if (luaL_loadbuffer(L, bytes->data(), bytes->size(), chunkName.c_str()) != 0)
        return luaL_error(L, "error loading module '%s':\n\t%s", name.c_str(), lua_tostring(L, -1));
    return 1;
}

}  // namespace engine::lua
