// Preloaded into a program under test: from the DRAVO_REFUSE_THREAD-th call
// on (1-based), pthread_create refuses with EAGAIN, as the system does when
// it has no room for another thread. Without the variable it only forwards.

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    static std::atomic<long> calls{0};
    const char* text = std::getenv("DRAVO_REFUSE_THREAD");
    char* end = nullptr;
    const long refuseFrom = text ? std::strtol(text, &end, 10) : 0;
    if (text && *text && end && *end == '\0' && refuseFrom > 0 && ++calls >= refuseFrom) return EAGAIN;
    return next(thread, attr, start, arg);
}
