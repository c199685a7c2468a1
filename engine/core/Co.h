// core: staged tasks as C++20 coroutines. A task reads like the steps it performs:
//   co_await Wait::Seconds(3); co_await Wait::NextFrame(); co_await OtherTask();
// Tasks are started by Behaviour::StartCoroutine and advanced by the runtime's frame loop.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

namespace engine {

struct CoTask;

class [[nodiscard]] Co {
public:
    struct promise_type {
        CoTask* task = nullptr;                // the started task this frame belongs to
        std::coroutine_handle<> continuation;  // the awaiting parent, for nested tasks
        std::exception_ptr error;

        Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Co() = default;
    explicit Co(Handle h) : mHandle(h) {}
    Co(Co&& o) noexcept : mHandle(o.mHandle) { o.mHandle = nullptr; }
    Co& operator=(Co&& o) noexcept {
        if (this != &o) {
            Reset();
            mHandle = o.mHandle;
            o.mHandle = nullptr;
        }
        return *this;
    }
    Co(const Co&) = delete;
    Co& operator=(const Co&) = delete;
    ~Co() { Reset(); }

    bool valid() const { return static_cast<bool>(mHandle); }
    Handle Release() {
        Handle h = mHandle;
        mHandle = nullptr;
        return h;
    }

    // Awaiting a nested task: it starts at once and the parent resumes when it ends; an
    // exception that escapes it is raised in the parent.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() {
        if (mHandle && mHandle.promise().error) std::rethrow_exception(mHandle.promise().error);
    }

private:
    void Reset() {
        if (mHandle) mHandle.destroy();
        mHandle = nullptr;
    }
    Handle mHandle;
};

// Something a task can wait for until it reports done (a web request, an async load).
class IAsyncOperation {
public:
    virtual ~IAsyncOperation() = default;
    virtual bool isDone() const = 0;
};

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, FixedStep, Until };

// The awaitables. Each parks the task with the scheduler until its condition holds.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::Handle h);
    void await_resume() const noexcept {}
};

class Wait {
public:
    static WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
    static WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
    // Scaled game time, like the frame's Time::time.
    static WaitAwaiter Seconds(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
    static WaitAwaiter FixedStep() { return {WaitKind::FixedStep, 0, {}}; }
    // Checked once per frame, after Update.
    static WaitAwaiter Until(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }
    // Keeps the operation alive while waiting on it.
    static WaitAwaiter For(std::shared_ptr<IAsyncOperation> op) {
        return Until([op] { return op->isDone(); });
    }
};

}  // namespace engine
