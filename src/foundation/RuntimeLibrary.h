#pragma once
// Libraries loaded by their run-time name or path when first needed, so
// that the starts that never need them do not pay for binding them. A
// library once opened stays loaded for the rest of the process.
#include <dlfcn.h>

#include <string>

namespace vivure {

// How its functions are bound: all at once, or each at its first call (for a
// library that brings many others, of whose functions few are ever called).
enum class Binding { kNow, kLazily };

// None when it cannot be loaded; dlerror() then tells why.
inline void* OpenRuntimeLibrary(const char* name, Binding binding = Binding::kNow) {
    return ::dlopen(name, (binding == Binding::kLazily ? RTLD_LAZY : RTLD_NOW) | RTLD_LOCAL);
}

template <class Function>
bool ResolveFunction(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

// Whether a library found by path is as safe to load as the running program
// itself: the file (symbolic links followed) and its folder belong to root or
// to the program's owner, and nobody else may write them. A path that names
// nothing counts as safe: loading it fails anyway.
bool SafeAsProgram(const std::string& path);

}  // namespace vivure
