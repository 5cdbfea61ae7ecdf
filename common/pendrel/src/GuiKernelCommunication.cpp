#include "GuiKernelCommunication.h"

#include "GuiProgram.h"
#include "MorvelApplication.h"
#include "TimedLocker.h"

#include "cassel/ProgramAccess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaMethod>

#include <climits>

namespace morvel3d {

GuiKernelCommunication::GuiKernelCommunication(QObject* parent, GuiProgram* programAccess)
    : QObject(parent), access_(programAccess) {
    if (programAccess) connect(programAccess, &GuiProgram::doneSignal, this, &GuiKernelCommunication::doneSlot);
}

GuiKernelCommunication::~GuiKernelCommunication() { condition_.unblock(); }

void GuiKernelCommunication::information(const QString& text) {
    AllowAccess window;
    emit flush();
    emit informationSignal(text);
}

void GuiKernelCommunication::warning(const QString& text) {
    AllowAccess window;
    emit flush();
    emit warningSignal(text);
}

void GuiKernelCommunication::error(const QString& text, int line, const QString& file, bool expected) {
    AllowAccess window;
    emit flush();
    emit errorSignal(text, line, file, expected);
}

void GuiKernelCommunication::progress(int percent, const QString& message) {
    AllowAccess window;
    emit flush();
    emit progressSignal(percent, message);
}

void GuiKernelCommunication::waitNotice(bool show, const QString& message) {
    AllowAccess window;
    emit flush();
    emit waitNoticeSignal(show, message);
}

int GuiKernelCommunication::getKey() {
    AllowAccess window;
    TIMED_LOCK(mutex_);
    if (access_) access_->checkQuit();
    emit flush();
    emit getKeySignal();
    waiting_ = Key;
    answered_ = false;
    while (!answered_ && !condition_.isUnblocked())
        condition_.wait(&mutex_, ULONG_MAX);
    if (access_) access_->checkQuit();
    waiting_ = Nothing;
    return key_;
}

bool GuiKernelCommunication::checkInterrupt() {
    AllowAccess window;
    return access_ ? access_->takeInterrupt() : false;
}

unsigned GuiKernelCommunication::prompt(const QString& message, const QString& options, const QString& keys,
                                        unsigned ok, unsigned cancel) {
    AllowAccess window;
    TIMED_LOCK(mutex_);
    if (access_) access_->checkQuit();
    emit flush();
    emit promptSignal(message, options, keys, ok, cancel);
    waiting_ = Prompt;
    answered_ = false;
    while (!answered_ && !condition_.isUnblocked())
        condition_.wait(&mutex_, ULONG_MAX);
    if (access_) access_->checkQuit();
    waiting_ = Nothing;
    return promptAnswer_;
}

void GuiKernelCommunication::guiCommand(const morvel::IParse& par) { command(par, 0); }

void GuiKernelCommunication::plotCommand(const morvel::IParse& par) { command(par, 1); }

void GuiKernelCommunication::command(const morvel::IParse& par, int kind) {
    AllowAccess window;
    TIMED_LOCK(mutex_);
    if ((kind == 0 ? guiReceivers_ : plotReceivers_) == 0) return;
    QCoreApplication::postEvent(this, new KernelCommandEvent(&par, kind), Qt::NormalEventPriority);
    waiting_ = kind == 0 ? GuiCommand : PlotCommand;
    answered_ = false;
    // a GUI command may open dialogs and waits as long as they take
    QDeadlineTimer deadline(kind == 0 ? qint64(-1) : qint64(plotTimeoutMs_));
    while (!answered_ && !condition_.isUnblocked()) {
        if (deadline.hasExpired()) throw Exception("5 minute timeout waiting for PLOT command to process!");
        condition_.wait(&mutex_,
                        kind == 0 ? ULONG_MAX : static_cast<unsigned long>(qMax<qint64>(1, deadline.remainingTime())));
    }
    if (access_) access_->checkQuit();
    waiting_ = Nothing;
    if (!commandError_.isEmpty()) {
        const QString failure = commandError_;
        commandError_.clear();
        throw Exception(failure);
    }
}

int GuiKernelCommunication::getProductMajorVersion() const {
    return MorvelApplication::instance ? MorvelApplication::instance->getProductMajorVersion() : 0;
}

int GuiKernelCommunication::getProductMinorVersion() const {
    return MorvelApplication::instance ? MorvelApplication::instance->getProductMinorVersion() : 0;
}

QString GuiKernelCommunication::getApplicationName() const {
    return MorvelApplication::instance ? MorvelApplication::instance->getApplicationName() : QString();
}

int GuiKernelCommunication::waitingKind() {
    TIMED_LOCK(mutex_);
    return waiting_;
}

void GuiKernelCommunication::customEvent(QEvent* event) {
    if (event->type() != QEvent::Type(KernelCommandEvent::eventType)) return;
    auto* e = static_cast<KernelCommandEvent*>(event);
    QString failure;
    try {
        if (e->kind == 1)
            emit plotCommandSignal(*e->command);
        else
            emit guiCommandSignal(*e->command);
    } catch (const std::exception& x) {
        failure = QString::fromUtf8(x.what());
    } catch (...) {
        failure = QStringLiteral("Unknown exception");
    }
    returnError(failure);
}

void GuiKernelCommunication::returnKey(Qt::Key key) {
    TIMED_LOCK(mutex_);
    key_ = key;
    if (waiting_ == Key) {
        answered_ = true;
        condition_.wakeAll();
    }
}

void GuiKernelCommunication::returnPrompt(uint answer) {
    TIMED_LOCK(mutex_);
    promptAnswer_ = answer;
    if (waiting_ == Prompt) {
        answered_ = true;
        condition_.wakeAll();
    }
}

void GuiKernelCommunication::returnError(const QString& text) {
    TIMED_LOCK(mutex_);
    commandError_ = text;
    if (waiting_ == GuiCommand || waiting_ == PlotCommand) {
        answered_ = true;
        condition_.wakeAll();
    }
}

void GuiKernelCommunication::doneSlot() { condition_.unblock(); }

void GuiKernelCommunication::connectNotify(const QMetaMethod& signal) {
    TIMED_LOCK(mutex_);
    if (signal == QMetaMethod::fromSignal(&GuiKernelCommunication::guiCommandSignal)) ++guiReceivers_;
    if (signal == QMetaMethod::fromSignal(&GuiKernelCommunication::plotCommandSignal)) ++plotReceivers_;
}

void GuiKernelCommunication::disconnectNotify(const QMetaMethod& signal) {
    TIMED_LOCK(mutex_);
    if (signal == QMetaMethod::fromSignal(&GuiKernelCommunication::guiCommandSignal))
        guiReceivers_ = qMax(0, guiReceivers_ - 1);
    if (signal == QMetaMethod::fromSignal(&GuiKernelCommunication::plotCommandSignal))
        plotReceivers_ = qMax(0, plotReceivers_ - 1);
}

} // namespace morvel3d
