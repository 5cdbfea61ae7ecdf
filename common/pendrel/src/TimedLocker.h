#pragma once
// The scoped lock of the framework's cross-thread objects: a mutex taken
// within a time limit (30 s), or Exception "Mutex timeout in <line> /
// <file>." naming where the lock was asked for. TIMED_LOCK(mutex) takes it
// for the rest of the scope.

#include "gorsk/Exception.h"

#include <QMutex>

namespace morvel3d {

class TimedLocker {
public:
    static constexpr int defaultTimeout = 30000;

    TimedLocker(QMutex& mutex, int line, const char* file, int timeoutMs = defaultTimeout) : mutex_(mutex) {
        if (!mutex_.tryLock(timeoutMs)) throw Exception("Mutex timeout in %1 / %2.", line, file);
        locked_ = true;
    }
    ~TimedLocker() {
        if (locked_) mutex_.unlock();
    }
    TimedLocker(const TimedLocker&) = delete;
    TimedLocker& operator=(const TimedLocker&) = delete;

private:
    QMutex& mutex_;
    bool locked_ = false;
};

} // namespace morvel3d

#define TIMED_LOCK(mutex) ::morvel3d::TimedLocker timedLocker_(mutex, __LINE__, __FILE__)
