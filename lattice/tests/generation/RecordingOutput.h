#pragma once
// A kernel output for the generation tests that keeps every progress call
// (code, text) and every information line, and drops the other messages.

#include "morvel/IKernelOutput.h"

#include <QString>
#include <utility>
#include <vector>

namespace gentest {

struct RecordingOutput : morvel::IKernelOutput {
    std::vector<std::pair<int, QString>> progressCalls;
    std::vector<QString> informationLines;
    void information(const QString& text) override { informationLines.push_back(text); }
    void warning(const QString&) override {}
    void error(const QString&) override {}
    void progress(int code, const QString& text) override { progressCalls.emplace_back(code, text); }
    void waitNotice(const QString&) override {}

    bool saw(int code, const QString& text) const {
        for (const auto& c : progressCalls)
            if (c.first == code && c.second == text) return true;
        return false;
    }
    // Codes sent from the line opened with title up to and including its 101.
    std::vector<int> codesOfLine(const QString& title) const {
        std::vector<int> codes;
        bool open = false;
        for (const auto& c : progressCalls) {
            if (!open && c.first == -1 && c.second == title) open = true;
            if (!open) continue;
            codes.push_back(c.first);
            if (c.first == 101) break;
        }
        return codes;
    }
};

} // namespace gentest
