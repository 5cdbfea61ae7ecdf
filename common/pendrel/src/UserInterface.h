#pragma once
// Questions a kernel program on the kernel thread asks the user: a message
// box with a choice of buttons, a line of text, or a notification a GUI
// receiver answers. Each request is a signal handled on the GUI thread; the
// kernel thread waits until the answer is stored.

#include "morvel/IUserInterface.h"

#include "gorsk/WaitCondition.h"

#include <QMutex>
#include <QObject>

namespace morvel3d {

class UserInterface : public QObject, public morvel::IUserInterface {
    Q_OBJECT

public:
    static UserInterface* global_;
    explicit UserInterface(QObject* parent = nullptr);
    ~UserInterface() override;

    QVariant notify(const QVariant& a, const QVariant& b, const QVariant& c) override;
    int messageBox(const QString& caption, const QString& text, int type) override;
    QString inputBox(const QString& message, const QString& starting) override;

    // Hands the object to the kernel program (IKernel::setUserInterface)
    // under a claim; nothing without the object.
    static void registerWithProgram();

public slots:
    void notifyAck(const QVariant& answer);
    void messageAck(int answer);
    void inputAck(const QString& answer);

signals:
    void notifySignal(QVariant a, QVariant b, QVariant c);
    void messageBoxSignal(QString caption, QString text, uint type);
    void inputBoxSignal(QString message, QString starting);

protected slots:
    virtual void messageBoxImp(const QString& caption, const QString& text, uint type);
    virtual void inputBoxImp(const QString& message, const QString& starting);

private:
    // Waits (the mutex held) until an answer was stored.
    void waitForAnswer();

    QMutex mutex_;
    WaitCondition condition_;
    bool answered_ = false;
    QVariant notifyAnswer_;
    int messageAnswer_ = 0;
    QString inputAnswer_;
};

} // namespace morvel3d
