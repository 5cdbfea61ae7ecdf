#pragma once
// A condition variable over a QMutex that can be opened for good: after
// unblock every waiter returns and later waits return at once, so a thread
// waiting for a partner that has finished never hangs.

#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <climits>

class WaitCondition {
public:
    // Waits with mutex locked by the caller (released while waiting, held
    // again on return) for at most ms milliseconds (ULONG_MAX: no limit).
    // True when woken or unblocked, false when the time ran out.
    bool wait(QMutex* mutex, unsigned long ms = ULONG_MAX);
    void wakeOne();
    void wakeAll();
    // Releases every waiter now and every later wait at once.
    void unblock();
    bool isUnblocked() const { return unblocked_.load(); }

private:
    QWaitCondition condition_;
    std::atomic<bool> unblocked_{false};
};
