// What a test's stand-in for a system call needs of the call that it stands in front of.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cstdarg>

namespace zyr {

// The system's own definition of a function that a test defines again: the next one after the test's.
template <typename Function>
Function* system_function(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// The rights that open() and openat() are given after their flags, which come only where a file may be made.
inline mode_t mode_argument(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
}

}  // namespace zyr
