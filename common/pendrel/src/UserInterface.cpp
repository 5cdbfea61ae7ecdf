/*
 * Carries questions from a waiting thread to the thread of the UserInterface object and brings the
 * answers back. A request method takes the mutex, clears the answered flag, emits a signal and
 * sleeps in waitForAnswer; an Ack slot later stores the answer under the same mutex, sets the flag
 * and wakes the sleeper. For message and input boxes the Imp slots show the dialog and call the
 * Ack themselves, while a notification relies on a receiver of notifySignal to call notifyAck. The
 * requests share one flag, so the asking thread must not be the one that runs the slots.
 */
#include "UserInterface.h"

#include "TimedLocker.h"

#include "brandol/Application.h"

#include "cassel/ProgramAccess.h"

#include "morvel/IKernel.h"
#include "morvel/IProgram.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <climits>

namespace morvel3d {

UserInterface* UserInterface::global_ = nullptr;

UserInterface::UserInterface(QObject* parent) : QObject(parent) {
    global_ = this;
    // Queued, so the box opens from the event loop of this object's thread, and the emitting
    // thread, which holds the mutex, goes straight on to its wait.
    connect(this, &UserInterface::messageBoxSignal, this, &UserInterface::messageBoxImp, Qt::QueuedConnection);
    connect(this, &UserInterface::inputBoxSignal, this, &UserInterface::inputBoxImp, Qt::QueuedConnection);
}

UserInterface::~UserInterface() {
    condition_.unblock();
    if (global_ == this) global_ = nullptr;
}

// The loop tests the flag again after each wake-up, so a wake-up without an answer does not end
// the wait. An unblocked condition ends it too, and the caller then returns whatever answer was
// stored last.
void UserInterface::waitForAnswer() {
    while (!answered_ && !condition_.isUnblocked())
        condition_.wait(&mutex_, ULONG_MAX);
}

QVariant UserInterface::notify(const QVariant& a, const QVariant& b, const QVariant& c) {
    TIMED_LOCK(mutex_);
    // Cleared before the signal goes out, otherwise the answer to an earlier question would end
    // this wait at once. A receiver must not call notifyAck directly from the emit: the mutex is
    // held here and is not recursive.
    answered_ = false;
    emit notifySignal(a, b, c);
    waitForAnswer();
    return notifyAnswer_;
}

int UserInterface::messageBox(const QString& caption, const QString& text, int type) {
    TIMED_LOCK(mutex_);
    answered_ = false;
    emit messageBoxSignal(caption, text, uint(type));
    waitForAnswer();
    return messageAnswer_;
}

QString UserInterface::inputBox(const QString& message, const QString& starting) {
    TIMED_LOCK(mutex_);
    answered_ = false;
    emit inputBoxSignal(message, starting);
    waitForAnswer();
    return inputAnswer_;
}

void UserInterface::notifyAck(const QVariant& answer) {
    TIMED_LOCK(mutex_);
    notifyAnswer_ = answer;
    answered_ = true;
    condition_.wakeAll();
}

void UserInterface::messageAck(int answer) {
    TIMED_LOCK(mutex_);
    messageAnswer_ = answer;
    answered_ = true;
    condition_.wakeAll();
}

void UserInterface::inputAck(const QString& answer) {
    TIMED_LOCK(mutex_);
    inputAnswer_ = answer;
    answered_ = true;
    condition_.wakeAll();
}

// The answer is the position of the pressed button in the list, not a code of its own: for type 5,
// Yes is 0, No is 1 and Cancel is 2.
void UserInterface::messageBoxImp(const QString& caption, const QString& text, uint type) {
    QStringList buttons;
    int defaultButton = 0, escapeButton = 0;
    switch (type) {
    case 0:
        buttons = QStringList{tr("Abort"), tr("Retry"), tr("Ignore")};
        defaultButton = 1;
        escapeButton = 2;
        break;
    case 2:
        buttons = QStringList{tr("OK"), tr("Cancel")};
        escapeButton = 1;
        break;
    case 3:
        buttons = QStringList{tr("Retry"), tr("Cancel")};
        escapeButton = 1;
        break;
    case 4:
        buttons = QStringList{tr("Yes"), tr("No")};
        escapeButton = 1;
        break;
    case 5:
        buttons = QStringList{tr("Yes"), tr("No"), tr("Cancel")};
        escapeButton = 2;
        break;
    default:
        buttons = QStringList{tr("OK")};
        break;
    }
    QWidget* centre = Application::global_ ? Application::global_->getCenterWidget() : nullptr;
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, centre);
    QList<QPushButton*> pushed;
    for (const QString& b : buttons)
        pushed << box.addButton(b, QMessageBox::ActionRole);
    box.setDefaultButton(pushed[defaultButton]);
    box.setEscapeButton(pushed[escapeButton]);
    box.exec();
    // With no clicked button found in the list indexOf gives -1, which is reported as the escape
    // button, so the waiting thread still gets a valid position.
    const int answer = pushed.indexOf(static_cast<QPushButton*>(box.clickedButton()));
    messageAck(answer < 0 ? escapeButton : answer);
}

void UserInterface::inputBoxImp(const QString& message, const QString& starting) {
    QWidget* centre = Application::global_ ? Application::global_->getCenterWidget() : nullptr;
    bool ok = false;
    const QString text =
        QInputDialog::getText(centre, Application::getDialogTitle(), message, QLineEdit::Normal, starting, &ok);
    // An answer is stored on cancel as well, as a null string, because the asking thread sleeps
    // until inputAck is called.
    inputAck(ok ? text : QString());
}

void UserInterface::registerWithProgram() {
    if (!global_) return;
    ClaimProgram claim(ProgramAccess::noTimeout);
    if (morvel::IProgram* program = claim.program())
        if (const morvel::IKernel* kernel = program->getKernel())
            const_cast<morvel::IKernel*>(kernel)->setUserInterface(global_);
}

} // namespace morvel3d
