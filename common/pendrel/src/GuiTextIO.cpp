#include "GuiTextIO.h"

#include "GuiProgram.h"
#include "TimedLocker.h"

#include "cassel/ProgramAccess.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QThread>

#include <climits>

namespace morvel3d {

GuiTextIO::GuiTextIO(GuiProgram* programAccess, QObject* parent) : QIODevice(parent), access_(programAccess) {
    open(QIODevice::WriteOnly | QIODevice::Text);
    // the id of a queued command crosses to its caller's slot queued
    qRegisterMetaType<quintptr>("quintptr");
    stopIcon_ = QIcon(QStringLiteral(":/Icons/stop_normal_16x16.png"));
    executeIcon_.addFile(QStringLiteral(":/Icons/execute_active.png"), QSize(), QIcon::Active, QIcon::Off);
    executeAction_ = new QAction(executeIcon_, tr("Execute"), this);
    executeAction_->setEnabled(false);
    connect(executeAction_, &QAction::triggered, this, &GuiTextIO::onInterruptAction);
    connect(this, &GuiTextIO::processingSignal, this, &GuiTextIO::onProcessing, Qt::QueuedConnection);
    if (programAccess) connect(programAccess, &GuiProgram::doneSignal, this, &GuiTextIO::doneSlot);
    QSettings settings;
    settings.beginGroup(QStringLiteral("Terminal"));
    moveListing_ = settings.value(QStringLiteral("move listing"), true).toBool();
    lineLimit_ = settings.value(QStringLiteral("line limit"), 30).toInt();
    settings.endGroup();
}

GuiTextIO::~GuiTextIO() {
    QSettings settings;
    settings.beginGroup(QStringLiteral("Terminal"));
    settings.setValue(QStringLiteral("move listing"), moveListing_);
    settings.setValue(QStringLiteral("line limit"), lineLimit_);
    settings.endGroup();
    inputCondition_.unblock();
    outputCondition_.unblock();
    pageCondition_.unblock();
}

void GuiTextIO::checkQuit() {
    if (access_) access_->checkQuit();
}

void GuiTextIO::paginationOn(const std::string& text) {
    AllowAccess window;
    checkQuit();
    flushOutput();
    emit paginationOnSignal(QString::fromStdString(text));
    TIMED_LOCK(mutex_);
    paginating_ = true;
}

void GuiTextIO::paginationOff() {
    AllowAccess window;
    checkQuit();
    flushOutput();
    emit paginationOffSignal();
    TIMED_LOCK(mutex_);
    paginating_ = false;
}

void GuiTextIO::setHeader(bool on) {
    AllowAccess window;
    checkQuit();
    flushOutput();
    {
        TIMED_LOCK(mutex_);
        if (on) header_.clear();
        capturingHeader_ = on;
    }
    emit headerSignal(on);
}

void GuiTextIO::setHeaderText(const QString& text) {
    AllowAccess window;
    checkQuit();
    flushOutput();
    TIMED_LOCK(mutex_);
    header_ = text;
}

QString GuiTextIO::getName() {
    AllowAccess window;
    checkQuit();
    return QStringLiteral("GUI interface");
}

int GuiTextIO::pageLength() {
    TIMED_LOCK(mutex_);
    return pageLength_;
}

QString GuiTextIO::headerText() {
    TIMED_LOCK(mutex_);
    return header_;
}

void GuiTextIO::enqueue(const QString& text, int serial, WaitCondition* done, QObject* receiver, const char* slot,
                        quintptr id) {
    TIMED_LOCK(mutex_);
    commands_ << text;
    Record r;
    r.serial = serial;
    r.done = done;
    r.receiver = receiver;
    r.slot = slot ? QByteArray(slot) : QByteArray();
    r.id = id;
    records_ << r;
    if (waitingForInput_) inputCondition_.wakeAll();
}

void GuiTextIO::pushCommand(const QString& text, QObject* receiver, const char* slot, quintptr id) {
    enqueue(text, 1, nullptr, receiver, slot, id);
}

QString GuiTextIO::getInput(const QString& prompt, const QString& start) {
    AllowAccess window;
    TIMED_LOCK(mutex_);
    if (access_) {
        access_->checkQuit();
        access_->clearInterruptAndContinue();
    }
    emit inputSignal(prompt, start);
    emit processingSignal(false);
    // the command handed out before has run: its record completes
    if (hasRunning_) {
        hasRunning_ = false;
        const Record r = running_;
        if (r.serial != 0) {
            lastFinishedSerial_ = r.serial;
            lastResult_ = lastError_;
            if (r.done) r.done->wakeAll();
            if (r.receiver && !r.slot.isEmpty()) {
                QByteArray name = r.slot;
                // a slot given as SLOT(...) carries Qt's code digit first
                if (!name.isEmpty() && name[0] >= '0' && name[0] <= '9') name.remove(0, 1);
                const int paren = name.indexOf('(');
                if (paren >= 0) name.truncate(paren);
                QMetaObject::invokeMethod(r.receiver, name.constData(), Qt::QueuedConnection, Q_ARG(quintptr, r.id),
                                          Q_ARG(QString, lastResult_));
            }
        }
    }
    while (commands_.isEmpty()) {
        if (inputCondition_.isUnblocked() || (access_ && access_->isDone())) {
            waitingForInput_ = false;
            throw Exception("quit");
        }
        waitingForInput_ = true;
        inputCondition_.wait(&mutex_, ULONG_MAX);
        waitingForInput_ = false;
        checkQuit();
    }
    const QString text = commands_.takeFirst();
    running_ = records_.takeFirst();
    hasRunning_ = true;
    ++inputCount_;
    emit processingSignal(true);
    lastError_.clear();
    return text;
}

QString GuiTextIO::sendCommand(const QString& text) {
    int serial = 0;
    {
        TIMED_LOCK(mutex_);
        serial = ++serialCounter_;
    }
    WaitCondition done;
    enqueue(text, serial, &done, nullptr, nullptr, 0);
    QElapsedTimer idle;
    idle.start();
    qint64 handOvers = access_ ? access_->getHandOverCount() : 0;
    qint64 limit = inactivityLimit_;
    for (;;) {
        {
            TIMED_LOCK(mutex_);
            if (lastFinishedSerial_ == serial) return lastResult_;
            // output for the console wakes the wait, so it is taken at once
            sending_ = &done;
            done.wait(&mutex_, 100);
            sending_ = nullptr;
            if (lastFinishedSerial_ == serial) return lastResult_;
        }
        const qint64 now = access_ ? access_->getHandOverCount() : 0;
        if (now != handOvers) {
            handOvers = now;
            idle.restart();
        }
        if (idle.elapsed() > limit) {
            QMessageBox box(QMessageBox::Warning, tr("Timeout Error"),
                            tr("There has been 2 minutes of inactivity waiting for a command to process."));
            QPushButton* indefinitely = box.addButton(tr("Wait Indefinitely"), QMessageBox::RejectRole);
            QPushButton* more = box.addButton(tr("Wait 2 more minutes"), QMessageBox::AcceptRole);
            QPushButton* abort = box.addButton(tr("Abort"), QMessageBox::DestructiveRole);
            box.exec();
            if (box.clickedButton() == indefinitely) {
                limit = LLONG_MAX;
            } else if (box.clickedButton() == more) {
                idle.restart();
            } else if (box.clickedButton() == abort) {
                // the command stays queued; its completion wakes nobody
                TIMED_LOCK(mutex_);
                for (Record& r : records_)
                    if (r.serial == serial) r.done = nullptr;
                if (hasRunning_ && running_.serial == serial) running_.done = nullptr;
                return QStringLiteral("Timeout");
            }
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 100);
    }
}

bool GuiTextIO::isProcessing() {
    TIMED_LOCK(mutex_);
    return !waitingForInput_;
}

void GuiTextIO::flushOutput() {
    const bool onGuiThread = QThread::currentThread() == thread();
    QString batch;
    {
        TIMED_LOCK(mutex_);
        if (output_.isEmpty()) return;
        batch = output_;
        output_.clear();
        outputReceivers_ = receivers(SIGNAL(outputSignal(QString)));
        if (!onGuiThread) {
            // the console takes the batch on the GUI thread and answers
            emit outputSignal(batch);
            if (sending_) sending_->wakeAll();
            if (outputReceivers_ > 0) outputCondition_.wait(&mutex_, 1000);
            return;
        }
    }
    // on the GUI thread the console takes the batch at once
    emit outputSignal(batch);
}

void GuiTextIO::outputResponse() {
    TIMED_LOCK(mutex_);
    if (outputReceivers_ > 0) --outputReceivers_;
    if (outputReceivers_ == 0) outputCondition_.wakeAll();
}

void GuiTextIO::paginationResponse(bool escape) {
    TIMED_LOCK(mutex_);
    escape_ = escape;
    pageAnswered_ = true;
    pageCondition_.wakeAll();
}

void GuiTextIO::setPageLength(int lines) {
    TIMED_LOCK(mutex_);
    pageLength_ = lines < 8 ? 5 : lines - 2;
}

void GuiTextIO::setMoveListing(bool on) {
    if (on == moveListing_) return;
    moveListing_ = on;
    emit moveListingSignal(on);
}

void GuiTextIO::setLineLimit(int lines) {
    if (lines == lineLimit_) return;
    lineLimit_ = lines;
    emit lineLimitSignal(lines);
}

void GuiTextIO::setLastError(const QString& text, int, const QString&, bool) {
    TIMED_LOCK(mutex_);
    lastError_ = text;
}

void GuiTextIO::setCanExecute(bool can) {
    canExecute_ = can;
    if (!processing_) executeAction_->setEnabled(can);
}

void GuiTextIO::doneSlot() {
    inputCondition_.unblock();
    outputCondition_.unblock();
    pageCondition_.unblock();
}

qint64 GuiTextIO::readData(char*, qint64) {
    throw Exception("Streaming input not allowed on this device - use getInput().");
}

qint64 GuiTextIO::writeData(const char* data, qint64 size) {
    AllowAccess window;
    append(QString::fromUtf8(data, int(size)), true);
    flushOutput();
    return size;
}

void GuiTextIO::append(const QString& text, bool capture) {
    bool paging = false;
    {
        TIMED_LOCK(mutex_);
        paging = paginating_;
    }
    if (paging) {
        if (access_ && access_->takeInterrupt()) throw Exception("Execution interrupted.");
    } else {
        checkQuit();
    }
    {
        TIMED_LOCK(mutex_);
        if (!paginating_ || moveListing_) {
            output_ += text;
            return;
        }
        if (capture && capturingHeader_) header_ += text;
    }
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\n')) continue;
        bool pageEnd = false;
        {
            TIMED_LOCK(mutex_);
            pageEnd = ++lineCount_ >= pageLength_;
            if (pageEnd) output_ += text.left(i + 1);
        }
        if (pageEnd) {
            pageWait();
            // the rest is already in the header when one is captured
            append(text.mid(i + 1), false);
            return;
        }
    }
    TIMED_LOCK(mutex_);
    output_ += text;
}

