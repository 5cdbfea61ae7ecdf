#pragma once
// Named wall-clock timers ("MOT time", "FD time", ...). start and stop may
// be called from the simulation thread only; totals are kept per name.
// Starting a running timer restarts its interval, so one name is not
// nested within itself. A name is looked up as it is given (no copy).

#include <string>
#include <string_view>
#include <vector>

namespace morvel {

struct TimerEntry;

class Timer {
public:
    static void start(std::string_view name);
    static void stop(std::string_view name);
    // Accumulated seconds of a timer; 0 for an unknown name.
    static double total(std::string_view name);
    // The accumulated seconds of a timer, which then starts again from 0
    // (a running timer keeps running); 0 for an unknown name.
    static double take(std::string_view name);
    // Accumulated seconds since the timer was first started (or resetAll),
    // whatever take did in between; 0 for an unknown name.
    static double overall(std::string_view name);
    // Names in the order they were first started.
    static std::vector<std::string> names();
    // Stops every timer and sets every total to 0; names and the overall
    // seconds stay (a run's cycles end their reports so).
    static void endIntervals();
    static void resetAll();
};

// A named timer found once (its entry is made then and never erased, not
// even by resetAll): start and stop by it read the clock without looking the
// name up. The name is listed as it first starts, as by Timer::start.
class TimerId {
public:
    explicit TimerId(std::string_view name);
    void start() const;
    void stop() const;
    // Stops this timer and starts next at one reading of the clock: the
    // interval of one ends where that of the other begins.
    void stopAndStart(const TimerId& next) const;

private:
    TimerEntry* entry_;
};

// Runs a named timer over a scope: started on construction, stopped by
// stop() or on every way out of the scope (return, exception), once.
class ScopedTimer {
public:
    explicit ScopedTimer(const char* name) : ScopedTimer(TimerId(name)) {}
    explicit ScopedTimer(const TimerId& id) : id_(id) { id_.start(); }
    // Takes over a timer the caller started (TimerId::stopAndStart).
    struct Running {};
    ScopedTimer(const TimerId& id, Running) : id_(id) {}
    ~ScopedTimer() { stop(); }
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;

    void stop() {
        if (!running_) return;
        id_.stop();
        running_ = false;
    }
    // Stops this timer and starts next (left running) at one clock reading.
    void handOver(const TimerId& next) {
        if (running_)
            id_.stopAndStart(next);
        else
            next.start();
        running_ = false;
    }

private:
    TimerId id_;
    bool running_ = true;
};

} // namespace morvel
