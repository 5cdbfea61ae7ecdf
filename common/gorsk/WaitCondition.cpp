/*
 * Pairs a Qt wait condition with a one-way flag; a timed-out wait still reports true once the flag
 * is set.
 */
#include "gorsk/WaitCondition.h"

bool WaitCondition::wait(QMutex* mutex, unsigned long ms) {
    if (unblocked_.load()) return true;
    const bool woken = condition_.wait(mutex, ms);
    return woken || unblocked_.load();
}

void WaitCondition::wakeOne() { condition_.wakeOne(); }

void WaitCondition::wakeAll() { condition_.wakeAll(); }

void WaitCondition::unblock() {
    unblocked_.store(true);
    condition_.wakeAll();
}
