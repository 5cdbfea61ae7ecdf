#pragma once
// Named wall-clock timers ("MOT time", "FD time", ...). start and stop may
// be called from the simulation thread only; totals are kept per name.

#include <string>
#include <vector>

namespace morvel {

class Timer {
public:
    static void start(const std::string& name);
    static void stop(const std::string& name);
    // Accumulated seconds of a timer; 0 for an unknown name.
    static double total(const std::string& name);
    // The accumulated seconds of a timer, which then starts again from 0
    // (a running timer keeps running); 0 for an unknown name.
    static double take(const std::string& name);
    // Names in the order they were first started.
    static std::vector<std::string> names();
    static void resetAll();
};

} // namespace morvel
