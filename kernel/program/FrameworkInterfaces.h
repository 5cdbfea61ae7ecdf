#pragma once
// The interfaces through which the GUI framework talks to its engine: the
// program object (morvel/IProgram.h), its kernel (morvel/IKernel.h), text
// input (morvel/ITextInput.h) and the interfaces the kernel set-up registers.

#include "morvel/IKernel.h"
#include "morvel/IProgram.h"
#include "morvel/ITextInput.h"
#include "vessik/IRangeList.h"
#include "vessik/ISettings.h"

#include <QString>
#include <QStringList>

class QIODevice;
class QObject;
class QTextStream;

namespace morvel {

class INoticeManager {
public:
    virtual ~INoticeManager() = default;
};

} // namespace morvel
