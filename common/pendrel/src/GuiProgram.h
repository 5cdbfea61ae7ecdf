#pragma once
// The framework's program-access object: the kernel program and the
// hand-over of it between the GUI thread and a kernel thread (see
// cassel/ProgramAccess.h), with the interrupt and done flags of the
// program's commands. Every member is guarded by one mutex taken through
// TIMED_LOCK; it is the innermost lock of the framework's kernel objects.
//
// Claims: without a working kernel thread (setKernelActive) a claim is
// granted at once; while one works, a claim waits for an access window the
// kernel opens (allowAccess). The kernel closing its outermost window while
// claims are held waits for their release, up to the reclaim time-out
// (60 s), then raises "60 second timeout waiting for GUI to return control
// to kernel!".

#include "cassel/ProgramAccess.h"

#include "gorsk/WaitCondition.h"

#include <QMutex>
#include <QObject>

#include <ctime>

namespace morvel3d {

class GuiProgram : public QObject, public ProgramAccess {
    Q_OBJECT

public:
    // The most recently built program-access object of the framework.
    static GuiProgram* global_;

    explicit GuiProgram(QObject* parent = nullptr);
    // setDone first, so that every waiter is released.
    ~GuiProgram() override;

    void setProgram(morvel::IProgram* program) override;
    bool isAccessGranted() override;
    qint64 getHandOverCount() override;
    void relayNotice(quint32 type, quint64 value, void* data) override;
    void relayNotice2(quint32 type, quint64 value, void* data) override;
    void startActivityClock() override;
    int setQuit() override;
    void releaseClaim() override;
    void allowAccess() override;
    void reclaimAccess() override;
    bool claimAccess(unsigned timeout) override;

    // Raises Exception "quit" once after the program is done.
    void checkQuit();
    // checkQuit, then the interrupt flag, cleared.
    bool takeInterrupt();
    // A kernel thread works with the program (claims wait for windows).
    void setKernelActive(bool active);

    // Inspection.
    int allowDepth();
    int claimCount();
    bool isDone();
    bool isActivityClockStarted() const { return activityClockStarted_; }
    std::clock_t lastHandOverTime() const { return lastHandOver_; }
    // How long reclaimAccess waits for claims, ms.
    void setReclaimTimeout(int ms) { reclaimTimeoutMs_ = ms; }

public slots:
    virtual void setInterrupt();
    // The program has finished: emits doneSignal once, drops the program
    // and releases every waiter for good.
    virtual void setDone();
    virtual void clearInterruptAndContinue();

signals:
    void doneSignal();

private:
    QMutex mutex_;
    WaitCondition guiCondition_;
    WaitCondition kernelCondition_;
    int allowDepth_ = 0;
    int claimCount_ = 0;
    bool kernelWaiting_ = false;
    bool guiWaiting_ = false;
    bool interrupt_ = false;
    bool done_ = false;
    bool doneSet_ = false;
    bool activityClockStarted_ = false;
    std::clock_t lastHandOver_ = 0;
    bool quitRaised_ = false;
    qint64 handOverCount_ = 0;
    bool kernelActive_ = false;
    int reclaimTimeoutMs_ = 60000;
};

} // namespace morvel3d
