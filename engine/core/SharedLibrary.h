// core: a shared library opened at run time, on first use, and the functions taken from it.
#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Opens the shared library `file` and fills `count` pointers at `slots` with its functions of
// those `names`; false with the reason in `*why` when the library or a name is missing. The
// library stays loaded for the rest of the process.
bool LoadFunctions(const char* file, const char* const* names, void** slots, size_t count, std::string* why);

// Starts opening the shared library `file` on a loading thread and returns at once, so that a
// later LoadFunctions of it finds it loaded instead of loading it then: the load (mapping and
// relocating it and its dependencies) runs beside whatever the caller does meanwhile. Files
// asked for together load one after the other, in order. A failure here is silent;
// LoadFunctions reports it. Without a thread to spare it does nothing.
// A thread made while a load runs waits for it (thread creation takes the loader's lock): make
// the threads a start needs first.
void PrefetchLibrary(const char* file);

}  // namespace engine
