// core: LUMEN_ASSERT(condition) checks an internal invariant (a handle's slot, a band's rows, the
// order of a frame's phases): something no input can break, only a fault in this code. On in
// debug and sanitizer builds (LUMEN_ASSERTS=1), compiled out otherwise; the condition is then
// not evaluated, so it must have no effect the program relies on.
//
// A failed check goes to the assert handler: the default one logs the condition, file and line
// as an error and stops the program. Tests install their own to see a check fail.
#pragma once

#ifndef LUMEN_ASSERTS
#ifdef NDEBUG
#define LUMEN_ASSERTS 0
#else
#define LUMEN_ASSERTS 1
#endif
#endif

namespace engine {

// Answers true to stop the program there, false to carry on past the failed check.
using AssertHandler = bool (*)(const char* condition, const char* file, int line);

// Installs a handler (nullptr: the default one) and answers the one it replaces.
AssertHandler SetAssertHandler(AssertHandler handler);
// Reports a failed check to the handler; aborts when it answers true.
void AssertFailed(const char* condition, const char* file, int line);

}  // namespace engine

#if LUMEN_ASSERTS
#define LUMEN_ASSERT(condition) ((condition) ? static_cast<void>(0) : ::engine::AssertFailed(#condition, __FILE__, __LINE__))
#else
// Unevaluated, but still compiled: a name used only in a check stays used.
#define LUMEN_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
