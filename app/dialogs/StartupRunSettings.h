#pragma once
// The run settings the main window keeps for the program run and writes to
// the settings group "startup" when it is destroyed; the start-up page of
// the options dialog edits a copy of them.

#include <algorithm>

struct StartupRunSettings {
    bool loadPlotItems = true;  // not stored
    bool autosave = false;      // "Auto save model after simulation"
    int refreshInterval = 2000; // "Plot items refresh interval": ms or steps
    int refreshType = 0;        // "Plot items update refresh type": 0 time (ms), 1 step count
    int threads = 12;           // "Number of threads"

    // The thread counts the start-up page offers; a stored count outside
    // them (a hand-edited settings file) is brought to the nearest bound.
    static constexpr int minThreads = 1;
    static constexpr int maxThreads = 132;
    static int boundedThreads(int threads) { return std::clamp(threads, minThreads, maxThreads); }
};
