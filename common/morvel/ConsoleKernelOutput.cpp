/*
 * Writes kernel messages and progress to standard error, one line per call, remembering the
 * current progress text and last percentage to thin out the output.
 */
#include "morvel/IKernelOutput.h"

#include <cstdio>

namespace morvel {

namespace {
void writeLine(const char* prefix, const QString& text) {
    std::fprintf(stderr, "%s%s\n", prefix, text.toUtf8().constData());
}
} // namespace

void ConsoleKernelOutput::information(const QString& text) { writeLine("", text); }
void ConsoleKernelOutput::warning(const QString& text) { writeLine("Warning: ", text); }
void ConsoleKernelOutput::error(const QString& text) { writeLine("Error: ", text); }

// The range of percent selects the action: negative starts a new text, 101 to 1000 ends it, and
// above 1000 sets the last percentage silently, so 1040 stores 40.
void ConsoleKernelOutput::progress(int percent, const QString& text) {
    if (percent < 0) {
        line_ = text;
        lastPercent_ = -1;
        writeLine("", line_);
        return;
    }
    if (percent > 1000) {
        lastPercent_ = percent - 1000;
        return;
    }
    if (percent > 100) {
        line_.clear();
        lastPercent_ = -1;
        return;
    }
    // Print in steps of ten percent to keep logs short.
    if (percent / 10 != lastPercent_ / 10) writeLine("  ", QString("%1 %2%").arg(line_).arg(percent));
    // Stored even when nothing was printed; going from 19 to 20 crosses a ten and prints.
    lastPercent_ = percent;
}

void ConsoleKernelOutput::waitNotice(const QString& text) {
    if (!text.isEmpty()) writeLine("", text);
}

} // namespace morvel
