#include "worrin/Timer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>

namespace morvel {

using Clock = std::chrono::steady_clock;
struct TimerEntry {
    std::string_view name; // the map's key
    double total = 0.0;
    double overall = 0.0;
    bool running = false;
    bool listed = false; // in order since the last resetAll
    Clock::time_point started;
};

namespace {
using Entry = TimerEntry;
constexpr size_t cacheSlots = 64;
struct Timers {
    std::mutex mutex;
    // Never erased (resetAll clears them in place): the cache keeps pointers.
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<std::string> order;
};
Timers& timers() {
    static Timers t;
    return t;
}

// start and stop look a name up here first, without the lock: a slot per
// address of the name's text, checked against the entry's own name, so that
// a text at a reused address finds its own entry. Set under the lock, after
// the entry is complete.
std::atomic<Entry*> cache[cacheSlots] = {};

std::atomic<Entry*>& slotOf(std::string_view name) {
    const uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(name.data())) * 0x9E3779B97F4A7C15ull;
    return cache[size_t(key >> 58)];
}

// The entry of name (made when create), null for an unknown one.
Entry* lookUp(std::string_view name, bool create) {
    std::atomic<Entry*>& slot = slotOf(name);
    if (Entry* cached = slot.load(std::memory_order_acquire); cached && cached->name == name) return cached;
    Timers& t = timers();
    std::lock_guard<std::mutex> g(t.mutex);
    auto it = t.entries.find(name);
    if (it == t.entries.end()) {
        if (!create) return nullptr;
        it = t.entries.emplace(std::string(name), Entry()).first;
        it->second.name = it->first;
    }
    slot.store(&it->second, std::memory_order_release);
    return &it->second;
}

void startEntry(Entry* e, Clock::time_point now) {
    if (!e->listed) {
        Timers& t = timers();
        std::lock_guard<std::mutex> g(t.mutex);
        t.order.emplace_back(e->name);
        e->listed = true;
    }
    e->running = true;
    e->started = now;
}
void startEntry(Entry* e) { startEntry(e, Clock::now()); }

void stopEntry(Entry* e, Clock::time_point now) {
    if (!e->running) return;
    const double seconds = std::chrono::duration<double>(now - e->started).count();
    e->total += seconds;
    e->overall += seconds;
    e->running = false;
}
void stopEntry(Entry* e) {
    if (e->running) stopEntry(e, Clock::now());
}
} // namespace

void Timer::start(std::string_view name) { startEntry(lookUp(name, true)); }

void Timer::stop(std::string_view name) {
    if (Entry* e = lookUp(name, false)) stopEntry(e);
}

TimerId::TimerId(std::string_view name) : entry_(lookUp(name, true)) {}

void TimerId::start() const { startEntry(entry_); }

void TimerId::stop() const { stopEntry(entry_); }

void TimerId::stopAndStart(const TimerId& next) const {
    const Clock::time_point now = Clock::now();
    stopEntry(entry_, now);
    startEntry(next.entry_, now);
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
    for (auto& [name, entry] : t.entries) {
        entry.total = 0.0;
        entry.overall = 0.0;
        entry.running = false;
        entry.listed = false;
    }
    t.order.clear();
}

} // namespace morvel
