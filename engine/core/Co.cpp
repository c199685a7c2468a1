/*
 * Ties nested coroutines to the started task they run for, so that a wait at any depth parks that
 * one task.
 */
#include "engine/core/Co.h"

#include "engine/core/CoScheduler.h"
#include "engine/core/Runtime.h"

namespace engine {

std::coroutine_handle<> Co::await_suspend(Handle parent) {
    // The child inherits the task for its own waits, and its continuation brings control back here
    // when it ends.
    CoTask* task = parent.promise().task;
    mHandle.promise().task = task;
    mHandle.promise().continuation = parent;
    if (task) task->resumePoint = mHandle;
    return mHandle;
}

void WaitAwaiter::await_suspend(Co::Handle h) {
    CoTask* task = h.promise().task;
    if (!task) throw std::logic_error("A staged task can only wait once it was started with StartCoroutine");
    Runtime::Current().scheduler().Park(task, h, *this);
}

}  // namespace engine
