// core: a shared library opened at run time, on first use, and the functions taken from it.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

namespace engine {

// Opens the shared library `file` and fills `count` pointers at `slots` with its functions of
// those `names`; false with the reason in `*why` when the library or a name is missing. The
// library stays loaded for the rest of the process.
bool LoadFunctions(const char* file, const char* const* names, void** slots, size_t count, std::string* why);

// A table of a library's functions is a struct made from one X-macro list of their names: a
// member per function (LUMEN_LIBRARY_FUNCTION) and, in the same order, the names to look up
// (LUMEN_LIBRARY_FUNCTION_NAME).
#define LUMEN_LIBRARY_FUNCTION(name) decltype(&::name) name = nullptr;
#define LUMEN_LIBRARY_FUNCTION_NAME(name) #name,

// Opens `file` and fills `table`, a struct of nothing but the function pointers `names` name, in
// their order; false with the reason in `*why`, as LoadFunctions.
template <class Table, size_t N>
bool LoadTable(const char* file, const char* const (&names)[N], Table& table, std::string* why) {
    static_assert(std::is_trivially_copyable_v<Table> && sizeof(Table) == N * sizeof(void*),
                  "a table holds one function pointer per name, in the names' order");
    void* slots[N] = {};
    if (!LoadFunctions(file, names, slots, N, why)) return false;
    // The looked-up addresses become the table's function pointers, as POSIX lets dlsym's be used.
    std::memcpy(&table, slots, sizeof slots);
    return true;
}

// Starts opening the shared library `file` on a loading thread and returns at once, so that a
// later LoadFunctions of it finds it loaded instead of loading it then: the load (mapping and
// relocating it and its dependencies) runs beside whatever the caller does meanwhile. Files
// asked for together load one after the other, in order. A failure here is silent;
// LoadFunctions reports it. Without a thread to spare it does nothing.
// A thread made while a load runs waits for it (thread creation takes the loader's lock): make
// the threads a start needs first.
void PrefetchLibrary(const char* file);

}  // namespace engine
