#pragma once
// A kernel output that keeps every progress call (percent, text) in the
// order sent and drops the other messages.

#include "morvel/IKernelOutput.h"

#include <QString>
#include <utility>
#include <vector>

namespace progresstest {

using Call = std::pair<int, QString>;

class RecordingOutput : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    void progress(int percent, const QString& text) override { calls.emplace_back(percent, text); }
    void waitNotice(const QString&) override {}

    std::vector<Call> calls;
};

} // namespace progresstest
