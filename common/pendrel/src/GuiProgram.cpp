#include "GuiProgram.h"

#include "TimedLocker.h"

#include "cassel/Listen.h"

#include <QElapsedTimer>

namespace morvel3d {

GuiProgram* GuiProgram::global_ = nullptr;

GuiProgram::GuiProgram(QObject* parent) : QObject(parent) { global_ = this; }

GuiProgram::~GuiProgram() {
    setDone();
    if (global_ == this) global_ = nullptr;
}

void GuiProgram::setProgram(morvel::IProgram* program) {
    program_ = program;
    if (program && Listen::global_) Listen::global_->initialize(program);
}

bool GuiProgram::isAccessGranted() {
    TIMED_LOCK(mutex_);
    return claimCount_ != 0 && allowDepth_ != 0;
}

qint64 GuiProgram::getHandOverCount() {
    TIMED_LOCK(mutex_);
    return handOverCount_;
}

void GuiProgram::relayNotice(quint32 type, quint64 value, void* data) {
    if (Listen::global_) Listen::global_->notice(type, value, data);
}

void GuiProgram::relayNotice2(quint32 type, quint64 value, void* data) {
    if (Listen::global_) Listen::global_->notice2(type, value, data);
}

void GuiProgram::startActivityClock() {
    activityClockStarted_ = true;
    lastHandOver_ = std::clock();
}

int GuiProgram::setQuit() {
    TIMED_LOCK(mutex_);
    done_ = true;
    return 0;
}

void GuiProgram::releaseClaim() {
    TIMED_LOCK(mutex_);
    if (done_ || claimCount_ == 0) return;
    --claimCount_;
    if (claimCount_ == 0 && kernelWaiting_) kernelCondition_.wakeOne();
}

void GuiProgram::allowAccess() {
    TIMED_LOCK(mutex_);
    ++handOverCount_;
    if (allowDepth_ == 0 && guiWaiting_) guiCondition_.wakeOne();
    ++allowDepth_;
}

void GuiProgram::reclaimAccess() {
    TIMED_LOCK(mutex_);
    if (claimCount_ != 0 && allowDepth_ == 1 && !done_) {
        kernelWaiting_ = true;
        int counted = 0;
        bool first = true;
        for (;;) {
            const bool woken = kernelCondition_.wait(&mutex_, 10);
            if (woken || !global_ || done_) break;
            // every timed-out wait after the first counts 10 ms
            if (!first) counted += 10;
            first = false;
            if (counted > reclaimTimeoutMs_ - 10) {
                --allowDepth_;
                kernelWaiting_ = false;
                throw Exception("%1 second timeout waiting for GUI to return control to kernel!",
                                reclaimTimeoutMs_ / 1000);
            }
        }
        kernelWaiting_ = false;
    }
    --allowDepth_;
    lastHandOver_ = std::clock();
}

bool GuiProgram::claimAccess(unsigned timeout) {
    TIMED_LOCK(mutex_);
    if (done_) return false;
    if (!kernelActive_ || allowDepth_ > 0) {
        ++claimCount_;
        return true;
    }
    guiWaiting_ = true;
    QElapsedTimer clock;
    clock.start();
    while (!done_ && kernelActive_ && allowDepth_ == 0) {
        qint64 step = 100;
        if (timeout != noTimeout) {
            step = qMin<qint64>(step, qint64(timeout) - clock.elapsed());
            if (step <= 0) break;
        }
        guiCondition_.wait(&mutex_, static_cast<unsigned long>(step));
    }
    guiWaiting_ = false;
    if (done_ || (kernelActive_ && allowDepth_ == 0)) return false;
    ++claimCount_;
    return true;
}

void GuiProgram::checkQuit() {
    TIMED_LOCK(mutex_);
    if (done_ && !quitRaised_) {
        quitRaised_ = true;
        throw Exception("quit");
    }
}

bool GuiProgram::takeInterrupt() {
    checkQuit();
    TIMED_LOCK(mutex_);
    const bool interrupted = interrupt_;
    interrupt_ = false;
    return interrupted;
}

void GuiProgram::setKernelActive(bool active) {
    TIMED_LOCK(mutex_);
    kernelActive_ = active;
    if (!active) guiCondition_.wakeAll();
}

int GuiProgram::allowDepth() {
    TIMED_LOCK(mutex_);
    return allowDepth_;
}

int GuiProgram::claimCount() {
    TIMED_LOCK(mutex_);
    return claimCount_;
}

bool GuiProgram::isDone() {
    TIMED_LOCK(mutex_);
    return done_;
}

void GuiProgram::setInterrupt() {
    TIMED_LOCK(mutex_);
    interrupt_ = true;
}

void GuiProgram::clearInterruptAndContinue() {
    TIMED_LOCK(mutex_);
    interrupt_ = false;
}

void GuiProgram::setDone() {
    TIMED_LOCK(mutex_);
    if (doneSet_) return;
    doneSet_ = true;
    done_ = true;
    // the receivers only release waiters; none takes this mutex
    emit doneSignal();
    setProgram(nullptr);
    guiCondition_.unblock();
    kernelCondition_.unblock();
}

} // namespace morvel3d
