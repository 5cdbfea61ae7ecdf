#include "worrin/Timer.h"

#include <chrono>
#include <map>
#include <mutex>

namespace morvel {

namespace {
using Clock = std::chrono::steady_clock;
struct Entry {
    double total = 0.0;
    double overall = 0.0;
    bool running = false;
    Clock::time_point started;
};
struct Timers {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<std::string> order;
};
Timers& timers() {
    static Timers t;
    return t;
}
} // namespace

void Timer::start(std::string_view name) {
    Timers& t = timers();
    std::lock_guard<std::mutex> g(t.mutex);
    auto it = t.entries.find(name);
    if (it == t.entries.end()) {
        it = t.entries.emplace(std::string(name), Entry()).first;
        t.order.emplace_back(name);
    }
    it->second.running = true;
    it->second.started = Clock::now();
}

void Timer::stop(std::string_view name) {
    Timers& t = timers();
    std::lock_guard<std::mutex> g(t.mutex);
    auto it = t.entries.find(name);
    if (it == t.entries.end() || !it->second.running) return;
    const double seconds = std::chrono::duration<double>(Clock::now() - it->second.started).count();
    it->second.total += seconds;
    it->second.overall += seconds;
    it->second.running = false;
}

double Timer::total(std::string_view name) {
    Timers& t = timers();
    std::lock_guard<std::mutex> g(t.mutex);
    auto it = t.entries.find(name);
    return it == t.entries.end() ? 0.0 : it->second.total;
}

double Timer::take(std::string_view name) {
    Timers& t = timers();
    std::lock_guard<std::mutex> g(t.mutex);
    auto it = t.entries.find(name);
    if (it == t.entries.end()) return 0.0;
    const double seconds = it->second.total;
    it->second.total = 0.0;
    return seconds;
}

double Timer::overall(std::string_view name) {
    Timers& t = timers();
    std::lock_guard<std::mutex> g(t.mutex);
    auto it = t.entries.find(name);
    return it == t.entries.end() ? 0.0 : it->second.overall;
}

std::vector<std::string> Timer::names() {
    Timers& t = timers();
    std::lock_guard<std::mutex> g(t.mutex);
    return t.order;
}

void Timer::endIntervals() {
    Timers& t = timers();
    std::lock_guard<std::mutex> g(t.mutex);
    for (auto& [name, entry] : t.entries) {
        if (entry.running) entry.overall += std::chrono::duration<double>(Clock::now() - entry.started).count();
        entry.running = false;
        entry.total = 0.0;
    }
}

void Timer::resetAll() {
    Timers& t = timers();
    std::lock_guard<std::mutex> g(t.mutex);
    t.entries.clear();
    t.order.clear();
}

} // namespace morvel
