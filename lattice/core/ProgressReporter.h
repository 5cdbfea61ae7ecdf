#pragma once
// Turns the progress of a long loop into percentages on the kernel output
// and keeps the interface responsive while the loop runs.
//
// Codes sent to the sink: -1 with the title at construction, 0..100 as the
// percentage grows, 101 with an empty text at destruction; report() passes
// any code through (the time loop reopens an outer line with its percent +
// 1000 and its title after an inner reporter has closed the display).
// Every report is followed by QCoreApplication::processEvents(), so the
// loop must tolerate the interface acting in between (a cancel request).
// A null sink receives nothing; the events are processed all the same.
// A loop that pumps its driver's events itself after every step (the time
// loop) has its reports leave them to it: they process none.

#include <QString>
#include <cstdint>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class ProgressReporter {
public:
    // Who processes the interface's events after a report.
    enum class Events { processed, pumpedByLoop };

    // total: the amount that means 100 percent (a time, a count).
    ProgressReporter(const QString& text, double total, morvel::IKernelOutput* sink, Events events = Events::processed);
    ~ProgressReporter();
    ProgressReporter(const ProgressReporter&) = delete;
    ProgressReporter& operator=(const ProgressReporter&) = delete;

    // p = floor(done x 100 / total); sends p (with text, normally empty: the
    // display keeps its title) only when p exceeds the last percentage, then
    // stores p even when it is smaller and returns it. A total of exactly 0,
    // or a done/total that gives no number, changes nothing and returns the
    // stored percentage. An amount beyond the total gives a code above 100.
    int32_t update(double done, const QString& text = QString());
    // Sends code and text unchanged.
    void report(int32_t code, const QString& text);

    double total() const { return total_; }
    int32_t percent() const { return percent_; }
    const QString& text() const { return text_; }

private:
    void send(int32_t code, const QString& text) const;

    double total_;
    int32_t percent_ = 0;
    morvel::IKernelOutput* sink_;
    Events events_;
    QString text_;
};

} // namespace morvellattice
