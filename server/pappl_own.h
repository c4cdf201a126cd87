#pragma once

#include <dlfcn.h>

namespace korvane::server {

// libpappl 1.3.1 calls its internal functions through its symbol table, so korvane-server defines a
// few of them to mend faults of that version, and reaches PAPPL's own definition with this: null
// when the library has no such function.
template <typename Function> Function papplOwn(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace korvane::server
