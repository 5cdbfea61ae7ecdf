#pragma once
// The kernel program's text channel to the GUI. The kernel writes its output
// into this write-only device and reads its next command from getInput;
// the GUI queues commands (pushCommand, answered later through a slot of the
// caller) or runs one and waits for its result (sendCommand). Output reaches
// the console in batches (outputSignal, acknowledged by outputResponse, the
// kernel waits at most 1 s); long listings are paged with a header repeated
// on every page. The execute action executes the active page, or interrupts
// the running command.
//
// Each command handed to the kernel is paired with its record: the record
// completes (its waiter woken, its caller's slot invoked with the id and the
// command's error text) when the kernel asks for the next command.

#include "morvel/ITextIO.h"

#include "gorsk/WaitCondition.h"

#include <QIODevice>
#include <QIcon>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QStringList>

class QAction;

namespace morvel3d {

class GuiProgram;

class GuiTextIO : public QIODevice, public morvel::ITextIO {
    Q_OBJECT

public:
    GuiTextIO(GuiProgram* programAccess, QObject* parent = nullptr);
    // Writes "Terminal"/"move listing" and "line limit".
    ~GuiTextIO() override;

    void paginationOn(const std::string& text) override;
    void paginationOff() override;
    void setHeader(bool on) override;
    void setHeaderText(const QString& text) override;
    QString getName() override;
    int getInputCount() const override { return inputCount_; }
    QString getInput(const QString& prompt, const QString& start) override;
    QIODevice* getDevice() override { return this; }

    // Runs text on the kernel and returns its error text (empty on
    // success), "Timeout" when the user gave up waiting.
    QString sendCommand(const QString& text);
    // True unless the kernel waits for a command.
    bool isProcessing();
    QAction* getExecuteAction() const { return executeAction_; }

    bool moveListing() const { return moveListing_; }
    int lineLimit() const { return lineLimit_; }
    int pageLength();
    QString headerText();
    // How long sendCommand waits without kernel activity before it asks, ms.
    void setInactivityLimit(qint64 ms) { inactivityLimit_ = ms; }

public slots:
    void setMoveListing(bool on);
    void setLineLimit(int lines);
    void pushCommand(const QString& text, QObject* receiver = nullptr, const char* slot = nullptr, quintptr id = 0);
    void doneSlot();
    void setLastError(const QString& text, int line, const QString& file, bool expected);
    void flushOutput();
    void paginationResponse(bool escape);
    void outputResponse();
    void setPageLength(int lines);
    void setCanExecute(bool can);

signals:
    void outputSignal(QString s);
    void paginationOnSignal(QString s);
    void paginationOffSignal();
    void headerSignal(bool b);
    void inputSignal(QString prompt, QString start);
    void moveListingSignal(bool b);
    void lineLimitSignal(int i);
    void paginationWaitSignal();
    void processingSignal(bool on);
    void executeSignal();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private slots:
    void onInterruptAction();
    void onProcessing(bool on);

private:
    struct Record {
        int serial = 0;
        WaitCondition* done = nullptr;
        QPointer<QObject> receiver;
        QByteArray slot;
        quintptr id = 0;
    };
    void enqueue(const QString& text, int serial, WaitCondition* done, QObject* receiver, const char* slot,
                 quintptr id);
    void append(const QString& text, bool capture);
    void pageWait();
    void checkQuit();

    QPointer<GuiProgram> access_;
    bool moveListing_ = true;
    int lineLimit_ = 30;
    int pageLength_ = 50;
    QString output_;
    QString header_;
    int lineCount_ = 0;
    bool paginating_ = false;
    bool capturingHeader_ = false;
    bool escape_ = false;
    bool pageAnswered_ = false;
    QMutex mutex_;
    WaitCondition inputCondition_;
    WaitCondition outputCondition_;
    WaitCondition pageCondition_;
    int outputReceivers_ = 0;
    QAction* executeAction_;
    QString lastError_;
    bool waitingForInput_ = false;
    int inputCount_ = 0;
    QStringList commands_;
    QList<Record> records_;
    bool hasRunning_ = false;
    Record running_;
    int lastFinishedSerial_ = 0;
    int serialCounter_ = 1;
    QString lastResult_;
    QIcon stopIcon_;
    QIcon executeIcon_;
    bool processing_ = false;
    bool canExecute_ = false;
    qint64 inactivityLimit_ = 120000;
    // the wait of a running sendCommand, woken by output for the console
    WaitCondition* sending_ = nullptr;
};

} // namespace morvel3d
