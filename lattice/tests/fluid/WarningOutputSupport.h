#pragma once
// A kernel output for the well tests that keeps the warnings in the order
// sent and drops every other message.

#include "morvel/IKernelOutput.h"

#include <QString>
#include <vector>

namespace fluidtest {

class RecordingOutput : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString& text) override { warnings.push_back(text); }
    void error(const QString&) override {}
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
    std::vector<QString> warnings;
};

} // namespace fluidtest
