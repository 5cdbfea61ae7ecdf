#pragma once
// The interfaces through which the GUI framework talks to its engine: the
// program object (morvel/IProgram.h), its kernel (morvel/IKernel.h), text
// input (ITextInput) and the interfaces the kernel set-up registers.

#include "morvel/IKernel.h"
#include "morvel/IProgram.h"
#include "vessik/IRangeList.h"
#include "vessik/ISettings.h"

#include <QString>
#include <QStringList>

class QIODevice;
class QObject;
class QTextStream;

namespace morvel {

// Where an input line is asked for, and the line given back.
struct InputContext {
    QString source;
    QString prompt;
    QString text;
};
struct InputLine {
    QString source;
    QString text;
};

class ITextInput {
public:
    virtual ~ITextInput() = default;
    virtual InputLine getInput(const InputContext& context) = 0;
};

class INoticeManager {
public:
    virtual ~INoticeManager() = default;
};

} // namespace morvel
