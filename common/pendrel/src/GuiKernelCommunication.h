#pragma once
// How the kernel program on the kernel thread reaches the user: notices
// (information, warning, error, progress, wait notice) become signals that
// GUI receivers take queued; requests (a key, a prompt answer, a GUI or PLOT
// command) block the kernel thread until the GUI thread answered through a
// slot. Every notice and request runs inside a program-access window, so the
// GUI may claim the program meanwhile.

#include "morvel/IKernelCommunication.h"

#include "gorsk/WaitCondition.h"

#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace morvel3d {

class GuiProgram;

// A GUI (kind 0) or PLOT (kind 1) command handed to the GUI thread.
class KernelCommandEvent : public QEvent {
public:
    static constexpr int eventType = QEvent::User + 3;
    KernelCommandEvent(const morvel::IParse* command, int kind)
        : QEvent(QEvent::Type(eventType)), command(command), kind(kind) {}
    const morvel::IParse* command;
    int kind;
};

class GuiKernelCommunication : public QObject, public morvel::IKernelCommunication {
    Q_OBJECT

public:
    enum Waiting { Nothing = 0, Key = 2, Prompt = 3, GuiCommand = 6, PlotCommand = 7 };

    GuiKernelCommunication(QObject* parent, GuiProgram* programAccess);
    ~GuiKernelCommunication() override;

    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text, int line, const QString& file, bool expected) override;
    void progress(int percent, const QString& message) override;
    void waitNotice(bool show, const QString& message) override;
    int getKey() override;
    bool checkInterrupt() override;
    unsigned prompt(const QString& message, const QString& options, const QString& keys, unsigned ok,
                    unsigned cancel) override;
    void guiCommand(const morvel::IParse& command) override;
    void plotCommand(const morvel::IParse& command) override;
    int getProductMajorVersion() const override;
    int getProductMinorVersion() const override;
    QString getApplicationName() const override;
    bool getStateFlag() const override { return false; }

    int waitingKind();
    // Set by the console module's "-test" argument: unexpected command
    // errors end the program after they are logged.
    bool testMode() const { return testMode_; }
    void setTestMode(bool on) { testMode_ = on; }
    // How long a PLOT command may take, ms.
    void setPlotCommandTimeout(int ms) { plotTimeoutMs_ = ms; }

public slots:
    void returnKey(Qt::Key key);
    void returnPrompt(uint prompt);
    void returnError(const QString& text);
    void doneSlot();

signals:
    void informationSignal(QString qs);
    void warningSignal(QString qs);
    void errorSignal(QString qs, int line, QString file, bool expected);
    void progressSignal(int per, QString message);
    void waitNoticeSignal(bool show, QString message);
    void getKeySignal();
    void promptSignal(QString message, QString options, QString keys, uint ok, uint cancel);
    void helpSignal(QStringList help, int code);
    void guiCommandSignal(const morvel::IParse& par);
    void plotCommandSignal(const morvel::IParse& par);
    void flush();

protected:
    void customEvent(QEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void command(const morvel::IParse& command, int kind);

    QMutex mutex_;
    int waiting_ = Nothing;
    bool answered_ = false;
    WaitCondition condition_;
    int key_ = 0;
    unsigned promptAnswer_ = 0;
    QString commandError_;
    int guiReceivers_ = 0;
    int plotReceivers_ = 0;
    QPointer<GuiProgram> access_;
    int plotTimeoutMs_ = 300000;
    bool testMode_ = false;
};

} // namespace morvel3d
