#pragma once
// Where a kernel reads its command lines: the context it asks with and the
// line it gets back. The flags belong to the kernel; a reader copies or
// sets them as its own contract says.

#include <QString>

#include <array>

namespace morvel {

struct InputContext {
    QString source;
    QString prompt;
    // The line's text when the edit starts.
    QString text;
    std::array<bool, 2> flags{};
};

struct InputLine {
    QString source;
    QString text;
    int lineNumber = 0;
    std::array<bool, 5> flags{};
    // No line could be read: the input has ended.
    bool endOfInput = false;
};

class ITextInput {
public:
    virtual ~ITextInput() = default;
    virtual InputLine getInput(const InputContext& context) = 0;
};

} // namespace morvel
