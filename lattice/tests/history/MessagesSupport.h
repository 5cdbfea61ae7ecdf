#pragma once
// A kernel output for the history tests that keeps every information,
// warning and error line in the order sent, and drops progress and notices.

#include "morvel/IKernelOutput.h"

#include <QStringList>

namespace histtest {

struct Messages : morvel::IKernelOutput {
    void information(const QString& text) override { lines << text; }
    void warning(const QString& text) override { lines << text; }
    void error(const QString& text) override { lines << text; }
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
    QStringList lines;
};

} // namespace histtest
