/*
 * Keeps the trace switch in one atomic flag, which print tests before it passes a text on.
 */
#include "core/DebugTrace.h"

#include "morvel/IKernelOutput.h"

#include <atomic>

namespace morvellattice {

namespace {
// Relaxed order is enough, as the flag publishes no other data.
std::atomic<bool> traceOn{false};
} // namespace

void DebugTrace::setEnabled(bool on) { traceOn.store(on, std::memory_order_relaxed); }

bool DebugTrace::enabled() { return traceOn.load(std::memory_order_relaxed); }

void DebugTrace::print(morvel::IKernelOutput* output, const QString& text) {
    if (!output || !enabled()) return;
    output->information(text.endsWith(QLatin1Char('\n')) ? text.left(text.size() - 1) : text);
}

// previous_ has to be read before setEnabled overwrites the switch.
DebugTrace::Scope::Scope(bool on) : previous_(enabled()) { setEnabled(on); }

DebugTrace::Scope::~Scope() { setEnabled(previous_); }

} // namespace morvellattice
