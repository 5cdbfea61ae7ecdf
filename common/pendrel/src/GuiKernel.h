#pragma once
// The kernel thread: a QThread that loads the kernel program of the
// application's name and version from the program's own folder
// ("<name>.kernel<version>"), hands it the GUI's text channel,
// communication and pollster, runs its start-up and command loop on the
// thread "KERN", forwards its model signals, and shuts it down. The GUI
// drives the start through three blocking hand-shakes (startThread,
// initialize, launch) over one mutex and two conditions, each limited to
// 30 s.
//
// With a program-access object (setProgramAccess) the thread marks itself
// working while it runs commands, so that GUI claims wait for its access
// windows, and marks the object done when it ends.

#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include "gorsk/WaitCondition.h"

namespace morvel {
class IKernelCommunication;
class IPollster;
class IProgram;
class ITextIO;
} // namespace morvel

namespace morvel3d {

class GuiProgram;

class GuiKernel : public QThread {
    Q_OBJECT

public:
    static GuiKernel* global_;
    // The kind of the kernel program's library file.
    static constexpr const char* libraryKind = "kernel";

    explicit GuiKernel(QObject* parent = nullptr);
    ~GuiKernel() override;

    void setProgramAccess(GuiProgram* access) { access_ = access; }
    // Each true when no load error was reported (which is shown in a box).
    bool startThread(QThread::Priority priority);
    bool initialize(morvel::ITextIO* textIO, morvel::IKernelCommunication* communication, morvel::IPollster* pollster);
    bool launch(const QStringList& startupList);
    void addDocumentation(const QString& name, const QStringList& lines);
    void addDocumentationFile(const QString& fileName);

    QString titleText();
    QString extensionCode();
    QString folderName();
    morvel::IProgram* program();
    GuiProgram* programAccess() const { return access_; }
    bool isStarted();
    QString loadError();
    // How long each hand-shake waits, ms.
    void setHandShakeTimeout(int ms) { timeoutMs_ = ms; }

public slots:
    void shutdown(const QString& error);

signals:
    void startupSignal();
    void quitSignal(QString error);
    void pushInputItem(const char* type, QString name, bool start);
    void popInputItem(const char* type, QString name);
    void saveModelState(QString name);
    void restoreModelState(QString name);
    void resetModelState();
    void startProcessingFile(QString fullPathName, QString type);
    void stopProcessingFile(QString fullPathName, QString type);
    void modelChanged(bool changed);
    void projectChanged(bool changed);

protected:
    void run() override;

private:
    void body();
    void loadStage();
    bool reportLoadError();

    morvel::IProgram* program_ = nullptr;
    QPointer<GuiProgram> access_;
    bool started_ = false;
    QString titleText_;
    QString extensionCode_;
    QString folderName_;
    QStringList startupList_;
    WaitCondition guiCondition_;
    WaitCondition kernelCondition_;
    QMutex mutex_;
    QString loadError_;
    morvel::ITextIO* textIO_ = nullptr;
    morvel::IKernelCommunication* communication_ = nullptr;
    morvel::IPollster* pollster_ = nullptr;
    int timeoutMs_ = 30000;
};

} // namespace morvel3d
