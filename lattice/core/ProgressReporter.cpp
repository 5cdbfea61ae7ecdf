/*
 * Turns a running amount into a whole percentage for an optional sink. Construction, updates,
 * direct reports and destruction all go through send, which then processes the Qt events unless
 * the loop does that itself.
 */
#include "core/ProgressReporter.h"

#include "morvel/IKernelOutput.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>

namespace morvellattice {

ProgressReporter::ProgressReporter(const QString& text, double total, morvel::IKernelOutput* sink, Events events)
    : total_(total), sink_(sink), events_(events), text_(text) {
    send(-1, text_);
}

ProgressReporter::~ProgressReporter() { send(101, QString()); }

int32_t ProgressReporter::update(double done, const QString& text) {
    if (total_ == 0.0) return percent_;
    // Rounds down: 2 done of 3 gives 66, so 100 appears only once the total is reached.
    const double p = std::floor(done * 100.0 / total_);
    if (std::isnan(p)) return percent_;
    // Keep the conversion defined for amounts far outside the total.
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    const int32_t percent = int32_t(p < lowest ? lowest : (p > highest ? highest : p));
    if (percent > percent_) send(percent, text);
    // Stored even when smaller: after 50 and then 20, a later 30 is sent again.
    percent_ = percent;
    return percent;
}

void ProgressReporter::report(int32_t code, const QString& text) { send(code, text); }

void ProgressReporter::send(int32_t code, const QString& text) const {
    if (sink_) sink_->progress(code, text);
    if (events_ == Events::processed) QCoreApplication::processEvents();
}

} // namespace morvellattice
