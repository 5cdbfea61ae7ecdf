#pragma once
// Runs a named timer (morvel::Timer) over a scope.

#include "worrin/Timer.h"

namespace morvellattice {

class ScopedTimer {
public:
    explicit ScopedTimer(const char* name) : name_(name) { morvel::Timer::start(name_); }
    ~ScopedTimer() { morvel::Timer::stop(name_); }
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;

private:
    const char* name_;
};

} // namespace morvellattice
