#pragma once
// Where the kernel and the model manager report to the user: messages as
// modal boxes without a parent (or, while a batch step collects them, lines
// of a list), progress and wait notices as two signals the main window turns
// into its progress bar and wait notice. Progress: -1 with a text opens the
// bar, 0 to 100 set it, 101 closes it. Every message is also announced with
// its kind (1 information, 2 warning, 3 error) for the console.

#include "morvel/IKernelOutput.h"

#include <QObject>
#include <QString>
#include <QStringList>

class KernelOutput : public QObject, public morvel::IKernelOutput {
    Q_OBJECT

public:
    KernelOutput() = default;

    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    void progress(int percent, const QString& text = QString()) override;
    // A non-empty text shows the notice with it, an empty one hides it.
    void waitNotice(const QString& text) override;

    // While a list is set and collecting is on, messages are appended to it
    // instead of being shown. The list is not owned.
    void setCollectingList(QStringList* list) { list_ = list; }
    void setCollecting(bool on) { collecting_ = on; }

signals:
    void progressSignal(int per, const QString& message);
    void waitNoticeSignal(bool show, const QString& message);
    void messageSignal(int kind, const QString& text);

private:
    bool collects() const { return collecting_ && list_; }

    QStringList* list_ = nullptr;
    bool collecting_ = false;
};