void GuiTextIO::pageWait() {
    flushOutput();
    TIMED_LOCK(mutex_);
    escape_ = false;
    pageAnswered_ = false;
    emit paginationWaitSignal();
    if (sending_) sending_->wakeAll();
    while (!pageAnswered_ && !pageCondition_.isUnblocked())
        pageCondition_.wait(&mutex_, ULONG_MAX);
    lineCount_ = 0;
    if (escape_ || pageCondition_.isUnblocked()) throw Exception("Execution interrupted.");
    // the header opens the new page; it is not paged itself
    output_ += header_;
    lineCount_ = header_.count(QLatin1Char('\n'));
}

void GuiTextIO::onInterruptAction() {
    if (!processing_)
        emit executeSignal();
    else if (access_)
        access_->setInterrupt();
}

void GuiTextIO::onProcessing(bool on) {
    processing_ = on;
    if (!executeAction_) return;
    if (on) {
        executeAction_->setIcon(stopIcon_);
        executeAction_->setEnabled(true);
        executeAction_->setText(tr("Stop"));
        executeAction_->setToolTip(tr("Interrupt command processing. (ESC)"));
        executeAction_->setShortcut(QKeySequence(tr("ESC")));
    } else {
        executeAction_->setIcon(executeIcon_);
        executeAction_->setEnabled(canExecute_);
        executeAction_->setText(tr("Execute"));
        executeAction_->setToolTip(tr("Execute the active page. (CTRL+E)"));
        executeAction_->setShortcut(QKeySequence(tr("CTRL+E")));
        executeAction_->setShortcutContext(Qt::ApplicationShortcut);
    }
}

} // namespace morvel3d
