// Preloaded into a program under test: every write to a file whose path
// holds the text of DRAVO_FULL_DISK fails with ENOSPC, as on a full disk
// (the file itself is made). Without the variable it only forwards.

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    const char* full = std::getenv("DRAVO_FULL_DISK");
    if (full && *full && fd > 2) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char path[4096];
        const ssize_t n = readlink(link, path, sizeof path - 1);
        if (n > 0) {
            path[n] = '\0';
            if (std::strstr(path, full)) {
                errno = ENOSPC;
                return -1;
            }
        }
    }
    return next(fd, buffer, count);
}
