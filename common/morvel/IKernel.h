#pragma once
// The kernel part of a kernel program: the set-up the framework runs, its
// command loop (startup, processNext) and the changed flags the main window
// asks before it drops unsaved work. Its QObject (getSignalSource) carries
// the signals pushInputItem, popInputItem, saveModelState, restoreModelState,
// resetModelState, startProcessingFile, modelChangedNotice and
// projectChangedNotice, which the kernel thread forwards.

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;
class QObject;
class QTextStream;

namespace morvel {

class IKernelInput;
class IKernelOutput;
class IPollster;
class IUserInterface;

class IKernel {
public:
    virtual ~IKernel() = default;
    virtual QObject* getQObject() = 0;
    // The set-up; true means it failed.
    virtual bool initialize(IKernelInput* input, IKernelOutput* output, IPollster* pollster) = 0;
    virtual void resetModel(bool quiet) = 0;
    virtual void resetProject(bool quiet) = 0;
    virtual void cleanModel() = 0;
    virtual void save(QIODevice* device) = 0;
    virtual QString restore(QIODevice* device, QTextStream* log) = 0;

    virtual QObject* getSignalSource() = 0;
    virtual void setUserInterface(IUserInterface* userInterface) = 0;
    // The start-up with the program's start-up list; true means quit.
    virtual bool startup(const QStringList& startupList) = 0;
    // Reads and runs the next command; true means quit.
    virtual bool processNext() = 0;
    virtual void addDocumentation(const QString& name, const QStringList& lines) = 0;
    virtual bool modelChanged() const = 0;
    virtual bool projectChanged() const = 0;
    // Checks a data file's text without running it: columns gets one entry
    // per line (the 1-based column where the line's error begins, 0 for
    // none) and the result is the number of problem lines. A kernel that
    // cannot validate answers -1 and leaves columns alone.
    virtual int validateData(const QString& text, QString& detail, QList<int>& columns) {
        (void)text;
        (void)detail;
        (void)columns;
        return -1;
    }
};

} // namespace morvel
