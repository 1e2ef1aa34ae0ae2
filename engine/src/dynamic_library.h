#pragma once
// Libraries loaded when they are first needed rather than with the program (libcurl, SDL2_mixer):
// each brings dozens of libraries of its own whose loading would come before the first frame.
// Their functions are looked up by name into a table of pointers, the library kept loaded for
// the rest of the process.
#include <dlfcn.h>

#include <initializer_list>
#include <string>

namespace engine {

// The handle of the first of `files` that loads (builds of one library under other names), or
// null with `error` saying why the first could not be loaded.
inline void* openLibrary(std::initializer_list<const char*> files, const char* shownName,
                         std::string& error) {
    std::string firstWhy;
    for (const char* file : files) {
        if (void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL)) return lib;
        const char* why = dlerror();
        if (firstWhy.empty()) firstWhy = why ? why : "not found";
    }
    error = std::string("cannot load ") + shownName + ": " + firstWhy;
    return nullptr;
}

// Looks a function up by name; the first one missing is named in `error`.
template <class Function>
void lookUp(void* lib, const char* name, Function& function, const char* shownName,
            std::string& error) {
    function = reinterpret_cast<Function>(dlsym(lib, name));
    if (!function && error.empty()) error = std::string(shownName) + " has no " + name;
}

}  // namespace engine

// For a table of FUNCTIONS(X), a list of X(name) of the library's functions:
//   struct Api { FUNCTIONS(TILTRIDE_LIBRARY_POINTER) std::string error; };
// and, given `lib`, the table `a` and the library's name `shown`,
//   FUNCTIONS(TILTRIDE_LIBRARY_LOOKUP)
#define TILTRIDE_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
#define TILTRIDE_LIBRARY_LOOKUP(name) ::engine::lookUp(lib, #name, a.name, shown, a.error);
