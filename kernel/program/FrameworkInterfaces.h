#pragma once
// The interfaces through which the GUI framework talks to its engine: the
// program object (IProgram), its kernel (IKernel), text input (ITextInput)
// and the interfaces the kernel set-up registers. Only what this system's
// program object implements is declared; the framework's kernel thread,
// which would call the rest, is never started by the interface.

#include <QString>
#include <QStringList>

#include <limits>

class QIODevice;
class QObject;
class QTextStream;

namespace morvel {

class IKernelInput;
class IKernelOutput;
class IPollster;
class IDXFReader;
class IKernel;

// An axis-aligned box; empty when a lower bound exceeds its upper bound.
struct Extent3 {
    double lower[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::max()};
    double upper[3] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                       -std::numeric_limits<double>::max()};
    bool isEmpty() const { return lower[0] > upper[0] || lower[1] > upper[1] || lower[2] > upper[2]; }
};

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

class IKernel {
public:
    virtual ~IKernel() = default;
    virtual QObject* getQObject() = 0;
    virtual bool initialize(IKernelInput* input, IKernelOutput* output, IPollster* pollster) = 0;
    virtual void resetModel(bool quiet) = 0;
    virtual void resetProject(bool quiet) = 0;
    virtual void cleanModel() = 0;
    virtual void save(QIODevice* device) = 0;
    virtual QString restore(QIODevice* device, QTextStream* log) = 0;
};

class IProgram {
public:
    virtual ~IProgram() = default;
    virtual QString programName() const = 0;
    virtual Extent3 emptyExtent() const = 0;
    virtual IKernel* kernel() = 0;
    virtual IDXFReader* createIDXFReader() = 0;
    // The registered interface of that name, or null.
    virtual void* findInterface(const QString& name) const = 0;
    // Registers pointer under name; an existing name throws Exception
    // "Interface name "<name>" is already registered." when throwIfPresent,
    // else keeps the first entry.
    virtual void registerInterface(const QString& name, void* pointer, bool throwIfPresent) = 0;
    virtual QStringList interfaceNames() const = 0;
};

class INoticeManager {
public:
    virtual ~INoticeManager() = default;
};

class ISettings {
public:
    virtual ~ISettings() = default;
};

} // namespace morvel

namespace morvel3d {

class IRange;

class IRangeList {
public:
    virtual ~IRangeList() = default;
    virtual int rangeCount() const = 0;
    virtual IRange* findRangeWithName(const QString& name, bool caseSensitive) const = 0;
};

} // namespace morvel3d
