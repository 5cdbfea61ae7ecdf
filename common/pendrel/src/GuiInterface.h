#pragma once
// The command interface to a kernel thread: it owns the program-access
// object, the kernel thread, the text channel, the communication object and
// the pollster, wires their signals, drives the kernel's start-up for the
// main window and routes the commands GUI code queues or sends. The static
// queries answer for the one command interface, or their defaults when
// there is none (the desktop program makes none).

#include "brandol/Interface.h"

#include "morvel/IPollster.h"

#include <QPointer>
#include <QThread>

class QAction;

namespace morvel3d {

class GuiKernel;
class GuiKernelCommunication;
class GuiProgram;
class GuiTextIO;

// Polled by long kernel work: lets a waiting claim pass; once the program
// is done (flag false) it ends the work with "quit".
class GuiPollster : public morvel::IPollster {
public:
    explicit GuiPollster(GuiProgram* programAccess);
    void poll(bool flag) override;

private:
    QPointer<GuiProgram> access_;
};

class GuiInterface : public Interface {
    Q_OBJECT

public:
    explicit GuiInterface(QObject* parent = nullptr);
    // Shuts the kernel down, then deletes its objects.
    ~GuiInterface() override;

    static GuiInterface* instance() { return instance_; }

    GuiKernel* kernelThread() const { return kernel_; }
    GuiTextIO* textIO() const { return textIO_; }
    GuiKernelCommunication* communication() const { return communication_; }
    GuiPollster* pollster() const { return pollster_; }
    GuiProgram* programAccess() const { return access_; }

    bool startKernel(QThread::Priority priority);
    bool initializeKernel();
    bool launchKernel(const QStringList& startupList);

    static bool isProcessing();
    static void connectProcessingAction(QAction* action);
    static void connectProcessingWidget(QWidget* widget);
    // text in double quotes, each backslash and each double quote doubled.
    static QString quoteArgument(const QString& text);
    static QString getTitleText();
    // The kernel's file-extension code followed by suffix.
    static QString getExtension(const QString& suffix);
    static QString getFolderName();
    static QStringList getDataFileFilters();
    static quint64 getCurrentStep();
    static int getMajorVersion() { return 9; }
    static int getMinorVersion() { return 30; }

public slots:
    void shutdown(const QString& error);
    void addDocumentation(const QString& reference, const QStringList& list);
    void addDocumentation(const QString& fileName);

signals:
    void quitSignal(QString error);
    void processingSignal(bool b);
    void startupSignal();
    void pushInputItem(const char* type, QString name, bool start);
    void popInputItem(const char* type, QString name);
    void saveModelState(QString name);
    void restoreModelState(QString name);
    void resetModelState();
    void startProcessingFile(QString fullPathName, QString type);
    void stopProcessingFile(QString fullPathName, QString type);
    void modelChanged(bool b);
    void projectChanged(bool b);
    void errorNotice(QString error, int line, QString file, bool expected);

protected:
    void doPushCommand(const QString& text, QObject* receiver, const char* slot, quintptr id) override;
    QString doSendCommand(const QString& text) override;

private:
    static GuiInterface* instance_;
    GuiKernel* kernel_ = nullptr;
    GuiTextIO* textIO_ = nullptr;
    GuiKernelCommunication* communication_ = nullptr;
    GuiPollster* pollster_ = nullptr;
    GuiProgram* access_ = nullptr;
};

} // namespace morvel3d
